#include "engine/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/Camera.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/PixelOps.h"
#include "engine/RenderGeometry.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/TextCache.h"
#include "engine/TextureCache.h"

namespace engine {

using render::bounds;
using render::byteOf;
using render::CameraRef;
using render::LocalRect;
using render::PixelFrame;
using render::Rect;
using render::Share;
using render::snapped;
using render::unrotated;

struct Renderer::Impl {
  Impl(Resources& r, Log& l) : resources(r), log(l), texts(l), textures(l) {}
  ~Impl() {
    dropCaches();
    destroySoftware();
  }

  Resources& resources;
  Log& log;
  TextCache texts;
  render::TextureCache textures;

  SDL_Renderer* attached = nullptr;
  SDL_Renderer* soft = nullptr;
  SDL_Surface* softSurface = nullptr;
  unsigned long long frame = 0;
  std::set<std::string> missingFonts;

  // Per frame.
  SDL_Renderer* r = nullptr;
  SDL_Surface* pixels = nullptr;  // what a software renderer draws into, when we may touch it
  CanvasLayout layout;
  Rect clip;
  Rect clipSet{-1, -1, -1, -1};
  std::vector<DrawnText>* recorded = nullptr;  // texts of the frame, when asked for

  // --- partial redraws ------------------------------------------------------------------
  // With software pixels, a frame first lists what it would draw (an item per image or
  // text: what decides its pixels, hashed, and the pixels it may touch), compares that with
  // the last frame drawn, and redraws only the areas where an item came, went, changed or
  // changed places; everything else on the target is still the last frame's.
  struct Item {
    const void* key = nullptr;  // the component
    int pass = 0;               // of the camera that drew it
    std::uint64_t sig = 0;      // everything that decides its pixels
    Rect area;                  // the pixels it may touch
    bool whole = false;         // drawn by SDL's scaled blits: never cut by a redrawn area
  };
  bool partialAllowed = false;
  bool collecting = false;
  bool invalid = true;  // the next frame is drawn whole
  std::vector<Item> items, drawnItems;
  std::uint64_t frameSig = 0, drawnFrameSig = 0;
  const Scene* drawnScene = nullptr;
  SDL_Renderer* drawnTarget = nullptr;
  Rect limit{0, 0, 0, 0};  // what this pass redraws
  long long lastRedrawn = 0;
  unsigned long long partialFrames = 0;
  int pass = 0;  // the canvas drawn by the n-th camera of the frame

  struct Hash {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
      const auto* b = static_cast<const unsigned char*>(p);
      for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    Hash& operator<<(const T& v) {
      static_assert(std::is_arithmetic_v<T> || std::is_pointer_v<T> || std::is_enum_v<T>);
      if constexpr (std::is_pointer_v<T>) {
        // A pointer counts by the address it holds: which texture or font, not its contents.
        const auto address = reinterpret_cast<std::uintptr_t>(v);
        bytes(&address, sizeof address);
      } else {
        bytes(&v, sizeof v);
      }
      return *this;
    }
    Hash& operator<<(const std::string& v) {
      *this << v.size();
      bytes(v.data(), v.size());
      return *this;
    }
    Hash& operator<<(const Color& c) { return *this << c.r << c.g << c.b << c.a; }
    Hash& operator<<(const Rect& r) { return *this << r.x0 << r.y0 << r.x1 << r.y1; }
    Hash& operator<<(const PixelFrame& f) {
      const Affine2& m = f.toCanvas;
      return *this << m.a << m.b << m.c << m.d << m.tx << m.ty << f.cx << f.cy << f.sx << f.sy
                   << f.angle << f.flipY;
    }
  };

  // The pixels a local rect may touch: its bounds and a margin for SDL's filtering.
  Rect reach(const PixelFrame& f, const LocalRect& lr) const {
    const Rect b = bounds(layout, f, lr);
    return {b.x0 - 2, b.y0 - 2, b.x1 + 2, b.y1 + 2};
  }

  Hash frameHash;  // the frame as a whole: size, cameras, clears

