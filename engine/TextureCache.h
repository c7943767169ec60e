// The textures the renderer keeps between frames, all of one SDL renderer: pictures as
// they are, pictures resampled to the size they are shown at (software drawing), rounded
// panel masks and corner discs, a white square. Each is dropped after a number of frames
// unused; switching renderers drops them all.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>

#include "engine/Image.h"
#include "engine/PixelOps.h"

namespace engine {

class Log;

namespace render {

class TextureCache {
 public:
  explicit TextureCache(Log& log) : log_(log) {}
  ~TextureCache() { clear(); }
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // A picture resampled to its shown size; `opaque` when every pixel is.
  struct Scaled {
    SDL_Texture* texture = nullptr;  // null unless asked for (or not software drawing)
    bool opaque = false;
    const Picture* picture = nullptr;  // the same pixels, for blending them ourselves
  };

  // Textures are made for `target` from now on; true when that dropped the old ones.
  bool use(SDL_Renderer* target);
  // The renderer the textures belong to (null: none yet).
  SDL_Renderer* owner() const { return owner_; }
  // Whether the owner is a software renderer.
  bool software() const { return software_; }
  // Drops every texture.
  void clear();
  // Ends a frame: drops what has not been used for a while.
  void endFrame();

  // The picture as a texture, blended, linear scaling; null when it cannot be made.
  SDL_Texture* sprite(const SpritePtr& sprite);
  // The picture resampled to w x h with its colour multiplied by (r, g, b) / 255: SDL's
  // software blits are fast only without scaling and tinting. With a software owner the
  // texture is made only when `texture` asks for it (the picture is blended without it).
  const Scaled* scaled(const SpritePtr& sprite, int w, int h, Uint8 r, Uint8 g, Uint8 b,
                       bool texture = true);
  // White with alpha = coverage of a rounded rect of w x h pixels with corner radius rad.
  SDL_Texture* panel(int w, int h, int rad);
  // A disc of radius rad whose quarters serve as corners.
  SDL_Texture* corner(int rad);
  // A small opaque white texture.
  SDL_Texture* white();

  // Picture textures held (tests of eviction).
  std::size_t pictures() const { return sprites_.size(); }

 private:
  struct SpriteTexture {
    std::weak_ptr<const Sprite> sprite;
    SDL_Texture* texture = nullptr;
    unsigned long long lastUsed = 0;
  };
  struct ScaledTexture : SpriteTexture {
    bool made = false;
    bool opaque = false;
    Picture picture;
  };
  struct PanelTexture {
    SDL_Texture* texture = nullptr;
    unsigned long long lastUsed = 0;
  };

  SDL_Texture* textureOf(const ImageData& img, const std::string& name);
  SDL_Texture* roundedMask(int w, int h, int rad);
  template <class Map>
  void evict(Map& map, unsigned keep);

  Log& log_;
  SDL_Renderer* owner_ = nullptr;
  bool software_ = false;
  unsigned long long frame_ = 0;
  std::unordered_map<const Sprite*, SpriteTexture> sprites_;
  std::map<std::tuple<const Sprite*, int, int, Uint32>, ScaledTexture> scaled_;
  std::map<std::tuple<int, int, int>, PanelTexture> panels_;  // rounded masks by w, h, radius
  std::map<int, PanelTexture> corners_;                       // quarter discs by radius
  SDL_Texture* white_ = nullptr;
  Scaled lastScaled_;
};

}  // namespace render
}  // namespace engine
