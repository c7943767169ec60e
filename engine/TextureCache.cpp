/*
 * Builds and keeps the SDL textures a renderer draws from: pictures at their own size, pictures
 * resampled and tinted to a shown size, rounded white masks and a plain white texture. They belong
 * to the one renderer in owner_, so use() has to name it before anything is requested, and a
 * change of renderer empties the cache. Lookups stamp their slot with frame_, and endFrame()
 * advances that counter and drops slots left unstamped for too long. For a software renderer,
 * scaled() can hand out pixels instead of a texture.
 */
#include "engine/TextureCache.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/PixelOps.h"

namespace engine::render {

namespace {

// Picture textures are dearer to rebuild than texts; they live longer unused.
constexpr unsigned kSpriteKeepFrames = 60;
// Pictures scaled to their shown size, which changes while a picture zooms.
constexpr unsigned kScaledKeepFrames = 8;
// Rounded panel masks are made per pixel size, which changes while a panel animates.
constexpr unsigned kPanelKeepFrames = 4;

}  // namespace

// Returns true when the renderer changed, meaning that textures obtained earlier are gone.
bool TextureCache::use(SDL_Renderer* target) {
  if (owner_ == target) return false;
  // Must come before owner_ is assigned, because clear() resets owner_ to null.
  clear();
  owner_ = target;
  SDL_RendererInfo info;
  software_ =
      target && SDL_GetRendererInfo(target, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  return true;
}

// Call this while the renderer still exists, since SDL frees a renderer's textures along with it.
// Afterwards owner_ is null, so use() must run again before new textures can be made.
void TextureCache::clear() {
  for (auto& [k, s] : sprites_) SDL_DestroyTexture(s.texture);
  sprites_.clear();
  for (auto& [k, s] : scaled_)
    if (s.texture) SDL_DestroyTexture(s.texture);
  scaled_.clear();
  for (auto& [k, p] : panels_) SDL_DestroyTexture(p.texture);
  panels_.clear();
  for (auto& [k, p] : corners_) SDL_DestroyTexture(p.texture);
  corners_.clear();
  if (white_) SDL_DestroyTexture(white_);
  white_ = nullptr;
  owner_ = nullptr;
}

template <class Map>
void TextureCache::evict(Map& map, unsigned keep) {
  for (auto it = map.begin(); it != map.end();) {
    // With keep = 4, a slot last used in frame 10 survives while frame_ is at most 14 and goes
    // when it reaches 15.
    if (frame_ - it->second.lastUsed > keep) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = map.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::endFrame() {
  ++frame_;
  evict(sprites_, kSpriteKeepFrames);
  evict(scaled_, kScaledKeepFrames);
  evict(panels_, kPanelKeepFrames);
  evict(corners_, kPanelKeepFrames);
}

SDL_Texture* TextureCache::textureOf(const ImageData& img, const std::string& name) {
  // The surface borrows img's bytes without copying or changing them, which is why the const_cast
  // is acceptable; it is freed before returning.
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(img.rgba.data()), img.width,
                                         img.height, 32, img.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  // In the target's own layout: a texture kept in another one is converted on every blit.
  SDL_Surface* native = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  if (!native) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(owner_, native);
  SDL_FreeSurface(native);
  if (!t) {
    log_.warn("Renderer: cannot make a texture of " + name + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

const TextureCache::Scaled* TextureCache::scaled(const SpritePtr& sprite, int w, int h, Uint8 cr,
                                                 Uint8 cg, Uint8 cb, bool texture) {
  // The tint is part of the key, packed as 0xRRGGBB: 255, 128, 0 becomes 0xFF8000.
  auto& slot = scaled_[{sprite.get(), w, h, (Uint32{cr} << 16) | (Uint32{cg} << 8) | cb}];
  // Software drawing blends the picture itself: a texture is made only for a caller that
  // draws through SDL (resampling again, which is rare, rather than keeping the bytes).
  const bool wantTexture = texture || !software_;
  // The key holds a bare address, which a new sprite may reuse after the old one is freed;
  // comparing the locked pointer catches that. A slot holding only a picture also comes through
  // here once a texture is wanted, and then keeps its picture.
  if (!slot.made || slot.sprite.lock() != sprite || (wantTexture && !slot.texture)) {
    const bool remake = !slot.made || slot.sprite.lock() != sprite;
    if (remake) {
      if (slot.texture) SDL_DestroyTexture(slot.texture);
      slot = {};
      slot.sprite = sprite;
    }
    bool opaque = false;
    ImageData img = resample(sprite->image, w, h, cr, cg, cb, opaque);
    // made stays false here, so the next call tries again.
    if (img.empty()) {
      slot.lastUsed = frame_;
      return nullptr;
    }
    slot.made = true;
    slot.opaque = opaque;
    if (wantTexture) slot.texture = textureOf(img, sprite->name);
    if (software_ && remake) slot.picture = pictureOf(img);
  }
  slot.lastUsed = frame_;
  if (wantTexture && !slot.texture) return nullptr;
  if (!wantTexture && slot.picture.px.empty()) return nullptr;
  // The result lives in one shared member, so the next successful call overwrites it; copy what is
  // needed before asking for another picture.
  lastScaled_ = {slot.texture, slot.opaque, slot.picture.px.empty() ? nullptr : &slot.picture};
  return &lastScaled_;
}

SDL_Texture* TextureCache::sprite(const SpritePtr& sprite) {
  auto& slot = sprites_[sprite.get()];
  if (slot.texture && slot.sprite.lock() == sprite) {
    slot.lastUsed = frame_;
    return slot.texture;
  }
  if (slot.texture) SDL_DestroyTexture(slot.texture);
  slot = {};
  slot.sprite = sprite;
  slot.lastUsed = frame_;
  const ImageData& img = sprite->image;
  // SDL would read width * height * 4 bytes, so a shorter buffer is refused: a 10 x 10 picture
  // needs 400. The slot stays without a texture and is tried again on the next call.
  if (img.empty() || img.rgba.size() < static_cast<std::size_t>(img.width) * img.height * 4)
    return nullptr;
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(img.rgba.data()), img.width,
                                         img.height, 32, img.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  slot.texture = SDL_CreateTextureFromSurface(owner_, s);
  SDL_FreeSurface(s);
  if (!slot.texture) {
    log_.warn("Renderer: cannot make a texture of " + sprite->name + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(slot.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(slot.texture, SDL_ScaleModeLinear);
  return slot.texture;
}

SDL_Texture* TextureCache::white() {
  if (white_) return white_;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  SDL_FillRect(s, nullptr, 0xFFFFFFFF);
  white_ = SDL_CreateTextureFromSurface(owner_, s);
  SDL_FreeSurface(s);
  if (white_) SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
  return white_;
}

SDL_Texture* TextureCache::roundedMask(int w, int h, int rad) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  SDL_FillRect(s, nullptr, 0xFFFFFFFF);
  auto* px = static_cast<Uint32*>(s->pixels);
  // SDL gives the pitch in bytes; the indexing below counts 32-bit pixels.
  const int pitch = s->pitch / 4;
  // Only the top left corner is computed, then mirrored into the other three. The min() bounds
  // keep the writes inside the surface when the radius exceeds a side.
  for (int y = 0; y < std::min(rad, h); ++y) {
    for (int x = 0; x < std::min(rad, w); ++x) {
      const float dx = rad - (x + 0.5f), dy = rad - (y + 0.5f);
      // Coverage falls from 1 to 0 across one pixel around the arc, measured from the pixel's
      // centre. For rad 8, pixel (2, 2) lies 7.78 from the arc's centre, giving 0.72 and alpha
      // 184; pixel (0, 0) lies 10.6 away and gets 0.
      const float cover = std::clamp(rad - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
      // Colour stays white even at zero alpha, so linear filtering cannot bring in a dark fringe.
      const Uint32 value = (static_cast<Uint32>(std::lround(cover * 255)) << 24) | 0x00FFFFFF;
      px[y * pitch + x] = value;
      px[y * pitch + (w - 1 - x)] = value;
      px[(h - 1 - y) * pitch + x] = value;
      px[(h - 1 - y) * pitch + (w - 1 - x)] = value;
    }
  }
  SDL_Texture* t = SDL_CreateTextureFromSurface(owner_, s);
  SDL_FreeSurface(s);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  }
  return t;
}

SDL_Texture* TextureCache::panel(int w, int h, int rad) {
  auto& slot = panels_[{w, h, rad}];
  slot.lastUsed = frame_;
  if (!slot.texture) slot.texture = roundedMask(w, h, rad);
  return slot.texture;
}

// The mask is just the four corners with no straight edge between them, 16 x 16 for rad 8, so the
// radius alone serves as key.
SDL_Texture* TextureCache::corner(int rad) {
  auto& slot = corners_[rad];
  slot.lastUsed = frame_;
  if (!slot.texture) slot.texture = roundedMask(2 * rad, 2 * rad, rad);
  return slot.texture;
}

}  // namespace engine::render
