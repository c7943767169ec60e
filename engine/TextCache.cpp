#include "engine/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>

#include "engine/Log.h"
#include "engine/PixelOps.h"

namespace engine {

namespace {

// Bytes of the first `count` UTF-8 characters of `s` (SDL_ttf counts characters).
std::size_t utf8Bytes(const std::string& s, int count) {
  std::size_t i = 0;
  while (i < s.size() && count > 0) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    --count;
  }
  return i;
}

int textWidth(TTF_Font* font, const std::string& s) {
  int w = 0, h = 0;
  if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

// Appends the lines of one paragraph (no '\n' inside).
void wrapParagraph(TTF_Font* font, const std::string& para, int widthPx,
                   std::vector<std::string>& out, bool& broke) {
  if (widthPx <= 0 || textWidth(font, para) <= widthPx) {
    out.push_back(para);
    return;
  }
  std::string line;
  std::size_t pos = 0;
  while (pos <= para.size()) {
    std::size_t end = para.find(' ', pos);
    if (end == std::string::npos) end = para.size();
    std::string word = para.substr(pos, end - pos);
    pos = end + 1;
    std::string candidate = line.empty() ? word : line + " " + word;
    if (textWidth(font, candidate) <= widthPx) {
      line = std::move(candidate);
      continue;
    }
    if (!line.empty()) {
      out.push_back(line);
      line.clear();
    }
    // A word wider than the box is broken between characters, at least one per line. Each
    // line measures only a piece of the word about twice its own length (the piece doubles
    // until it overflows), so a word of any length costs time in proportion to it.
    std::size_t at = 0;
    while (at < word.size()) {
      std::size_t take = 64;
      std::string piece;
      bool rest = false;
      while (true) {
        std::size_t end = std::min(word.size(), at + take);
        while (end < word.size() && (static_cast<unsigned char>(word[end]) & 0xC0) == 0x80) ++end;
        piece.assign(word, at, end - at);
        rest = end == word.size();
        if (rest || textWidth(font, piece) > widthPx) break;
        take *= 2;
      }
      if (rest && textWidth(font, piece) <= widthPx) break;
      int extent = 0, count = 0;
      TTF_MeasureUTF8(font, piece.c_str(), widthPx, &extent, &count);
      const std::size_t cut = utf8Bytes(piece, std::max(count, 1));
      if (rest && cut >= piece.size()) break;
      broke = true;
      out.push_back(piece.substr(0, cut));
      at += cut;
    }
    line = word.substr(at);
  }
  out.push_back(line);
}

std::string keyOf(const TextRequest& r) {
  std::string key = r.font.string();
  key += '\x1f';
  key += std::to_string(r.sizePx) + ',' + std::to_string(r.widthPx) + ',' +
         std::to_string(r.heightPx) + ',' + (r.wrap ? '1' : '0') +
         static_cast<char>('0' + static_cast<int>(r.align)) + ',' + std::to_string(r.r) + ',' +
         std::to_string(r.g) + ',' + std::to_string(r.b);
  key += '\x1f';
  key += r.text;
  return key;
}

}  // namespace

TextCache::TextCache(Log& log) : log_(log) {
  if (TTF_Init() != 0)
    log_.error(std::string("Text: the font library did not start: ") + TTF_GetError());
  else
    ttfReady_ = true;
}

TextCache::~TextCache() {
  clear();
  for (auto& [key, f] : fonts_)
    if (f.font) TTF_CloseFont(f.font);
  if (ttfReady_) TTF_Quit();
}

void TextCache::clear() {
  for (auto& [key, e] : entries_)
    if (e.image.texture) SDL_DestroyTexture(e.image.texture);
  entries_.clear();
}

void TextCache::endFrame() {
  // Sizes come and go (texts shrink, panels zoom); the fonts least recently used go first.
  while (fonts_.size() > kMaxFonts) {
    auto oldest = std::min_element(fonts_.begin(), fonts_.end(), [](const auto& a, const auto& b) {
      return a.second.lastUsed < b.second.lastUsed;
    });
    if (oldest->second.lastUsed == frame_) break;
    if (oldest->second.font) TTF_CloseFont(oldest->second.font);
    fonts_.erase(oldest);
  }
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      if (it->second.image.texture) SDL_DestroyTexture(it->second.image.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

TTF_Font* TextCache::font(const std::filesystem::path& file, int size) {
  if (!ttfReady_) return nullptr;
  auto [it, fresh] = fonts_.try_emplace({file.string(), size});
  it->second.lastUsed = frame_;
  if (!fresh) return it->second.font;
  // The file is read once and every size opens from memory: FreeType reading through a
  // file would seek and read for each glyph.
  auto [data, loaded] = fontData_.try_emplace(file.string());
  if (loaded) {
    // Straight into its buffer, at its size: a font is most of a megabyte.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size > 0) {
      data->second.resize(static_cast<std::size_t>(size));
      in.seekg(0);
      in.read(data->second.data(), size);
      if (!in) data->second.clear();
    }
    if (data->second.empty()) log_.error("Text: cannot read the font " + file.string());
  }
  if (data->second.empty()) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(data->second.data(), static_cast<int>(data->second.size()));
  TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
  if (!f && reported_.insert(file.string()).second)
    log_.error("Text: cannot open the font " + file.string() + ": " + TTF_GetError());
  if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  it->second.font = f;
  return f;
}

std::vector<std::string> TextCache::layoutLines(TTF_Font* font, const std::string& text,
                                                int widthPx, bool* brokeWord) {
  std::vector<std::string> lines;
  bool broke = false;
  std::size_t start = 0;
  while (true) {
    std::size_t nl = text.find('\n', start);
    std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!para.empty() && para.back() == '\r') para.pop_back();
    wrapParagraph(font, para, widthPx, lines, broke);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  if (brokeWord) *brokeWord = broke;
  return lines;
}

bool TextCache::render(const TextRequest& r, TextImage& out, SDL_Renderer* renderer) {
  const int wrapWidth = r.wrap ? r.widthPx : 0;
  // Whether the text fits the box at `size`; a word broken in two does not count as
  // fitting while `wholeWords` is asked for.
  auto fits = [&](int size, bool wholeWords, std::vector<std::string>& lines) {
    TTF_Font* f = font(r.font, size);
    if (!f) return false;
    bool broke = false;
    lines = layoutLines(f, r.text, wrapWidth, &broke);
    if (wholeWords && broke) return false;
    if (r.heightPx > 0 && static_cast<int>(lines.size()) * TTF_FontLineSkip(f) > r.heightPx)
      return false;
    if (r.widthPx > 0)
      for (const auto& l : lines)
        if (textWidth(f, l) > r.widthPx) return false;
    return true;
  };
  // The largest size between the wanted one and half of it at which everything fits.
  const int full = std::max(1, r.sizePx), half = std::max(1, (r.sizePx + 1) / 2);
  auto largestFitting = [&](bool wholeWords) {
    int lo = half, hi = full, best = 0;
    std::vector<std::string> trial;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      if (fits(mid, wholeWords, trial)) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    return best;
  };
  // Shrinking comes before breaking a word; a word is broken only when even half the size
  // cannot keep it whole.
  std::vector<std::string> lines;
  int size = 0;
  bool fitted = true, broken = false;
  if (fits(full, true, lines)) {
    size = full;
  } else {
    size = largestFitting(true);
    if (size == 0) size = largestFitting(false);
    if (size == 0) {
      size = half;
      fitted = false;
    }
    if (TTF_Font* f = font(r.font, size)) lines = layoutLines(f, r.text, wrapWidth, &broken);
  }
  TTF_Font* f = font(r.font, size);
  if (!f) return false;

  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) joined += '\n';
    // SDL_ttf gives an empty line no height; a space keeps blank lines in place.
    joined += lines[i].empty() ? std::string(" ") : lines[i];
  }
  TTF_SetFontWrappedAlign(f, r.align == HAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                             : r.align == HAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                        : TTF_WRAPPED_ALIGN_CENTER);
  SDL_Surface* surface =
      TTF_RenderUTF8_Blended_Wrapped(f, joined.c_str(), SDL_Color{r.r, r.g, r.b, 255}, 0);
  if (!surface) return false;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_RendererInfo info;
  if (texture && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE))
    out.picture = std::make_shared<const render::Picture>(render::pictureOf(*surface));
  out.width = surface->w;
  out.height = surface->h;
  SDL_FreeSurface(surface);
  if (!texture) return false;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  out.texture = texture;
  out.sizePx = size;
  out.lines = static_cast<int>(lines.size());
  out.fits = fitted;
  out.brokeWord = broken;
  return true;
}

const TextImage* TextCache::get(SDL_Renderer* renderer, const TextRequest& request) {
  if (request.text.empty() || !renderer) return nullptr;
  std::string key = keyOf(request);
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame_;
    return it->second.image.texture ? &it->second.image : nullptr;
  }
  Entry entry;
  entry.lastUsed = frame_;
  if (font(request.font, std::max(1, request.sizePx)) && !render(request, entry.image, renderer) &&
      reported_.insert(request.text).second)
    log_.warn("Text: cannot render \"" + request.text + "\": " + TTF_GetError());
  // A failure is cached too, so a bad text is not retried every frame.
  auto& stored = entries_.emplace(std::move(key), entry).first->second;
  return stored.image.texture ? &stored.image : nullptr;
}

}  // namespace engine
