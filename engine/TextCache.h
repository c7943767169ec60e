// Rendered texts for the renderer: fonts opened once per file, text laid out in lines
// (wrapped at word boundaries inside a width, broken at '\n'), shrunk down to half its size
// when it would overflow its box, rasterised in its colour through SDL_ttf and kept as
// textures until they go unused for a few frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Text.h"

struct SDL_Renderer;
struct SDL_Texture;
// SDL_ttf's own declaration of its font type, repeated to keep its header out of ours.
typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier)

namespace engine::render {
struct Picture;
}

namespace engine {

class Log;

// What to draw: a text, its font file and the box it must fit, all in pixels.
struct TextRequest {
  std::string text;
  std::filesystem::path font;  // font file
  int sizePx = 16;             // wanted size; the result may be smaller (down to half)
  int widthPx = 0;             // box width: the wrap width, and the limit of unwrapped lines
  int heightPx = 0;            // box height: the text shrinks to fit it
  bool wrap = true;            // break lines at word boundaries to fit widthPx
  HAlign align = HAlign::Center;
  // Colour of the glyphs (alpha ignored: the renderer fades the texture). Drawing in the
  // colour costs less than tinting a white texture on every frame in software.
  std::uint8_t r = 255, g = 255, b = 255;
};

// A rendered text: a texture of the glyphs in their colour, coverage in alpha.
struct TextImage {
  SDL_Texture* texture = nullptr;
  int width = 0;  // texture size in pixels
  int height = 0;
  int sizePx = 0;  // size actually used after shrinking
  int lines = 0;   // number of lines laid out
  // Every line inside the box at sizePx; false when even half the size overflows it.
  bool fits = true;
  // A word was broken between characters to keep it inside the box.
  bool brokeWord = false;
  // The same glyphs premultiplied, for a software renderer that blends them itself.
  std::shared_ptr<const render::Picture> picture;
};

class TextCache {
 public:
  // Entries unused for this many drawn frames are dropped.
  static constexpr unsigned kKeepFrames = 8;
  // Fonts kept open (one per file and pixel size).
  static constexpr std::size_t kMaxFonts = 24;

  explicit TextCache(Log& log);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The rendered text for `renderer`, from the cache when the same request was drawn
  // recently; null for an empty text, a missing font or a failed render (logged once).
  const TextImage* get(SDL_Renderer* renderer, const TextRequest& request);
  // Marks the end of a drawn frame and drops entries that went unused.
  void endFrame();
  // Drops every texture (their renderer is going away); fonts stay open.
  void clear();
  // Number of cached texts (tests of eviction).
  std::size_t size() const { return entries_.size(); }
  // Number of fonts open.
  std::size_t openFonts() const { return fonts_.size(); }

  // Splits `text` into lines at '\n' and, with a width > 0, at word boundaries so that each
  // line fits that width in `font`; a word longer than the width is broken between
  // characters, and `brokeWord` (when given) says so. Exposed for measuring.
  static std::vector<std::string> layoutLines(TTF_Font* font, const std::string& text, int widthPx,
                                              bool* brokeWord = nullptr);

 private:
  struct Entry {
    TextImage image;
    unsigned long long lastUsed = 0;
  };
  TTF_Font* font(const std::filesystem::path& file, int size);
  bool render(const TextRequest& request, TextImage& out, SDL_Renderer* renderer);

  Log& log_;
  bool ttfReady_ = false;
  std::map<std::string, std::string> fontData_;  // font files' bytes, by file
  struct OpenFont {
    TTF_Font* font = nullptr;  // null: it failed to open
    unsigned long long lastUsed = 0;
  };
  std::map<std::pair<std::string, int>, OpenFont> fonts_;  // by file and size
  std::unordered_map<std::string, Entry> entries_;
  std::set<std::string> reported_;  // texts whose failure was already logged
  unsigned long long frame_ = 0;
};

}  // namespace engine
