/*
 * Prepares pictures for the software renderer and draws them straight into a 32-bit surface's
 * memory. Colour is premultiplied while it is averaged, stretched or blended; resample returns
 * straight alpha, which pictureOf packs into premultiplied ARGB words with the bounds of the
 * visible pixels. The blends share one rounded division by 255, in plain and SSE2 form with equal
 * results. The drawing functions do not clip to the surface: the caller passes an area inside it
 * and, as the renderer does, flushes SDL's queued drawing first to keep the drawing order.
 */
#include "engine/PixelOps.h"

#include <algorithm>
#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cwchar>
#include <vector>

namespace engine::render {

namespace {

// Premultiplied 8-bit pixels, for resampling without dark fringes at transparent edges.
struct Pixels {
  int w = 0, h = 0;
  std::vector<std::uint8_t> p;  // r, g, b, a per pixel, colour premultiplied by alpha
  const std::uint8_t* at(int x, int y) const {
    return &p[(static_cast<std::size_t>(y) * w + x) * 4];
  }
};

// Works on a copy of the bytes. Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 =
// 100.
Pixels premultiplied(const ImageData& img) {
  Pixels out{img.width, img.height, img.rgba};
  for (std::size_t i = 0; i < out.p.size(); i += 4) {
    const unsigned a = out.p[i + 3];
    if (a == 255) continue;
    for (int c = 0; c < 3; ++c)
      out.p[i + c] = static_cast<std::uint8_t>((out.p[i + c] * a + 127) / 255);
  }
  return out;
}

// Halves the width and/or the height by averaging pairs.
Pixels halve(const Pixels& in, bool x, bool y) {
  // An odd last column or row is left out, which keeps the reads at sx + 1 and sy + 1 inside:
  // width 5 becomes 2, made from columns 0 to 3.
  Pixels out{x ? in.w / 2 : in.w, y ? in.h / 2 : in.h, {}};
  out.p.resize(static_cast<std::size_t>(out.w) * out.h * 4);
  const unsigned n = (x ? 2 : 1) * (y ? 2 : 1);
  std::uint8_t* o = out.p.data();
  for (int j = 0; j < out.h; ++j)
    for (int i = 0; i < out.w; ++i, o += 4) {
      const int sx = x ? 2 * i : i, sy = y ? 2 * j : j;
      const std::uint8_t* a = in.at(sx, sy);
      const std::uint8_t* b = x ? in.at(sx + 1, sy) : a;
      const std::uint8_t* c = y ? in.at(sx, sy + 1) : a;
      const std::uint8_t* d = x && y ? in.at(sx + 1, sy + 1) : a;
      for (int k = 0; k < 4; ++k) {
        unsigned sum = a[k];
        if (x) sum += b[k];
        if (y) sum += c[k];
        if (x && y) sum += d[k];
        o[k] = static_cast<std::uint8_t>((sum + n / 2) / n);
      }
    }
  return out;
}

}  // namespace

// w and h must be at least 1, or the halving loop would not end. A picture 1000 wide shown at 300
// is halved once, as 500 is below 600, and SDL stretches the rest. On failure `opaque` keeps its
// old value, so test the result for emptiness first.
ImageData resample(const ImageData& img, int w, int h, Uint8 cr, Uint8 cg, Uint8 cb, bool& opaque) {
  Pixels cur = premultiplied(img);
  while (cur.w >= 2 * w || cur.h >= 2 * h) cur = halve(cur, cur.w >= 2 * w, cur.h >= 2 * h);
  ImageData out;
  out.width = w;
  out.height = h;
  out.rgba.resize(static_cast<std::size_t>(w) * h * 4);
  // Both surfaces only wrap the vectors' memory, so neither vector may be resized until they are
  // freed.
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(cur.p.data(), cur.w, cur.h, 32, cur.w * 4,
                                                         SDL_PIXELFORMAT_RGBA32);
  SDL_Surface* to =
      SDL_CreateRGBSurfaceWithFormatFrom(out.rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  const bool stretched = from && to && SDL_SoftStretchLinear(from, nullptr, to, nullptr) == 0;
  if (from) SDL_FreeSurface(from);
  if (to) SDL_FreeSurface(to);
  if (!stretched) return {};
  // 1 / alpha in 16.16, to leave premultiplied colour without a division per channel.
  static const auto inverse = [] {
    std::array<std::uint32_t, 256> t{};
    // Entry 0 stays 0 and is not used. The largest product below, 255 * t[1] plus the rounding
    // half, still fits in 32 bits.
    for (unsigned a = 1; a < 256; ++a) t[a] = (255u * 65536u + a / 2) / a;
    return t;
  }();
  const bool tinted = cr != 255 || cg != 255 || cb != 255;
  const unsigned tint[3] = {cr, cg, cb};
  std::uint8_t* o = out.rgba.data();
  const std::size_t n = out.rgba.size();
  unsigned allAlpha = 255;
  for (std::size_t i = 3; i < n; i += 4) allAlpha &= o[i];
  opaque = allAlpha == 255;
  // At full alpha, premultiplied and straight colour are equal, so there is nothing to undo.
  if (opaque && !tinted) return out;
  for (std::size_t i = 0; i < n; i += 4) {
    const unsigned a = o[i + 3];
    // Colour 100 at alpha 128 gives (100 * 130560 + 32768) >> 16 = 199. The min caps a colour that
    // came out above its alpha; at alpha 0 no colour can be recovered, so it becomes black.
    if (a != 255)
      for (int k = 0; k < 3; ++k)
        o[i + k] =
            a ? static_cast<std::uint8_t>(std::min(255u, (o[i + k] * inverse[a] + 32768) >> 16))
              : 0;
    if (tinted)
      for (int k = 0; k < 3; ++k)
        o[i + k] = static_cast<std::uint8_t>((o[i + k] * tint[k] + 127) / 255);
  }
  return out;
}

Picture pictureOf(const ImageData& img) {
  Picture p;
  p.w = img.width;
  p.h = img.height;
  p.px.resize(static_cast<std::size_t>(p.w) * p.h);
  // The bounds start inverted, so a picture without a visible pixel keeps x1 at 0 and gets the
  // empty Rect.
  int x0 = p.w, y0 = p.h, x1 = 0, y1 = 0;
  unsigned all = 255;
  const std::uint8_t* in = img.rgba.data();
  for (int y = 0; y < p.h; ++y) {
    std::uint32_t* row = p.px.data() + static_cast<std::size_t>(y) * p.w;
    for (int x = 0; x < p.w; ++x, in += 4) {
      const std::uint32_t a = in[3];
      all &= a;
      if (a == 0) {
        // overRow skips a pixel only when its whole word is zero, so leftover colour must go too.
        row[x] = 0;
        continue;
      }
      x0 = std::min(x0, x);
      x1 = std::max(x1, x + 1);
      y0 = std::min(y0, y);
      y1 = y + 1;
      auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      row[x] = (a << 24) | (mul(in[0]) << 16) | (mul(in[1]) << 8) | mul(in[2]);
    }
  }
  p.inked = x1 > x0 ? Rect{x0, y0, x1, y1} : Rect{};
  // Without pixels `all` is still 255, hence the second test.
  p.opaque = all == 255 && !p.px.empty();
  return p;
}

// Converts to tightly packed rows first, because a surface's rows may be padded. A failed
// conversion gives an empty picture, for which blendPicture draws nothing.
Picture pictureOf(const SDL_Surface& surface) {
  ImageData img;
  img.width = surface.w;
  img.height = surface.h;
  img.rgba.resize(static_cast<std::size_t>(surface.w) * surface.h * 4);
  if (SDL_ConvertPixels(surface.w, surface.h, surface.format->format, surface.pixels, surface.pitch,
                        SDL_PIXELFORMAT_RGBA32, img.rgba.data(), surface.w * 4) != 0)
    return {};
  return pictureOf(img);
}

namespace {

// c / 255 for both 8-bit lanes of 0x00FF00FF-masked words, rounded: exact for products of
// two bytes.
inline std::uint32_t div255Lanes(std::uint32_t v) {
  // A lane holds at most 255 * 255 + 128 = 65153, so nothing carries into its neighbour. For 200 *
  // 128 = 25600: 25728 + 100 = 25828, and >> 8 gives 100.
  v += 0x00800080u;
  return ((v + ((v >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// A premultiplied pixel scaled by k / 255.
inline std::uint32_t scalePixel(std::uint32_t p, std::uint32_t k) {
  // Red and blue are scaled in place, alpha and green after a shift down, so each byte has 8 free
  // bits above it for the product. k must not exceed 255.
  return div255Lanes((p & 0x00FF00FFu) * k) | (div255Lanes(((p >> 8) & 0x00FF00FFu) * k) << 8);
}

#if defined(__SSE2__)
// The same arithmetic on four pixels at once, in 16-bit lanes.
inline __m128i div255x8(__m128i v) {
  v = _mm_add_epi16(v, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
}

// Each pixel's alpha (its fourth 16-bit lane) in all four of its lanes.
inline __m128i alphas(__m128i wide) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(wide, 0xFF), 0xFF);
}

// Source plus destination * (255 - source alpha) / 255. The byte add cannot overflow as long as
// each source colour is at most its alpha, because the destination's share is then at most 255 -
// alpha.
inline __m128i over4(__m128i s, __m128i d) {
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
  const __m128i ilo = _mm_sub_epi16(full, alphas(_mm_unpacklo_epi8(s, zero)));
  const __m128i ihi = _mm_sub_epi16(full, alphas(_mm_unpackhi_epi8(s, zero)));
  const __m128i dlo = div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), ilo));
  const __m128i dhi = div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), ihi));
  return _mm_add_epi8(s, _mm_packus_epi16(dlo, dhi));
}

// `k` holds the fade in each 16-bit lane. Alpha is scaled along with colour, so the result stays
// premultiplied as over4 needs.
inline __m128i scale4(__m128i s, __m128i k) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i lo = div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), k));
  const __m128i hi = div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), k));
  return _mm_packus_epi16(lo, hi);
}
#endif

