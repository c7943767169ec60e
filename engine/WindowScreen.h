// The screen of a window: its drawable size in pixels, the screen saver switch, and capture
// of what the window shows (the scene drawn again on the window's renderer and read back).
#pragma once

#include "engine/Screen.h"

struct SDL_Renderer;

namespace engine {

class Engine;
class Renderer;

class WindowScreen : public Screen {
 public:
  // `target` is the window's renderer, which `renderer` draws on; neither is owned.
  WindowScreen(SDL_Renderer* target, Renderer& renderer, Engine& engine);
  // The renderer's output size (pixels, which a high-density display makes larger than points).
  int width() const override;
  int height() const override;
  // Keeps the display lit (SDL_DisableScreenSaver) or gives it back to the system.
  void setKeepAwake(bool on) override;
  // The picture on screen, or a region of it; x and y count from the bottom left as
  // viewports do, and the region is clipped to the screen.
  std::optional<ImageData> capture(int x = 0, int y = 0, int w = -1, int h = -1) override;

 private:
  SDL_Renderer* target_;
  Renderer& renderer_;
  Engine& engine_;
};

}  // namespace engine
