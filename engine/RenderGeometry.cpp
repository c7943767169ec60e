/*
 * Turns a scene's cameras, viewports and object transforms into pixel positions. viewportRect
 * places a camera in the target, fitCanvas derives a scale and centre from that rect, and frameOf
 * uses them to express an object's matrix as centre, scales, angle and flip. From these,
 * unrotated, snapped and bounds give the rects to draw or clip. Local y points up and pixel y
 * down, so vertical values change sign on the way.
 */
#include "engine/RenderGeometry.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine::render {

namespace {

// An inactive object hides its whole subtree. A parent's cameras come before its children's.
void collectCameras(const GameObject& o, std::vector<CameraRef>& out) {
  if (!o.activeSelf()) return;
  for (const auto& c : o.components())
    if (auto* cam = dynamic_cast<const Camera*>(c.get()); cam && cam->enabled())
      out.push_back({cam, static_cast<int>(out.size())});
  for (const auto& child : o.children()) collectCameras(*child, out);
}

}  // namespace

Uint8 byteOf(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

bool PixelFrame::axisAligned() const {
  return !flipY && std::fabs(angle) < 0.01f;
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

// Edges are rounded rather than sizes, so neighbours meet: the halves of a 101 pixel width become
// 0 to 51 and 51 to 101.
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
  // The smaller ratio lets the whole canvas fit. The floor keeps the scale above zero, since
  // drawing text divides by it.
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

PixelFrame frameOf(const CanvasLayout& layout, const Affine2& m) {
  PixelFrame f;
  f.toCanvas = m;
  const Vec2 c = layout.toPixels({m.tx, m.ty});
  f.cx = c.x;
  f.cy = c.y;
  const float ax = std::hypot(m.a, m.c);
  const float det = m.a * m.d - m.b * m.c;
  f.sx = layout.scale * ax;
  // det / ax is the scale along the local y axis, negative when mirrored. A mirror in x (a = -1, d
  // = 1) comes out as a half turn plus a vertical flip.
  f.sy = ax > 0 ? layout.scale * det / ax : 0;
  f.flipY = f.sy < 0;
  f.sy = std::fabs(f.sy);
  f.angle = -std::atan2(m.c, m.a) * 180 / kPi;
  return f;
}

SDL_FRect unrotated(const PixelFrame& f, LocalRect lr) {
  // SDL flips the picture within its rect, so an off-centre rect must itself be mirrored about the
  // object's centre.
  if (f.flipY) lr = {lr.u0, -lr.v1, lr.u1, -lr.v0};
  return {f.cx + lr.u0 * f.sx, f.cy - lr.v1 * f.sy, (lr.u1 - lr.u0) * f.sx, (lr.v1 - lr.v0) * f.sy};
}

Rect snapped(const SDL_FRect& d) {
  return {static_cast<int>(std::lround(d.x)), static_cast<int>(std::lround(d.y)),
          static_cast<int>(std::lround(d.x + d.w)), static_cast<int>(std::lround(d.y + d.h))};
}

Rect bounds(const CanvasLayout& layout, const PixelFrame& f, const LocalRect& lr) {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  // Rotation can make any corner the outermost one, so all four are transformed.
  for (Vec2 p : {Vec2{lr.u0, lr.v0}, Vec2{lr.u1, lr.v0}, Vec2{lr.u0, lr.v1}, Vec2{lr.u1, lr.v1}}) {
    const Vec2 q = layout.toPixels(f.toCanvas.apply(p));
    x0 = std::min(x0, q.x);
    y0 = std::min(y0, q.y);
    x1 = std::max(x1, q.x);
    y1 = std::max(y1, q.y);
  }
  return snapped({x0, y0, x1 - x0, y1 - y0});
}

}  // namespace engine::render