  void collect(const void* key, Hash& h, const Rect& area, bool whole) {
    h << clip;
    const Rect a = area.intersect(clip);
    if (a.empty()) return;
    items.push_back({key, pass, h.h, a, whole});
  }

  void destroySoftware() {
    invalid = true;  // a new renderer may come at the same address
    if (soft) SDL_DestroyRenderer(soft);
    if (softSurface) SDL_FreeSurface(softSurface);
    soft = nullptr;
    softSurface = nullptr;
  }

  void dropCaches() {
    texts.clear();
    textures.clear();
  }

  // Textures belong to one renderer: switching targets starts the caches afresh.
  void useRenderer(SDL_Renderer* target) {
    if (textures.owner() != target) {
      texts.clear();
      textures.use(target);
    }
    r = target;
  }

  bool ensureSoftware(int width, int height) {
    if (soft && softSurface && softSurface->w == width && softSurface->h == height) return true;
    if (soft && textures.owner() == soft) dropCaches();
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

  void endFrame() {
    texts.endFrame();
    textures.endFrame();
    ++frame;
  }

  PixelFrame frameOf(const Affine2& m) const { return render::frameOf(layout, m); }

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
    // A picture that can be drawn; its texture is made only if it is drawn through SDL.
    const bool picture =
        sprite && !sprite->image.empty() &&
        sprite->image.rgba.size() >=
            static_cast<std::size_t>(sprite->image.width) * sprite->image.height * 4;
    if (picture && img.preserveAspect() && sprite->width() > 0 && sprite->height() > 0) {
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
    // Nothing of it shows: neither resampled nor rasterised.
    if (reach(f, full).intersect(clip).empty()) return;
    if (collecting) {
      Hash h;
      h << &o << &img << f << o.transform().size.x << o.transform().size.y << c << sprite.get()
        << img.preserveAspect() << img.fillAmount() << img.fillMethod() << img.fillOrigin()
        << img.cornerRadius() << img.outline() << img.outlineColor();
      // Upright pictures and panels are blended or filled pixel by pixel here (or copied
      // one to one): cut to any area, they give the same pixels.
      collect(&img, h, reach(f, full), !(pixels && f.axisAligned()));
      return;
    }

    LocalRect part = full;
    const Share share = fillPart(img, part);
    const bool partial = img.fillMethod() != FillMethod::None && img.fillAmount() < 1;

    SDL_Texture* tex = picture && !textures.software() ? textures.sprite(sprite) : nullptr;
    if (picture && (tex || textures.software())) {
      if (textures.software() && f.axisAligned()) {
        const Rect shown = snapped(unrotated(f, full));
        const int w = shown.x1 - shown.x0, h = shown.y1 - shown.y0;
        if (w > 0 && h > 0 && w <= 4096 && h <= 4096) {
          if (const auto* exact = textures.scaled(sprite, w, h, byteOf(c.r), byteOf(c.g),
                                                  byteOf(c.b), pixels == nullptr)) {
            if (pixels && exact->picture) {
              Rect area = clip;
              if (partial) area = area.intersect(snapped(unrotated(f, part)));
              area = area.intersect({0, 0, pixels->w, pixels->h});
              if (area.empty()) return;
              SDL_RenderFlush(r);
              render::blendPicture(pixels, area, *exact->picture, shown.x0, shown.y0, byteOf(c.a));
              return;
            }
            const bool copy = exact->opaque && c.a >= 1;
            SDL_SetTextureBlendMode(exact->texture,
                                    copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            drawPart(exact->texture, w, h, f, full, part, partial, share, {1, 1, 1, c.a});
            return;
          }
        }
      }
      if (!tex) tex = textures.sprite(sprite);
      if (tex) {
        drawPart(tex, sprite->width(), sprite->height(), f, full, part, partial, share, c);
        return;
      }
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
        const int edge = outlinePixels(img, f, whole, c);
        if (edge > 0) {
          Color oc = img.outlineColor();
          oc.a *= alpha;
          panel(whole, radius, oc);
          panel({whole.x0 + edge, whole.y0 + edge, whole.x1 - edge, whole.y1 - edge},
                std::max(0.0f, radius - edge), c);
        } else {
          panel(whole, radius, c);
        }
      }
      clip = saved;
      return;
    }
    if (radius >= 1) {
      const int w = std::max(1, static_cast<int>(std::lround(d.w)));
      const int h = std::max(1, static_cast<int>(std::lround(d.h)));
      drawPart(textures.panel(w, h, static_cast<int>(std::lround(radius))), w, h, f, full, part,
               partial, share, c);
    } else {
      drawPart(textures.white(), 4, 4, f, full, part, partial, share, c);
    }
  }

  void panel(const Rect& p, float radius, Color c) {
    if (p.empty()) return;
    if (radius >= 1)
      roundedPanel(p, static_cast<int>(std::lround(radius)), c);
    else
      fill(p, c);
  }

  // The width in pixels of a plain panel's outline: none for a translucent panel (its fill
  // would show the edge colour through), at least one pixel for any asked width, and never
  // more than leaves the panel's middle.
  static int outlinePixels(const Image& img, const PixelFrame& f, const Rect& whole, Color c) {
    if (img.outline() <= 0 || c.a < 1) return 0;
    const int w = std::max(1, static_cast<int>(std::lround(img.outline() * std::min(f.sx, f.sy))));
    const int room = std::min(whole.x1 - whole.x0, whole.y1 - whole.y0) / 2;
    return room > w ? w : 0;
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

  // Fills straight into the software picture: SDL's opaque fill streams past the cache (and
  // what is filled is blended over right after), its blended fill is several times slower,
  // and dimmed backdrops behind dialogs cover the whole screen.
  void opaqueFill(const Rect& rect, Color c) {
    Rect area = rect.intersect({0, 0, pixels->w, pixels->h});
    if (clipSet.x0 >= 0) area = area.intersect(clipSet);
    if (area.empty()) return;
    SDL_RenderFlush(r);
    render::opaqueFill(pixels, area, byteOf(c.r), byteOf(c.g), byteOf(c.b));
  }

  void blendFill(const Rect& rect, Color c) {
    Rect area = rect.intersect({0, 0, pixels->w, pixels->h});
    if (clipSet.x0 >= 0) area = area.intersect(clipSet);
    const Uint8 a = byteOf(c.a);
    if (area.empty() || a == 0) return;
    SDL_RenderFlush(r);
    render::blendFill(pixels, area, byteOf(c.r), byteOf(c.g), byteOf(c.b), a);
  }

  // Nine pieces that never overlap, so a translucent panel blends once everywhere.
  void roundedPanel(const Rect& p, int rad, Color c) {
    const int w = p.x1 - p.x0, h = p.y1 - p.y0;
    rad = std::min({rad, w / 2, h / 2});
    if (rad < 1) return fill(p, c);
    SDL_Texture* disc = textures.corner(rad);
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

  // Font files by name, looked up once: a text drawn every frame must not touch the disk.
  std::unordered_map<std::string, std::filesystem::path> fontPaths;

  const std::filesystem::path& fontFor(const Text& t) {
    const std::string name = t.bold() ? t.font() + "-Bold" : t.font();
    if (auto it = fontPaths.find(name); it != fontPaths.end()) return it->second;
    std::filesystem::path file = resources.fontFile(name);
    if (file.empty()) {
      if (missingFonts.insert(name).second)
        log.warn("Renderer: no font \"" + name + "\"; using DejaVuSans");
      file = resources.fontFile("DejaVuSans");
    }
    return fontPaths.emplace(name, std::move(file)).first->second;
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
    // Far outside what shows (a menu parked above the screen): not laid out at all. The box
    // is widened by its own size, as a text that does not fit may spill out of it; texts
    // being recorded are all laid out.
    if (!recorded &&
        bounds(layout, f, {-1.5f * size.x, -1.5f * size.y, 1.5f * size.x, 1.5f * size.y})
            .intersect(clip)
            .empty())
      return;
    TextRequest req;
    req.text = t.text();
    req.font = fontFor(t);
    if (req.font.empty()) return;
    // The player's text scale (large text) applies to every text; one that then overflows
    // its box shrinks back to fit it in the layout below.
    const float textScale = hasContext() ? context().textScale : 1.0f;
    req.sizePx = static_cast<int>(std::lround(t.fontSize() * textScale * raster));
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
    // Drawn one to one when upright at the raster scale: the software picture is blended
    // here, without SDL's per-pixel blit.
    const LocalRect box{u0, v1 - bh, u0 + bw, v1};
    if (recorded) record(t, o, f, raster, req.sizePx, *img, box);
    const bool oneToOne = pixels && img->picture && f.axisAligned() &&
                          std::fabs(f.sy - raster) < 1e-3f && std::fabs(f.sx - raster) < 1e-3f;
    const Rect shown = snapped(unrotated(f, box));
    const bool exact =
        oneToOne && shown.x1 - shown.x0 == img->width && shown.y1 - shown.y0 == img->height;
    if (collecting) {
      Hash h;
      h << &o << &t << req.text << req.font.string() << req.sizePx << req.widthPx << req.heightPx
        << req.wrap << req.align << t.valign() << req.r << req.g << req.b << c.a << f << raster;
      collect(&t, h, reach(f, box), !exact);
      return;
    }
    if (oneToOne) {
      if (exact) {
        const Rect area = clip.intersect({0, 0, pixels->w, pixels->h});
        if (area.empty()) return;
        SDL_RenderFlush(r);
        render::blendPicture(pixels, area, *img->picture, shown.x0, shown.y0, byteOf(c.a));
        return;
      }
    }
    applyClip(clip);
    blit(img->texture, nullptr, f, box, {1, 1, 1, c.a});
  }

  static PixelRect pixelRect(const Rect& r) { return {r.x0, r.y0, r.x1, r.y1}; }

  void record(const Text& t, const GameObject& o, const PixelFrame& f, float raster, int wanted,
              const TextImage& img, const LocalRect& glyphs) {
    const Vec2 s = o.transform().size;
    DrawnText d;
    d.object = &o;
    d.text = t.text();
    d.canvasScale = layout.scale;
    d.raster = raster;
    d.wantedPx = wanted;
    d.usedPx = img.sizePx;
    d.lines = img.lines;
    d.fits = img.fits;
    d.brokeWord = img.brokeWord;
    d.box = pixelRect(bounds(layout, f, {-s.x / 2, -s.y / 2, s.x / 2, s.y / 2}));
    d.glyphs = pixelRect(bounds(layout, f, glyphs));
    d.visible = pixelRect(clip);
    recorded->push_back(std::move(d));
  }

  // --- the tree -------------------------------------------------------------------------

  void drawObject(const GameObject& o, const Affine2& parent, float parentAlpha) {
    if (!o.activeSelf()) return;
    const RectTransform& t = o.transform();
    const float rad = t.rotation * render::kPi / 180;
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
          childClip =
              childClip.intersect(bounds(layout, f, {-s.x / 2, -s.y / 2, s.x / 2, s.y / 2}));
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
    layout = render::fitCanvas(viewport);
    const PixelFrame f = frameOf(o->worldMatrix());
    if (!f.axisAligned()) return false;
    const Vec2 size = o->transform().size;
    const Rect shown = snapped(unrotated(f, {-size.x / 2, -size.y / 2, size.x / 2, size.y / 2}));
    // Only the canvas is drawn: bars beside it must still be cleared.
    if (shown.intersect(render::canvasRect(layout)).intersect(viewport) != viewport) return false;
    const SpritePtr& sprite = img->sprite();
    if (!sprite) return img->cornerRadius() * std::min(f.sx, f.sy) < 0.5f;
    if (!textures.software() || img->preserveAspect()) return false;
    const int w = shown.x1 - shown.x0, h = shown.y1 - shown.y0;
    if (w > 4096 || h > 4096) return false;
    const auto* t =
        textures.scaled(sprite, w, h, byteOf(c.r), byteOf(c.g), byteOf(c.b), pixels == nullptr);
    return t && t->opaque;
  }

  void drawCanvas(const Scene& scene, const Rect& viewport) {
    ++pass;
    if (collecting) frameHash << viewport << pass;
    layout = render::fitCanvas(viewport);
    clip = viewport.intersect(render::canvasRect(layout)).intersect(limit);
    if (clip.empty()) return;
    for (const auto& top : scene.root().children()) drawObject(*top, Affine2{}, 1);
  }

  // Clears with SDL's own fill, which streams past the cache: little is drawn over the
  // bars and clear colours that remain visible.
  void clearRect(const Rect& whole, Color c) {
    if (collecting) {
      frameHash << whole << c;
      return;
    }
    const Rect rect = whole.intersect(limit);
    if (rect.empty()) return;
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
    } else if (textures.software()) {
      if (SDL_Window* w = SDL_RenderGetWindow(r)) s = SDL_GetWindowSurface(w);
    }
    if (!s || SDL_MUSTLOCK(s)) return nullptr;
    const Uint32 f = s->format->format;
    return f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888 ? s : nullptr;
  }

  // The cameras in depth order, each clearing its viewport and drawing the canvas, within
  // `limit` (or listing the items, while collecting).
  void walk(const Scene* scene, int width, int height) {
    pass = 0;
    const Rect whole{0, 0, width, height};
    auto cams = render::camerasOf(scene);
    // What no camera covers is black; a camera over the whole target clears it anyway.
    const bool covered = std::any_of(cams.begin(), cams.end(), [&](const CameraRef& c) {
      return render::viewportRect(c.camera->viewport, width, height) == whole;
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
        const Rect vp = render::viewportRect(ref.camera->viewport, width, height);
        if (vp.empty()) continue;
        const bool draws = ref.camera->drawsCanvas && scene;
        if (!draws || !backgroundCovers(*scene, vp)) clearRect(vp, ref.camera->clearColor);
        if (draws) drawCanvas(*scene, vp);
      }
    }
  }

  static Rect unite(const Rect& a, const Rect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
  }
  static long long areaOf(const Rect& a) {
    return a.empty() ? 0 : static_cast<long long>(a.x1 - a.x0) * (a.y1 - a.y0);
  }

  // The areas where `items` differ from `drawnItems`: an item that came or went, or whose
  // pixels changed, in its old and new place. False when the order of the items kept
  // changed or the areas cover most of the target: then the frame is drawn whole.
  bool changedAreas(const Rect& whole, std::vector<Rect>& out) {
    std::map<std::pair<const void*, int>, std::size_t> old;
    for (std::size_t j = 0; j < drawnItems.size(); ++j)
      if (!old.emplace(std::pair{drawnItems[j].key, drawnItems[j].pass}, j).second) return false;
    std::vector<char> kept(drawnItems.size(), 0);
    std::vector<Rect> dirty;
    std::size_t previous = 0;
    bool any = false;
    for (const Item& it : items) {
      const auto found = old.find({it.key, it.pass});
      if (found == old.end()) {
        dirty.push_back(it.area);
        continue;
      }
      const std::size_t j = found->second;
      if (kept[j] || (any && j < previous)) return false;  // drawn in another order
      previous = j;
      any = true;
      kept[j] = 1;
      const Item& was = drawnItems[j];
      if (was.sig != it.sig || was.area != it.area) {
        dirty.push_back(was.area);
        dirty.push_back(it.area);
      }
    }
    for (std::size_t j = 0; j < drawnItems.size(); ++j)
      if (!kept[j]) dirty.push_back(drawnItems[j].area);
    // Areas that touch are joined, and an area grows over every item that SDL draws with
    // scaling, which gives other pixels when cut; until neither changes anything.
    for (bool changed = true; changed;) {
      changed = false;
      for (Rect& d : dirty)
        for (const Item& it : items)
          if (it.whole && !d.intersect(it.area).empty() && unite(d, it.area) != d) {
            d = unite(d, it.area);
            changed = true;
          }
      for (std::size_t i = 0; i < dirty.size(); ++i)
        for (std::size_t k = i + 1; k < dirty.size();) {
          const Rect& a = dirty[i];
          const Rect near{a.x0 - 8, a.y0 - 8, a.x1 + 8, a.y1 + 8};
          if (!near.intersect(dirty[k]).empty()) {
            dirty[i] = unite(dirty[i], dirty[k]);
            dirty.erase(dirty.begin() + static_cast<std::ptrdiff_t>(k));
            changed = true;
          } else {
            ++k;
          }
        }
      if (dirty.size() > 8) {
        Rect all = dirty[0];
        for (const Rect& d : dirty) all = unite(all, d);
        dirty = {all};
        changed = true;
      }
    }
    long long total = 0;
    for (Rect& d : dirty) {
      d = d.intersect(whole);
      total += areaOf(d);
    }
    if (total * 10 > areaOf(whole) * 6) return false;
    for (const Rect& d : dirty)
      if (!d.empty()) out.push_back(d);
    return true;
  }

  void drawFrame(const Scene* scene, int width, int height) {
    if (recorded) recorded->clear();
    pixels = softwarePixels();
    if (pixels && (pixels->w != width || pixels->h != height)) pixels = nullptr;
    SDL_RenderSetClipRect(r, nullptr);
    clipSet = {-1, -1, -1, -1};
    const Rect whole{0, 0, width, height};
    limit = whole;
    std::vector<Rect> areas;
    bool full = true;
    // Only over pixels kept by the target and drawn here: a recording needs every text.
    if (partialAllowed && pixels && !recorded) {
      collecting = true;
      items.clear();
      frameHash = Hash{};
      frameHash << width << height;
      walk(scene, width, height);
      collecting = false;
      full = invalid || scene != drawnScene || r != drawnTarget || frameHash.h != drawnFrameSig ||
             !changedAreas(whole, areas);
      drawnItems.swap(items);
      drawnFrameSig = frameHash.h;
      invalid = false;
    } else {
      drawnItems.clear();
      invalid = true;
    }
    drawnScene = scene;
    drawnTarget = r;
    if (full) areas = {whole};
    lastRedrawn = 0;
    for (const Rect& a : areas) {
      limit = a;
      walk(scene, width, height);
      lastRedrawn += areaOf(a);
    }
    if (!full) ++partialFrames;
    limit = whole;
    SDL_RenderSetClipRect(r, nullptr);
    clipSet = {-1, -1, -1, -1};
    endFrame();
  }
};

Renderer::Renderer(Resources& resources, Log& log)
    : impl_(std::make_unique<Impl>(resources, log)) {}

Renderer::~Renderer() = default;

void Renderer::attach(SDL_Renderer* target) {
  impl_->invalid = true;
  if (impl_->attached && impl_->textures.owner() == impl_->attached) impl_->dropCaches();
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

void Renderer::recordTexts(std::vector<DrawnText>* into) {
  impl_->recorded = into;
}

CanvasLayout Renderer::layout(const Scene* scene, int width, int height) {
  const Rect whole{0, 0, width, height};
  const Camera* main = render::mainOf(render::camerasOf(scene));
  if (!main || !main->drawsCanvas) return render::fitCanvas(whole);
  const Rect vp = render::viewportRect(main->viewport, width, height);
  return render::fitCanvas(vp.empty() ? whole : vp);
}

void Renderer::setPartialRedraw(bool on) {
  impl_->partialAllowed = on;
  impl_->invalid = true;
}
void Renderer::invalidate() {
  impl_->invalid = true;
}
long long Renderer::lastRedrawnPixels() const {
  return impl_->lastRedrawn;
}
unsigned long long Renderer::partialFrames() const {
  return impl_->partialFrames;
}

unsigned long long Renderer::framesDrawn() const {
  return impl_->frame;
}
std::size_t Renderer::cachedTexts() const {
  return impl_->texts.size();
}
std::size_t Renderer::cachedTextures() const {
  return impl_->textures.pictures();
}

}  // namespace engine
