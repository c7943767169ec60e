// Pixel geometry of drawing a canvas: integer pixel rects, an object's rect transform as
// seen in pixels, where a camera's viewport lands in a target, and how the 720 x 1280
// canvas is fitted into it. Used by the renderer only.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/Math.h"
#include "engine/Renderer.h"

namespace engine {

class Camera;
class GameObject;
class Scene;
struct Viewport;

namespace render {

constexpr float kPi = 3.14159265358979f;

// A colour channel of 0..1 as a byte.
Uint8 byteOf(float v);

// An object's rect transform as seen in pixels: centre, pixels per local unit along its own
// axes, the on-screen angle (clockwise, as SDL takes it) and whether it is mirrored.
struct PixelFrame {
  Affine2 toCanvas;  // local units -> canvas units
  float cx = 0, cy = 0;
  float sx = 1, sy = 1;
  float angle = 0;
  bool flipY = false;
  bool axisAligned() const;
};

// A rect in local units of an object, y up.
struct LocalRect {
  float u0, v0, u1, v1;
};

// Whole pixels, half-open.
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

// The enabled cameras of a scene's active objects, in tree order.
std::vector<CameraRef> camerasOf(const Scene* scene);
// The camera marked main, else the first, else null.
const Camera* mainOf(const std::vector<CameraRef>& cams);
// The pixel rect of a normalised viewport (from the bottom left) in a target.
Rect viewportRect(const Viewport& v, int width, int height);
// The canvas fitted uniformly, centred, into `r`.
CanvasLayout fitCanvas(const Rect& r);
// The pixels the whole canvas covers under a layout.
Rect canvasRect(const CanvasLayout& l);
// The transform `m` (local units -> canvas units) in pixels of `layout`.
PixelFrame frameOf(const CanvasLayout& layout, const Affine2& m);
// The on-screen rect of a local rect before rotation (SDL rotates it about the centre).
SDL_FRect unrotated(const PixelFrame& f, LocalRect lr);
// The whole pixels nearest to a rect.
Rect snapped(const SDL_FRect& d);
// Axis-aligned bounds in pixels of a local rect (clip rects of masks).
Rect bounds(const CanvasLayout& layout, const PixelFrame& f, const LocalRect& lr);

}  // namespace render
}  // namespace engine
