/*
 * Draws the whole scene first and then cuts the wanted region out of that picture, so a small
 * region costs a full render too.
 */
#include "engine/HeadlessScreen.h"

#include <algorithm>
#include <cstring>

#include "engine/Engine.h"
#include "engine/Renderer.h"

namespace engine {

HeadlessScreen::HeadlessScreen(Renderer& renderer, Engine& engine)
    : renderer_(renderer), engine_(engine) {}

std::optional<ImageData> HeadlessScreen::capture(int x, int y, int w, int h) {
  auto full = renderer_.renderImage(engine_.scene(), width(), height());
  if (!full) return std::nullopt;
  // A negative size, the default, reaches from x or y to the picture's far edge.
  if (w < 0) w = full->width - x;
  if (h < 0) h = full->height - y;
  // The region in rows from the top, clipped to the picture.
  const int x0 = std::max(0, x), x1 = std::min(full->width, x + w);
  // The region's upper edge, y + h, gives the first row: height 100, y 10 and h 30 give rows 60 to
  // 89.
  const int top = std::max(0, full->height - (y + h)),
            bottom = std::min(full->height, full->height - y);
  // A region that is empty or wholly outside ends here, so the sizes below are positive.
  if (x1 <= x0 || bottom <= top) return std::nullopt;
  if (x0 == 0 && top == 0 && x1 == full->width && bottom == full->height) return full;
  ImageData out;
  out.width = x1 - x0;
  out.height = bottom - top;
  out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  for (int row = 0; row < out.height; ++row)
    std::memcpy(&out.rgba[static_cast<std::size_t>(row) * out.width * 4],
                &full->rgba[(static_cast<std::size_t>(top + row) * full->width + x0) * 4],
                static_cast<std::size_t>(out.width) * 4);
  return out;
}

}  // namespace engine
