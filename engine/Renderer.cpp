#include "engine/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cwchar>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/TextCache.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
// Picture textures are dearer to rebuild than texts; they live longer unused.
constexpr unsigned kSpriteKeepFrames = 60;
// Pictures scaled to their shown size, which changes while a picture zooms.
constexpr unsigned kScaledKeepFrames = 8;
// Rounded panel masks are made per pixel size, which changes while a panel animates.
constexpr unsigned kPanelKeepFrames = 4;

Uint8 byteOf(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// An object's rect transform as seen in pixels: centre, pixels per local unit along its own
// axes, the on-screen angle (clockwise, as SDL takes it) and whether it is mirrored.
struct PixelFrame {
  Affine2 toCanvas;  // local units -> canvas units
  float cx = 0, cy = 0;
  float sx = 1, sy = 1;
  float angle = 0;
  bool flipY = false;
  bool axisAligned() const { return !flipY && std::fabs(angle) < 0.01f; }
};

// A rect in local units of an object, y up.
struct LocalRect {
  float u0, v0, u1, v1;
};

struct Rect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  Rect intersect(const Rect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
  SDL_Rect sdl() const { return {x0, y0, x1 - x0, y1 - y0}; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// A part of a texture as shares of its size, y from the top.
struct Share {
  float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
};

struct CameraRef {
  const Camera* camera;
  int order;  // tree order, to keep equal depths stable
};

void collectCameras(const GameObject& o, std::vector<CameraRef>& out) {
  if (!o.activeSelf()) return;
  for (const auto& c : o.components())
    if (auto* cam = dynamic_cast<const Camera*>(c.get()); cam && cam->enabled())
      out.push_back({cam, static_cast<int>(out.size())});
  for (const auto& child : o.children()) collectCameras(*child, out);
}

std::vector<CameraRef> camerasOf(const Scene* scene) {
  std::vector<CameraRef> cams;
  if (scene) collectCameras(scene->root(), cams);
  return cams;
}

const Camera* mainOf(const std::vector<CameraRef>& cams) {
  for (const auto& c : cams)
    if (c.camera->main) return c.camera;
  return cams.empty() ? nullptr : cams.front().camera;
}

// The pixel rect of a normalised viewport (from the bottom left) in a target.
Rect viewportRect(const Viewport& v, int width, int height) {
  Rect r{static_cast<int>(std::lround(v.x * width)),
         static_cast<int>(std::lround((1 - v.y - v.height) * height)),
         static_cast<int>(std::lround((v.x + v.width) * width)),
         static_cast<int>(std::lround((1 - v.y) * height))};
  return r.intersect({0, 0, width, height});
}

CanvasLayout fitCanvas(const Rect& r) {
  const float w = static_cast<float>(r.x1 - r.x0), h = static_cast<float>(r.y1 - r.y0);
  CanvasLayout l;
  l.scale = std::max(1e-6f, std::min(w / Engine::kCanvasWidth, h / Engine::kCanvasHeight));
  l.centreX = r.x0 + w / 2;
  l.centreY = r.y0 + h / 2;
  return l;
}

Rect canvasRect(const CanvasLayout& l) {
  const float hw = Engine::kCanvasWidth / 2 * l.scale, hh = Engine::kCanvasHeight / 2 * l.scale;
  return {
      static_cast<int>(std::lround(l.centreX - hw)), static_cast<int>(std::lround(l.centreY - hh)),
      static_cast<int>(std::lround(l.centreX + hw)), static_cast<int>(std::lround(l.centreY + hh))};
}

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

// The picture at w x h: halved while it is at least twice too large (an average of every
// source pixel, no aliasing), then bilinear (SDL's stretch, on premultiplied colour so that
// transparent edges get no dark fringe); its colour multiplied by (cr, cg, cb) / 255.
// `opaque` tells whether every pixel came out opaque. Empty when SDL cannot stretch.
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

}  // namespace

struct Renderer::Impl {
  Impl(Resources& r, Log& l) : resources(r), log(l), texts(l) {}
  ~Impl() {
    dropCaches();
    destroySoftware();
  }

  Resources& resources;
  Log& log;
  TextCache texts;

  SDL_Renderer* attached = nullptr;
  SDL_Renderer* soft = nullptr;
  SDL_Surface* softSurface = nullptr;
  SDL_Renderer* cachesOf = nullptr;  // the renderer that owns the cached textures

  struct SpriteTexture {
    std::weak_ptr<const Sprite> sprite;
    SDL_Texture* texture = nullptr;
    unsigned long long lastUsed = 0;
  };
  std::unordered_map<const Sprite*, SpriteTexture> sprites;
  // The software renderer scales pictures on every draw; pictures at the size they are
  // shown are made once and blitted as they are.
  struct ScaledTexture : SpriteTexture {
    bool opaque = false;  // every pixel opaque: drawn as a plain copy
  };
  std::map<std::tuple<const Sprite*, int, int, Uint32>, ScaledTexture> scaled;
  bool software = false;
  struct PanelTexture {
    SDL_Texture* texture = nullptr;
    unsigned long long lastUsed = 0;
  };
  std::map<std::tuple<int, int, int>, PanelTexture> panels;  // rounded masks by w, h, radius
  std::map<int, PanelTexture> corners;                       // quarter discs by radius
  SDL_Texture* white = nullptr;
  unsigned long long frame = 0;
  std::set<std::string> missingFonts;

  // Per frame.
  SDL_Renderer* r = nullptr;
  SDL_Surface* pixels = nullptr;  // what a software renderer draws into, when we may touch it
  CanvasLayout layout;
  Rect clip;
  Rect clipSet{-1, -1, -1, -1};

  void destroySoftware() {
    if (soft) SDL_DestroyRenderer(soft);
    if (softSurface) SDL_FreeSurface(softSurface);
    soft = nullptr;
    softSurface = nullptr;
  }

  void dropCaches() {
    texts.clear();
    for (auto& [k, s] : sprites) SDL_DestroyTexture(s.texture);
    sprites.clear();
    for (auto& [k, s] : scaled) SDL_DestroyTexture(s.texture);
    scaled.clear();
    for (auto& [k, p] : panels) SDL_DestroyTexture(p.texture);
    panels.clear();
    for (auto& [k, p] : corners) SDL_DestroyTexture(p.texture);
    corners.clear();
    if (white) SDL_DestroyTexture(white);
    white = nullptr;
    cachesOf = nullptr;
  }

  // Textures belong to one renderer: switching targets starts the caches afresh.
  void useRenderer(SDL_Renderer* target) {
    if (cachesOf != target) {
      dropCaches();
      cachesOf = target;
      SDL_RendererInfo info;
      software = SDL_GetRendererInfo(target, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    }
    r = target;
  }

  bool ensureSoftware(int width, int height) {
    if (soft && softSurface && softSurface->w == width && softSurface->h == height) return true;
    if (cachesOf == soft) dropCaches();
    destroySoftware();
    softSurface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!softSurface) {
      log.error(std::string("Renderer: no picture of that size: ") + SDL_GetError());
      return false;
    }
    soft = SDL_CreateSoftwareRenderer(softSurface);
    if (!soft) {
      log.error(std::string("Renderer: no software renderer: ") + SDL_GetError());
      destroySoftware();
      return false;
    }
    return true;
  }

  template <class Map>
  void evict(Map& map, unsigned keep) {
    for (auto it = map.begin(); it != map.end();) {
      if (frame - it->second.lastUsed > keep) {
        SDL_DestroyTexture(it->second.texture);
        it = map.erase(it);
      } else {
        ++it;
      }
    }
  }

  void endFrame() {
    texts.endFrame();
    ++frame;
    evict(sprites, kSpriteKeepFrames);
    evict(scaled, kScaledKeepFrames);
    evict(panels, kPanelKeepFrames);
    evict(corners, kPanelKeepFrames);
  }

  // --- textures -------------------------------------------------------------------------

  SDL_Texture* textureOf(const ImageData& img, const std::string& name) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(img.rgba.data()), img.width,
                                           img.height, 32, img.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    // In the target's own layout: a texture kept in another one is converted on every blit.
    SDL_Surface* native = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!native) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, native);
    SDL_FreeSurface(native);
    if (!t) {
      log.warn("Renderer: cannot make a texture of " + name + ": " + SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
  }

  // The picture resampled to w x h with its colour (red, green, blue) multiplied in, for the
  // software renderer: SDL's software blits are fast only without scaling and tinting.
  const ScaledTexture* scaledTexture(const SpritePtr& sprite, int w, int h, Color c) {
    const Uint8 cr = byteOf(c.r), cg = byteOf(c.g), cb = byteOf(c.b);
    auto& slot = scaled[{sprite.get(), w, h, (Uint32{cr} << 16) | (Uint32{cg} << 8) | cb}];
    if (slot.texture && slot.sprite.lock() == sprite) {
      slot.lastUsed = frame;
      return &slot;
    }
    if (slot.texture) SDL_DestroyTexture(slot.texture);
    slot = {};
    slot.sprite = sprite;
    slot.lastUsed = frame;
    bool opaque = false;
    ImageData img = resample(sprite->image, w, h, cr, cg, cb, opaque);
    if (img.empty()) return nullptr;
    slot.opaque = opaque;
    slot.texture = textureOf(img, sprite->name);
    return slot.texture ? &slot : nullptr;
  }

  SDL_Texture* spriteTexture(const SpritePtr& sprite) {
    auto& slot = sprites[sprite.get()];
    if (slot.texture && slot.sprite.lock() == sprite) {
      slot.lastUsed = frame;
      return slot.texture;
    }
    if (slot.texture) SDL_DestroyTexture(slot.texture);
    slot = {};
    slot.sprite = sprite;
    slot.lastUsed = frame;
    const ImageData& img = sprite->image;
    if (img.empty() || img.rgba.size() < static_cast<std::size_t>(img.width) * img.height * 4)
      return nullptr;
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(img.rgba.data()), img.width,
                                           img.height, 32, img.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    slot.texture = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    if (!slot.texture) {
      log.warn("Renderer: cannot make a texture of " + sprite->name + ": " + SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(slot.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(slot.texture, SDL_ScaleModeLinear);
    return slot.texture;
  }

  SDL_Texture* whiteTexture() {
    if (white) return white;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, 0xFFFFFFFF);
    white = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    if (white) SDL_SetTextureBlendMode(white, SDL_BLENDMODE_BLEND);
    return white;
  }

  // White with alpha = coverage of a rounded rect of w x h pixels with corner radius rad;
  // with w = h = 2 * rad it is a disc whose quarters serve as corners.
  SDL_Texture* roundedMask(int w, int h, int rad) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, 0xFFFFFFFF);
    auto* px = static_cast<Uint32*>(s->pixels);
    const int pitch = s->pitch / 4;
    for (int y = 0; y < std::min(rad, h); ++y) {
      for (int x = 0; x < std::min(rad, w); ++x) {
        const float dx = rad - (x + 0.5f), dy = rad - (y + 0.5f);
        const float cover = std::clamp(rad - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
        const Uint32 value = (static_cast<Uint32>(cover * 255 + 0.5f) << 24) | 0x00FFFFFF;
        px[y * pitch + x] = value;
        px[y * pitch + (w - 1 - x)] = value;
        px[(h - 1 - y) * pitch + x] = value;
        px[(h - 1 - y) * pitch + (w - 1 - x)] = value;
      }
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    if (t) {
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
  }

  SDL_Texture* panelTexture(int w, int h, int rad) {
    auto& slot = panels[{w, h, rad}];
    slot.lastUsed = frame;
    if (!slot.texture) slot.texture = roundedMask(w, h, rad);
    return slot.texture;
  }

  SDL_Texture* cornerTexture(int rad) {
    auto& slot = corners[rad];
    slot.lastUsed = frame;
    if (!slot.texture) slot.texture = roundedMask(2 * rad, 2 * rad, rad);
    return slot.texture;
  }

  // --- geometry -------------------------------------------------------------------------

  PixelFrame frameOf(const Affine2& m) const {
    PixelFrame f;
    f.toCanvas = m;
    const Vec2 c = layout.toPixels({m.tx, m.ty});
    f.cx = c.x;
    f.cy = c.y;
    const float ax = std::hypot(m.a, m.c);
    const float det = m.a * m.d - m.b * m.c;
    f.sx = layout.scale * ax;
    f.sy = ax > 0 ? layout.scale * det / ax : 0;
    f.flipY = f.sy < 0;
    f.sy = std::fabs(f.sy);
    f.angle = -std::atan2(m.c, m.a) * 180 / kPi;
    return f;
  }

  // The on-screen rect of a local rect before rotation (SDL rotates it about the centre).
  static SDL_FRect unrotated(const PixelFrame& f, LocalRect lr) {
    if (f.flipY) lr = {lr.u0, -lr.v1, lr.u1, -lr.v0};
    return {f.cx + lr.u0 * f.sx, f.cy - lr.v1 * f.sy, (lr.u1 - lr.u0) * f.sx,
            (lr.v1 - lr.v0) * f.sy};
  }

  static Rect snapped(const SDL_FRect& d) {
    return {static_cast<int>(std::lround(d.x)), static_cast<int>(std::lround(d.y)),
            static_cast<int>(std::lround(d.x + d.w)), static_cast<int>(std::lround(d.y + d.h))};
  }

  // Axis-aligned bounds in pixels of a local rect (clip rects of masks).
  Rect bounds(const PixelFrame& f, const LocalRect& lr) const {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vec2 p :
         {Vec2{lr.u0, lr.v0}, Vec2{lr.u1, lr.v0}, Vec2{lr.u0, lr.v1}, Vec2{lr.u1, lr.v1}}) {
      const Vec2 q = layout.toPixels(f.toCanvas.apply(p));
      x0 = std::min(x0, q.x);
      y0 = std::min(y0, q.y);
      x1 = std::max(x1, q.x);
      y1 = std::max(y1, q.y);
    }
    return snapped({x0, y0, x1 - x0, y1 - y0});
  }

  void applyClip(const Rect& c) {
    if (c == clipSet) return;
    const SDL_Rect s = c.sdl();
    SDL_RenderSetClipRect(r, &s);
    clipSet = c;
  }

  static void modulate(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, byteOf(c.r), byteOf(c.g), byteOf(c.b));
    SDL_SetTextureAlphaMod(t, byteOf(c.a));
  }

  // Draws `src` of a texture (null: whole) onto the local rect `lr` of frame `f`.
  void blit(SDL_Texture* t, const SDL_Rect* src, const PixelFrame& f, const LocalRect& lr,
            Color c) {
    if (!t) return;
    modulate(t, c);
    const SDL_FRect d = unrotated(f, lr);
    if (f.axisAligned()) {
      const Rect s = snapped(d);
      if (s.empty()) return;
      const SDL_Rect ds = s.sdl();
      SDL_RenderCopy(r, t, src, &ds);
      return;
    }
    const SDL_FPoint centre{f.cx - d.x, f.cy - d.y};
    SDL_RenderCopyExF(r, t, src, &d, f.angle, &centre, f.flipY ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
  }

  // The part of a full rect that a fill amount keeps, in local units and as a share of the
  // source texture.
  static Share fillPart(const Image& img, LocalRect& lr) {
    Share s;
    const float f = std::clamp(img.fillAmount(), 0.0f, 1.0f);
    if (img.fillMethod() == FillMethod::Horizontal) {
      const float w = lr.u1 - lr.u0;
      if (img.fillOrigin() == 1) {
        lr.u0 = lr.u1 - f * w;
        s.x0 = 1 - f;
      } else {
        lr.u1 = lr.u0 + f * w;
        s.x1 = f;
      }
    } else if (img.fillMethod() == FillMethod::Vertical) {
      const float h = lr.v1 - lr.v0;
      if (img.fillOrigin() == 1) {
        lr.v0 = lr.v1 - f * h;
        s.y1 = f;
      } else {
        lr.v1 = lr.v0 + f * h;
        s.y0 = 1 - f;
      }
    }
    return s;
  }

  // --- widgets --------------------------------------------------------------------------

  void drawImage(const Image& img, const GameObject& o, const PixelFrame& f, float alpha) {
    Color c = img.color() * img.tint();
    c.a *= alpha;
    if (c.a <= 0.002f) return;
    const Vec2 size = o.transform().size;
    LocalRect full{-size.x / 2, -size.y / 2, size.x / 2, size.y / 2};
    const SpritePtr& sprite = img.sprite();
    SDL_Texture* tex = sprite ? spriteTexture(sprite) : nullptr;
    if (sprite && tex && img.preserveAspect() && sprite->width() > 0 && sprite->height() > 0) {
      const float ar = static_cast<float>(sprite->width()) / sprite->height();
      if (size.x / std::max(size.y, 1e-6f) > ar) {
        const float w = size.y * ar;
        full.u0 = -w / 2, full.u1 = w / 2;
      } else {
        const float h = size.x / ar;
        full.v0 = -h / 2, full.v1 = h / 2;
      }
    }
    if (img.fillAmount() <= 0 && img.fillMethod() != FillMethod::None) return;

    LocalRect part = full;
    const Share share = fillPart(img, part);
    const bool partial = img.fillMethod() != FillMethod::None && img.fillAmount() < 1;

    if (sprite && tex) {
      if (software && f.axisAligned()) {
        const Rect shown = snapped(unrotated(f, full));
        const int w = shown.x1 - shown.x0, h = shown.y1 - shown.y0;
        if (w > 0 && h > 0 && w <= 4096 && h <= 4096) {
          if (const ScaledTexture* exact = scaledTexture(sprite, w, h, c)) {
            const bool copy = exact->opaque && c.a >= 1;
            SDL_SetTextureBlendMode(exact->texture,
                                    copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            drawPart(exact->texture, w, h, f, full, part, partial, share, {1, 1, 1, c.a});
            return;
          }
        }
      }
      drawPart(tex, sprite->width(), sprite->height(), f, full, part, partial, share, c);
      return;
    }
    // A plain panel, possibly with rounded corners.
    const SDL_FRect d = unrotated(f, full);
    const float radius = std::min({img.cornerRadius() * std::min(f.sx, f.sy), d.w / 2, d.h / 2});
    if (f.axisAligned()) {
      const Rect whole = snapped(d);
      Rect shown = whole;
      if (partial) shown = snapped(unrotated(f, part));
      const Rect saved = clip;
      clip = clip.intersect(shown);
      if (!clip.empty()) {
        applyClip(clip);
        if (radius >= 1)
          roundedPanel(whole, static_cast<int>(std::lround(radius)), c);
        else
          fill(whole, c);
      }
      clip = saved;
      return;
    }
    if (radius >= 1) {
      const int w = std::max(1, static_cast<int>(std::lround(d.w)));
      const int h = std::max(1, static_cast<int>(std::lround(d.h)));
      drawPart(panelTexture(w, h, static_cast<int>(std::lround(radius))), w, h, f, full, part,
               partial, share, c);
    } else {
      drawPart(whiteTexture(), 4, 4, f, full, part, partial, share, c);
    }
  }

  // Draws a texture of tw x th over `full`, showing only `part` (`share` of the texture).
  void drawPart(SDL_Texture* tex, int tw, int th, const PixelFrame& f, const LocalRect& full,
                const LocalRect& part, bool partial, Share share, Color c) {
    if (!tex) return;
    if (f.axisAligned()) {
      // Cutting the picture is clipping it to the shown part.
      const Rect saved = clip;
      if (partial) clip = clip.intersect(snapped(unrotated(f, part)));
      if (!clip.empty()) {
        applyClip(clip);
        blit(tex, nullptr, f, full, c);
      }
      clip = saved;
      return;
    }
    applyClip(clip);
    if (!partial) {
      blit(tex, nullptr, f, full, c);
      return;
    }
    SDL_Rect src{static_cast<int>(std::lround(share.x0 * tw)),
                 static_cast<int>(std::lround(share.y0 * th)), 0, 0};
    src.w = static_cast<int>(std::lround(share.x1 * tw)) - src.x;
    src.h = static_cast<int>(std::lround(share.y1 * th)) - src.y;
    if (src.w <= 0 || src.h <= 0) return;
    blit(tex, &src, f, part, c);
  }

  void fill(const Rect& rect, Color c) {
    if (pixels) return c.a < 1 ? blendFill(rect, c) : opaqueFill(rect, c);
    SDL_SetRenderDrawBlendMode(r, c.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, byteOf(c.r), byteOf(c.g), byteOf(c.b), byteOf(c.a));
    const SDL_Rect s = rect.sdl();
    SDL_RenderFillRect(r, &s);
  }

  // An opaque fill straight into the software picture, with ordinary stores: SDL's fill
  // streams past the cache, and what is filled is blended over right after.
  void opaqueFill(const Rect& rect, Color c) {
    Rect area = rect.intersect({0, 0, pixels->w, pixels->h});
    if (clipSet.x0 >= 0) area = area.intersect(clipSet);
    if (area.empty()) return;
    SDL_RenderFlush(r);
    const Uint32 value =
        0xFF000000u | (Uint32{byteOf(c.r)} << 16) | (Uint32{byteOf(c.g)} << 8) | byteOf(c.b);
    auto* base = static_cast<Uint8*>(pixels->pixels);
    for (int y = area.y0; y < area.y1; ++y) {
      auto* row = reinterpret_cast<Uint32*>(base + static_cast<std::size_t>(y) * pixels->pitch);
      // glibc's wmemset is the vectorised 32-bit fill that a plain loop does not become.
      static_assert(sizeof(wchar_t) == sizeof(Uint32));
      std::wmemset(reinterpret_cast<wchar_t*>(row + area.x0), static_cast<wchar_t>(value),
                   static_cast<std::size_t>(area.x1 - area.x0));
    }
  }

  // A translucent fill straight into the software picture: SDL's own blended fill is several
  // times slower, and dimmed backdrops behind dialogs cover the whole screen.
  void blendFill(const Rect& rect, Color c) {
    Rect area = rect.intersect({0, 0, pixels->w, pixels->h});
    if (clipSet.x0 >= 0) area = area.intersect(clipSet);
    const Uint32 a = byteOf(c.a);
    if (area.empty() || a == 0) return;
    SDL_RenderFlush(r);
    const Uint32 inv = 255 - a;
    const Uint32 sr = byteOf(c.r) * a, sg = byteOf(c.g) * a, sb = byteOf(c.b) * a;
    auto* base = static_cast<Uint8*>(pixels->pixels);
    for (int y = area.y0; y < area.y1; ++y) {
      auto* row = reinterpret_cast<Uint32*>(base + static_cast<std::size_t>(y) * pixels->pitch);
      for (int x = area.x0; x < area.x1; ++x) {
        const Uint32 d = row[x];
        // x / 255 as (x + 128) * 257 >> 16, exact for the products that occur here.
        auto mix = [&](Uint32 s, Uint32 dc) {
          const Uint32 v = s + dc * inv + 128;
          return (v + (v >> 8)) >> 8;
        };
        row[x] = 0xFF000000u | (mix(sr, (d >> 16) & 0xFF) << 16) | (mix(sg, (d >> 8) & 0xFF) << 8) |
                 mix(sb, d & 0xFF);
      }
    }
  }

  // Nine pieces that never overlap, so a translucent panel blends once everywhere.
  void roundedPanel(const Rect& p, int rad, Color c) {
    const int w = p.x1 - p.x0, h = p.y1 - p.y0;
    rad = std::min({rad, w / 2, h / 2});
    if (rad < 1) return fill(p, c);
    SDL_Texture* disc = cornerTexture(rad);
    if (!disc) return fill(p, c);
    modulate(disc, c);
    const SDL_Rect srcs[4] = {
        {0, 0, rad, rad}, {rad, 0, rad, rad}, {0, rad, rad, rad}, {rad, rad, rad, rad}};
    const SDL_Rect dsts[4] = {{p.x0, p.y0, rad, rad},
                              {p.x1 - rad, p.y0, rad, rad},
                              {p.x0, p.y1 - rad, rad, rad},
                              {p.x1 - rad, p.y1 - rad, rad, rad}};
    for (int i = 0; i < 4; ++i) SDL_RenderCopy(r, disc, &srcs[i], &dsts[i]);
    fill({p.x0 + rad, p.y0, p.x1 - rad, p.y0 + rad}, c);
    fill({p.x0, p.y0 + rad, p.x1, p.y1 - rad}, c);
    fill({p.x0 + rad, p.y1 - rad, p.x1 - rad, p.y1}, c);
  }

  std::filesystem::path fontFor(const Text& t) {
    const std::string name = t.bold() ? t.font() + "-Bold" : t.font();
    std::filesystem::path file = resources.fontFile(name);
    if (!file.empty()) return file;
    if (missingFonts.insert(name).second)
      log.warn("Renderer: no font \"" + name + "\"; using DejaVuSans");
    return resources.fontFile("DejaVuSans");
  }

  void drawText(const Text& t, const GameObject& o, const PixelFrame& f, float alpha) {
    if (t.text().empty()) return;
    Color c = t.color();
    c.a *= alpha;
    if (c.a <= 0.002f || f.sx <= 0 || f.sy <= 0) return;
    // Texts are rasterised at the canvas scale times the object's scale rounded to eighths,
    // so a text that zooms in an animation is rendered a handful of times, not every frame.
    const float rel = f.sy / layout.scale;
    const float relq = std::fabs(rel - 1) < 0.03f ? 1 : std::max(0.125f, std::round(rel * 8) / 8);
    const float raster = layout.scale * relq;
    const Vec2 size = o.transform().size;
    TextRequest req;
    req.text = t.text();
    req.font = fontFor(t);
    if (req.font.empty()) return;
    req.sizePx = static_cast<int>(std::lround(t.fontSize() * raster));
    if (req.sizePx < 1) return;
    req.widthPx = static_cast<int>(std::floor(size.x * raster));
    req.heightPx = static_cast<int>(std::floor(size.y * raster));
    req.wrap = t.wrap();
    req.align = t.align();
    req.r = byteOf(c.r);
    req.g = byteOf(c.g);
    req.b = byteOf(c.b);
    const TextImage* img = texts.get(r, req);
    if (!img) return;
    const float bw = img->width / raster, bh = img->height / raster;
    float u0 = -bw / 2;
    if (t.align() == HAlign::Left) u0 = -size.x / 2;
    if (t.align() == HAlign::Right) u0 = size.x / 2 - bw;
    float v1 = bh / 2;
    if (t.valign() == VAlign::Top) v1 = size.y / 2;
    if (t.valign() == VAlign::Bottom) v1 = -size.y / 2 + bh;
    applyClip(clip);
    blit(img->texture, nullptr, f, {u0, v1 - bh, u0 + bw, v1}, {1, 1, 1, c.a});
  }

  // --- the tree -------------------------------------------------------------------------

  void drawObject(const GameObject& o, const Affine2& parent, float parentAlpha) {
    if (!o.activeSelf()) return;
    const RectTransform& t = o.transform();
    const float rad = t.rotation * kPi / 180;
    const float cs = std::cos(rad), sn = std::sin(rad);
    const Affine2 local{cs * t.scale.x, -sn * t.scale.y,   sn * t.scale.x,
                        cs * t.scale.y, t.localPosition.x, t.localPosition.y};
    const Affine2 m = parent * local;
    const float alpha = parentAlpha * o.alpha();
    // Nothing below a transparent or flattened object can show.
    if (alpha <= 0.002f || std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) return;
    const PixelFrame f = frameOf(m);
    const Rect saved = clip;
    Rect childClip = clip;
    for (const auto& c : o.components()) {
      if (!c->enabled()) continue;
      if (auto* img = dynamic_cast<const Image*>(c.get())) {
        drawImage(*img, o, f, alpha);
        if (img->mask()) {
          const Vec2 s = t.size;
          childClip = childClip.intersect(bounds(f, {-s.x / 2, -s.y / 2, s.x / 2, s.y / 2}));
        }
      } else if (auto* txt = dynamic_cast<const Text*>(c.get())) {
        drawText(*txt, o, f, alpha);
      }
    }
    if (o.children().empty() || childClip.empty()) return;
    clip = childClip;
    for (const auto& child : o.children()) drawObject(*child, m, alpha);
    clip = saved;
  }

  // The first object in tree order that draws anything, or null.
  static const GameObject* firstDrawn(const GameObject& o) {
    if (!o.activeSelf()) return nullptr;
    for (const auto& c : o.components())
      if (c->enabled() &&
          (dynamic_cast<const Image*>(c.get()) || dynamic_cast<const Text*>(c.get())))
        return &o;
    for (const auto& child : o.children())
      if (const GameObject* d = firstDrawn(*child)) return d;
    return nullptr;
  }

  // Whether the first thing the canvas draws in `viewport` is an opaque upright picture or
  // panel over all of it (a screen's background), so clearing under it would be wasted.
  bool backgroundCovers(const Scene& scene, const Rect& viewport) {
    const GameObject* o = nullptr;
    for (const auto& top : scene.root().children())
      if ((o = firstDrawn(*top))) break;
    const Image* img = o ? o->getComponent<Image>() : nullptr;
    if (!img || !img->enabled() || o->getComponent<Text>() != nullptr) return false;
    float alpha = 1;
    for (const GameObject* a = o; a; a = a->parent()) alpha *= a->alpha();
    const Color c = img->color() * img->tint();
    if (alpha * c.a < 1 || (img->fillMethod() != FillMethod::None && img->fillAmount() < 1))
      return false;
    layout = fitCanvas(viewport);
    const PixelFrame f = frameOf(o->worldMatrix());
    if (!f.axisAligned()) return false;
    const Vec2 size = o->transform().size;
    const Rect shown = snapped(unrotated(f, {-size.x / 2, -size.y / 2, size.x / 2, size.y / 2}));
    // Only the canvas is drawn: bars beside it must still be cleared.
    if (shown.intersect(canvasRect(layout)).intersect(viewport) != viewport) return false;
    const SpritePtr& sprite = img->sprite();
    if (!sprite) return img->cornerRadius() * std::min(f.sx, f.sy) < 0.5f;
    if (!software || img->preserveAspect()) return false;
    const int w = shown.x1 - shown.x0, h = shown.y1 - shown.y0;
    if (w > 4096 || h > 4096) return false;
    const ScaledTexture* t = scaledTexture(sprite, w, h, c);
    return t && t->opaque;
  }

  void drawCanvas(const Scene& scene, const Rect& viewport) {
    layout = fitCanvas(viewport);
    clip = viewport.intersect(canvasRect(layout));
    if (clip.empty()) return;
    for (const auto& top : scene.root().children()) drawObject(*top, Affine2{}, 1);
  }

  // Clears with SDL's own fill, which streams past the cache: little is drawn over the
  // bars and clear colours that remain visible.
  void clearRect(const Rect& rect, Color c) {
    SDL_RenderSetClipRect(r, nullptr);
    clipSet = {-1, -1, -1, -1};
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, byteOf(c.r), byteOf(c.g), byteOf(c.b), 255);  // the screen is opaque
    const SDL_Rect sr = rect.sdl();
    SDL_RenderFillRect(r, &sr);
  }

  // The surface under a software renderer (ours, or a window's), when it is 32-bit with red
  // in the third byte as the fast fills expect; null otherwise.
  SDL_Surface* softwarePixels() {
    SDL_Surface* s = nullptr;
    if (r == soft) {
      s = softSurface;
    } else if (software) {
      if (SDL_Window* w = SDL_RenderGetWindow(r)) s = SDL_GetWindowSurface(w);
    }
    if (!s || SDL_MUSTLOCK(s)) return nullptr;
    const Uint32 f = s->format->format;
    return f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888 ? s : nullptr;
  }

  void drawFrame(const Scene* scene, int width, int height) {
    pixels = softwarePixels();
    if (pixels && (pixels->w != width || pixels->h != height)) pixels = nullptr;
    SDL_RenderSetClipRect(r, nullptr);
    clipSet = {-1, -1, -1, -1};
    const Rect whole{0, 0, width, height};
    auto cams = camerasOf(scene);
    // What no camera covers is black; a camera over the whole target clears it anyway.
    const bool covered = std::any_of(cams.begin(), cams.end(), [&](const CameraRef& c) {
      return viewportRect(c.camera->viewport, width, height) == whole;
    });
    if (cams.empty()) {
      if (!scene || !backgroundCovers(*scene, whole)) clearRect(whole, Color::black());
      if (scene) drawCanvas(*scene, whole);
    } else {
      if (!covered) clearRect(whole, Color::black());
      std::stable_sort(cams.begin(), cams.end(), [](const CameraRef& a, const CameraRef& b) {
        return a.camera->depth < b.camera->depth;
      });
      for (const auto& ref : cams) {
        const Rect vp = viewportRect(ref.camera->viewport, width, height);
        if (vp.empty()) continue;
        const bool draws = ref.camera->drawsCanvas && scene;
        if (!draws || !backgroundCovers(*scene, vp)) clearRect(vp, ref.camera->clearColor);
        if (draws) drawCanvas(*scene, vp);
      }
    }
    SDL_RenderSetClipRect(r, nullptr);
    clipSet = {-1, -1, -1, -1};
    endFrame();
  }
};

Renderer::Renderer(Resources& resources, Log& log)
    : impl_(std::make_unique<Impl>(resources, log)) {}

Renderer::~Renderer() = default;

void Renderer::attach(SDL_Renderer* target) {
  if (impl_->cachesOf == impl_->attached && impl_->attached) impl_->dropCaches();
  impl_->attached = target;
}

SDL_Renderer* Renderer::target() {
  if (impl_->attached) return impl_->attached;
  if (!impl_->soft && !impl_->ensureSoftware(static_cast<int>(Engine::kCanvasWidth),
                                             static_cast<int>(Engine::kCanvasHeight)))
    return nullptr;
  return impl_->soft;
}

bool Renderer::draw(const Scene* scene) {
  SDL_Renderer* t = target();
  if (!t) return false;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(t, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  impl_->useRenderer(t);
  impl_->drawFrame(scene, w, h);
  return true;
}

std::optional<ImageData> Renderer::renderImage(const Scene* scene, int width, int height) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    impl_->log.error("Renderer: bad picture size " + std::to_string(width) + "x" +
                     std::to_string(height));
    return std::nullopt;
  }
  if (!impl_->ensureSoftware(width, height)) return std::nullopt;
  impl_->useRenderer(impl_->soft);
  impl_->drawFrame(scene, width, height);
  SDL_RenderFlush(impl_->soft);
  ImageData out;
  out.width = width;
  out.height = height;
  out.rgba.resize(static_cast<std::size_t>(width) * height * 4);
  SDL_Surface* s = impl_->softSurface;
  if (SDL_ConvertPixels(width, height, s->format->format, s->pixels, s->pitch,
                        SDL_PIXELFORMAT_RGBA32, out.rgba.data(), width * 4) != 0) {
    impl_->log.error(std::string("Renderer: cannot read the picture: ") + SDL_GetError());
    return std::nullopt;
  }
  return out;
}

std::optional<ImageData> Renderer::readPixels(int x, int y, int w, int h) {
  SDL_Renderer* t = impl_->r;
  if (!t) return std::nullopt;
  int tw = 0, th = 0;
  if (SDL_GetRendererOutputSize(t, &tw, &th) != 0) return std::nullopt;
  if (w < 0) w = tw - x;
  if (h < 0) h = th - y;
  const Rect region = Rect{x, y, x + w, y + h}.intersect({0, 0, tw, th});
  if (region.empty()) return std::nullopt;
  ImageData out;
  out.width = region.x1 - region.x0;
  out.height = region.y1 - region.y0;
  out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  const SDL_Rect sr = region.sdl();
  if (SDL_RenderReadPixels(t, &sr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), out.width * 4) != 0) {
    impl_->log.warn(std::string("Renderer: cannot read pixels: ") + SDL_GetError());
    return std::nullopt;
  }
  // Whatever the clear colours said, a capture of the screen is opaque.
  for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return out;
}

CanvasLayout Renderer::layout(const Scene* scene, int width, int height) {
  const Rect whole{0, 0, width, height};
  const Camera* main = mainOf(camerasOf(scene));
  if (!main || !main->drawsCanvas) return fitCanvas(whole);
  const Rect vp = viewportRect(main->viewport, width, height);
  return fitCanvas(vp.empty() ? whole : vp);
}

unsigned long long Renderer::framesDrawn() const {
  return impl_->frame;
}
std::size_t Renderer::cachedTexts() const {
  return impl_->texts.size();
}
std::size_t Renderer::cachedTextures() const {
  return impl_->sprites.size();
}

}  // namespace engine
