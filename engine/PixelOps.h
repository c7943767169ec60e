// Pixel work of the software renderer, on plain memory: resampling pictures to the size
// they are shown at, and the fills that SDL's own software paths do slowly.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/ImageData.h"
#include "engine/RenderGeometry.h"

namespace engine::render {

// The picture at w x h: halved while it is at least twice too large (an average of every
// source pixel, no aliasing), then bilinear (SDL's stretch, on premultiplied colour so that
// transparent edges get no dark fringe); its colour multiplied by (cr, cg, cb) / 255.
// `opaque` tells whether every pixel came out opaque. Empty when SDL cannot stretch.
ImageData resample(const ImageData& img, int w, int h, Uint8 cr, Uint8 cg, Uint8 cb, bool& opaque);

// A picture ready to blend in software: premultiplied ARGB (alpha in the top byte, as the
// screen's 32-bit layout has it), with the bounds of its pixels that are not transparent so
// that transparent margins cost nothing.
struct Picture {
  int w = 0, h = 0;
  std::vector<std::uint32_t> px;
  Rect inked;           // pixels with alpha > 0, in picture coordinates
  bool opaque = false;  // every pixel opaque
};

// The picture of straight-alpha RGBA bytes.
Picture pictureOf(const ImageData& img);

// The picture of a surface in any format SDL converts from (empty when it cannot).
Picture pictureOf(const SDL_Surface& surface);

// Draws `p` with its top left at (x, y) into `area` (already clipped to the surface) of a
// 32-bit surface with red in the third byte, faded by `alpha`: source over, premultiplied.
void blendPicture(SDL_Surface* s, const Rect& area, const Picture& p, int x, int y, Uint8 alpha);

// Fills `area` (already clipped to the surface) of a 32-bit surface with red in the third
// byte with an opaque colour.
void opaqueFill(SDL_Surface* s, const Rect& area, Uint8 r, Uint8 g, Uint8 b);
// Blends a colour of alpha `a` over `area` of such a surface.
void blendFill(SDL_Surface* s, const Rect& area, Uint8 r, Uint8 g, Uint8 b, Uint8 a);

}  // namespace engine::render
