// The screen of a run without a window (the driver, screenshots): the size the run
// simulates, and capture of the scene as the software renderer draws it at that size.
#pragma once

#include "engine/Screen.h"

namespace engine {

class Engine;
class Renderer;

class HeadlessScreen : public Screen {
 public:
  HeadlessScreen(Renderer& renderer, Engine& engine);
  // The scene as it stands, drawn at the screen's size, or a region of it; x and y count
  // from the bottom left as viewports do, and the region is clipped to the screen.
  std::optional<ImageData> capture(int x = 0, int y = 0, int w = -1, int h = -1) override;

 private:
  Renderer& renderer_;
  Engine& engine_;
};

}  // namespace engine
