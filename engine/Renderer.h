// Draws a scene with SDL's 2-D renderer: into a picture of any size with the software
// renderer (screenshots, tests, headless capture), or into a window's renderer.
//
// The 720 x 1280 canvas (origin at its centre, y up) is scaled uniformly to fit the
// viewport of each camera that draws it, with bars of the camera's clear colour where the
// shapes differ. Cameras draw in depth order; one that draws no canvas only clears its
// viewport. Then every active object in tree order: images (sprite or plain panel, colour x
// button tint x inherited alpha, fill amount, rounded corners), texts (SDL_ttf, wrapped and
// shrunk to fit their box), with rotation and scale inherited from the parents; an image
// with mask on clips its descendants to its rect (axis-aligned bounds).
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ImageData.h"
#include "engine/Math.h"

struct SDL_Renderer;

namespace engine {

class GameObject;
class Scene;
class Resources;
class Log;

// Whole pixels of a target, half-open, y down.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  // Whether `o` lies wholly inside, with `slack` pixels to spare on every side.
  bool contains(const PixelRect& o, int slack = 0) const {
    return o.x0 >= x0 - slack && o.y0 >= y0 - slack && o.x1 <= x1 + slack && o.y1 <= y1 + slack;
  }
};

// A text as the renderer laid it out in a drawn frame: its widget, what it says, the size it
// asked for and the size it was drawn at after wrapping and shrinking, and in pixels of the
// target its box, its glyphs and what clipping (the canvas, the camera, masks) lets show.
struct DrawnText {
  const GameObject* object = nullptr;  // valid while its scene lives
  std::string text;
  float canvasScale = 1;   // pixels per canvas unit of the canvas it is drawn on
  float raster = 1;        // pixels per canvas unit it was laid out at (its own scale too)
  int wantedPx = 0;        // font size asked for, in pixels
  int usedPx = 0;          // font size drawn, in pixels
  int lines = 0;           // lines laid out
  bool fits = true;        // every line inside the box (false: even half the size overflows)
  bool brokeWord = false;  // a word was broken between characters to fit
  PixelRect box;           // the widget's rect
  PixelRect glyphs;        // where the laid-out text is drawn
  PixelRect visible;       // what clipping lets show of the frame around it
};

// Where the canvas lands in a target: its centre in pixels and pixels per canvas unit.
struct CanvasLayout {
  float scale = 1;    // pixels per canvas unit
  float centreX = 0;  // pixel position of the canvas origin (x right, y down)
  float centreY = 0;
  // A point of the target in pixels, in canvas units.
  Vec2 toCanvas(float px, float py) const {
    return {(px - centreX) / scale, (centreY - py) / scale};
  }
  // A point of the canvas, in pixels of the target.
  Vec2 toPixels(Vec2 canvas) const {
    return {centreX + canvas.x * scale, centreY - canvas.y * scale};
  }
};

class Renderer {
 public:
  // Fonts come from `resources` ("DejaVuSans", "DejaVuSans-Bold"); problems go to `log`.
  Renderer(Resources& resources, Log& log);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws on a window's renderer from now on (not owned); null goes back to software.
  void attach(SDL_Renderer* target);
  // The renderer draw() uses: the attached one, else the software one (made on first use).
  SDL_Renderer* target();

  // Draws one frame of `scene` (null: only the clear colour) on the attached renderer at its
  // output size, without presenting it. False when there is no target.
  bool draw(const Scene* scene);
  // Draws `scene` with the software renderer into a picture of `width` x `height`.
  std::optional<ImageData> renderImage(const Scene* scene, int width, int height);
  // Pixels of what the current target holds (the last frame drawn, before it was
  // presented); a region from the top left, clipped to the target; -1 sizes take the rest.
  std::optional<ImageData> readPixels(int x = 0, int y = 0, int w = -1, int h = -1);

  // While `into` is set, every frame drawn replaces its contents with the texts it drew, in
  // drawing order (measuring whether the texts of a screen fit); null stops recording.
  void recordTexts(std::vector<DrawnText>* into);

  // Where the main camera puts the canvas in a target of that size (pointer mapping).
  static CanvasLayout layout(const Scene* scene, int width, int height);

  // Partial redraws (off until asked for): with the software renderer's pixels, a frame
  // redraws only the areas where something drawn came, went, moved or changed since the
  // last frame drawn on the same target; the rest of the target keeps the last frame.
  // A new scene, target, size or set of cameras, and a frame after invalidate(), are drawn
  // whole. The result is the same, pixel for pixel, as a whole redraw.
  void setPartialRedraw(bool on);
  // The next frame is drawn whole (the target's pixels were lost or replaced).
  void invalidate();
  // Pixels redrawn by the last frame, and frames drawn in part so far.
  long long lastRedrawnPixels() const;
  unsigned long long partialFrames() const;

  // Frames drawn so far.
  unsigned long long framesDrawn() const;
  // Entries held by the caches: rendered texts and picture textures (tests of eviction).
  std::size_t cachedTexts() const;
  std::size_t cachedTextures() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
