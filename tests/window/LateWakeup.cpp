/*
 * Stages the race in a fixed order: SDL opens and destroys a window, a second X connection sends
 * an event to its old id, and that connection closes only after SDL's video has shut down. The
 * process environment is changed, so it belongs in a child process.
 */
#include "tests/window/LateWakeup.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdlib>

#include "engine/DynamicLibrary.h"
#include "engine/X11Errors.h"

namespace windowtest {

int closeAWindowWithAWakeUpUnderway(const std::string& display) {
  setenv("DISPLAY", display.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  engine::DynamicLibrary xlib("libX11.so.6");
  decltype(&::XOpenDisplay) openDisplay = nullptr;
  decltype(&::XSendEvent) sendEvent = nullptr;
  decltype(&::XFlush) flush = nullptr;
  decltype(&::XCloseDisplay) closeDisplay = nullptr;
  if (!xlib.bind(openDisplay, "XOpenDisplay") || !xlib.bind(sendEvent, "XSendEvent") ||
      !xlib.bind(flush, "XFlush") || !xlib.bind(closeDisplay, "XCloseDisplay"))
    return 10;
  if (!engine::tolerateLateWakeups()) return 11;  // as the game's window does before video
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 12;
  SDL_Window* window = SDL_CreateWindow("late", 0, 0, 64, 64, 0);
  if (!window) return 13;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 14;
  // The id is a plain number and must be copied out before the window is destroyed; the server no
  // longer knows it afterwards.
  const ::Window gone = info.info.x11.window;
  SDL_DestroyWindow(window);
  Display* late = openDisplay(nullptr);
  if (!late) return 15;
  XEvent wake{};
  wake.xclient.type = ClientMessage;
  wake.xclient.format = 8;
  sendEvent(late, gone, False, NoEventMask, &wake);
  // XSendEvent only buffers the request; flushing sends it without reading the error that comes
  // back.
  flush(late);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);  // puts back the error handler it found at its start
  closeDisplay(late);                 // the server's BadWindow is read here
  return 0;
}

}  // namespace windowtest
