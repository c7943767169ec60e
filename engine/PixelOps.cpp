#include "engine/PixelOps.h"

#include <array>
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

ImageData resample(const ImageData& img, int w, int h, Uint8 cr, Uint8 cg, Uint8 cb, bool& opaque) {
  Pixels cur = premultiplied(img);
  while (cur.w >= 2 * w || cur.h >= 2 * h) cur = halve(cur, cur.w >= 2 * w, cur.h >= 2 * h);
  ImageData out;
  out.width = w;
  out.height = h;
  out.rgba.resize(static_cast<std::size_t>(w) * h * 4);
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
  if (opaque && !tinted) return out;
  for (std::size_t i = 0; i < n; i += 4) {
    const unsigned a = o[i + 3];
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
  const Uint32 a = alpha;
  const Uint32 inv = 255 - a;
  const Uint32 sr = r * a, sg = g * a, sb = b * a;
  auto* base = static_cast<Uint8*>(s->pixels);
  for (int y = area.y0; y < area.y1; ++y) {
    auto* row = reinterpret_cast<Uint32*>(base + static_cast<std::size_t>(y) * s->pitch);
    for (int x = area.x0; x < area.x1; ++x) {
      const Uint32 d = row[x];
      // x / 255 as (x + 128) * 257 >> 16, exact for the products that occur here.
      auto mix = [&](Uint32 sc, Uint32 dc) {
        const Uint32 v = sc + dc * inv + 128;
        return (v + (v >> 8)) >> 8;
      };
      row[x] = 0xFF000000u | (mix(sr, (d >> 16) & 0xFF) << 16) | (mix(sg, (d >> 8) & 0xFF) << 8) |
               mix(sb, d & 0xFF);
    }
  }
}

}  // namespace engine::render