// Source over destination, both premultiplied, faded by k / 255 (255: not faded). Runs of
// transparent or opaque pixels (a picture's margins and inside, the space around glyphs)
// need no arithmetic.
inline void overRow(std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t k) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i opaqueBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i kk = _mm_set1_epi16(static_cast<short>(k));
  for (; i + 4 <= n; i += 4) {
    __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(src, zero)) == 0xFFFF) continue;
    auto* dp = reinterpret_cast<__m128i*>(d + i);
    // Copying is right only without a fade: a faded opaque pixel must let the destination show
    // through.
    if (k == 255 &&
        _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(src, opaqueBits), opaqueBits)) == 0xFFFF) {
      _mm_storeu_si128(dp, src);
      continue;
    }
    if (k != 255) src = scale4(src, kk);
    _mm_storeu_si128(dp, over4(src, _mm_loadu_si128(dp)));
  }
#endif
  // Takes what the groups of four leave, or the whole row without SSE2: n = 10 gives two groups
  // and two single pixels.
  for (; i < n; ++i) {
    std::uint32_t src = s[i];
    if (src == 0) continue;
    if (k != 255) src = scalePixel(src, k);
    const std::uint32_t a = src >> 24;
    d[i] = a == 255 ? src : src + scalePixel(d[i], 255 - a);
  }
}

}  // namespace

