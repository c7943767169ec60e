#include "engine/WindowScreen.h"

#include <SDL.h>

#include "engine/Engine.h"
#include "engine/Renderer.h"

namespace engine {

WindowScreen::WindowScreen(SDL_Renderer* target, Renderer& renderer, Engine& engine)
    : target_(target), renderer_(renderer), engine_(engine) {}

int WindowScreen::width() const {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(target_, &w, &h) != 0) return width_;
  return w;
}

int WindowScreen::height() const {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(target_, &w, &h) != 0) return height_;
  return h;
}

void WindowScreen::setKeepAwake(bool on) {
  Screen::setKeepAwake(on);
  if (on)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

std::optional<ImageData> WindowScreen::capture(int x, int y, int w, int h) {
  // After a present the back buffer holds nothing reliable, so the current scene is drawn
  // again (not presented) and read back: the same picture the window shows.
  if (!renderer_.draw(engine_.scene())) return std::nullopt;
  const int sh = height();
  if (w < 0) w = width() - x;
  if (h < 0) h = sh - y;
  return renderer_.readPixels(x, sh - y - h, w, h);
}

}  // namespace engine