void blendPicture(SDL_Surface* s, const Rect& area, const Picture& p, int x, int y, Uint8 alpha) {
  if (alpha == 0) return;
  // With x = -10, visible pixels from column 4 and an area from 0, `at` starts at -6, r.x0 is 0
  // and the source is read from column 10.
  const Rect at{x + p.inked.x0, y + p.inked.y0, x + p.inked.x1, y + p.inked.y1};
  const Rect r = area.intersect(at);
  if (r.empty()) return;
  auto* base = static_cast<Uint8*>(s->pixels);
  const int n = r.x1 - r.x0;
  for (int row = r.y0; row < r.y1; ++row) {
    auto* d =
        reinterpret_cast<std::uint32_t*>(base + static_cast<std::size_t>(row) * s->pitch) + r.x0;
    const std::uint32_t* src = p.px.data() + static_cast<std::size_t>(row - y) * p.w + (r.x0 - x);
    if (alpha == 255 && p.opaque)
      std::copy(src, src + n, d);
    else
      overRow(d, src, n, alpha);
  }
}

// x1 must not be below x0, as a negative width would turn into a huge count. The build stops where
// wchar_t is not 32 bits wide.
void opaqueFill(SDL_Surface* s, const Rect& area, Uint8 r, Uint8 g, Uint8 b) {
  const Uint32 value = 0xFF000000u | (Uint32{r} << 16) | (Uint32{g} << 8) | b;
  auto* base = static_cast<Uint8*>(s->pixels);
  for (int y = area.y0; y < area.y1; ++y) {
    auto* row = reinterpret_cast<Uint32*>(base + static_cast<std::size_t>(y) * s->pitch);
    // glibc's wmemset is the vectorised 32-bit fill that a plain loop does not become.
    static_assert(sizeof(wchar_t) == sizeof(Uint32));
    std::wmemset(reinterpret_cast<wchar_t*>(row + area.x0), static_cast<wchar_t>(value),
                 static_cast<std::size_t>(area.x1 - area.x0));
  }
}

void blendFill(SDL_Surface* s, const Rect& area, Uint8 r, Uint8 g, Uint8 b, Uint8 alpha) {
  const std::uint32_t a = alpha;
  // One premultiplied word serves the whole area. White at alpha 128 is 0x80808080; over opaque
  // black, alpha becomes 128 + 127 = 255 and each colour 128, so an opaque surface stays opaque.
  const std::uint32_t src =
      (a << 24) | scalePixel((std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b, a);
  auto* base = static_cast<Uint8*>(s->pixels);
  const int n = area.x1 - area.x0;
  for (int y = area.y0; y < area.y1; ++y) {
    auto* row =
        reinterpret_cast<std::uint32_t*>(base + static_cast<std::size_t>(y) * s->pitch) + area.x0;
    int i = 0;
#if defined(__SSE2__)
    const __m128i s4 = _mm_set1_epi32(static_cast<int>(src));
    for (; i + 4 <= n; i += 4) {
      auto* d = reinterpret_cast<__m128i*>(row + i);
      _mm_storeu_si128(d, over4(s4, _mm_loadu_si128(d)));
    }
#endif
    for (; i < n; ++i) row[i] = src + scalePixel(row[i], 255 - a);
  }
}

}  // namespace engine::render
