// The game in a desktop window: an SDL window shaped like a phone held upright, the loop
// that runs the engine's frames, and input (mouse and touch as one pointer, wheel, keys).
//
// The loop runs frames at 60 Hz while something moves: the last frame was drawn, a routine
// or an animation runs, or the pointer is held. Otherwise it blocks on events and wakes a
// few times a second only to let per-frame game logic (a running clock) see time pass; a
// screen that changes nothing is never redrawn. Before input that ends a wait, game time is
// brought up to the moment the input arrived.
#pragma once

#include <memory>
#include <string>

#include "engine/Math.h"

union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class Engine;
class Renderer;
class WindowScreen;
class Screen;

struct WindowOptions {
  // Initial size in points; 0 gives 450 x 800, shrunk to 90 % of the display's height.
  int width = 0;
  int height = 0;
  // Scene loaded once the window is up, so that the screen's real size is known to it.
  std::string startScene;
  // Draw with SDL's software renderer (light on memory, the same pixels as screenshots);
  // false lets SDL pick a graphics-card renderer. SDL_RENDER_DRIVER in the environment,
  // when set, chooses instead.
  bool software = true;
  // Let the window's pixels be finer than its points on a high-density display. A browser
  // build turns it off and sizes the window in the canvas's device pixels itself: SDL's
  // software framebuffer there is sized in points.
  bool allowHighDpi = true;
  // Redraw only what changed between frames (software drawing; see Renderer).
  bool partialRedraw = true;
};

// Counts of the loop's work (tests and measurements).
struct LoopStats {
  unsigned long long frames = 0;  // engine frames run
  unsigned long long draws = 0;   // frames drawn and presented
};

class Window {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60;
  // Longest wait of an idle screen, and the longest frame the engine is given.
  static constexpr double kIdleTickSeconds = 0.25;
  // Canvas units the content moves per wheel notch.
  static constexpr float kWheelStep = 80;

  Window(Engine& engine, Renderer& renderer);
  // Closes the window, gives the engine its former screen back and detaches the renderer.
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens the window (title: the product name; icon: the sprite "ic_launcher" when present,
  // set once the first frame is shown) and makes it the engine's screen. False, with a log line,
  // when there is no display.
  bool open(const WindowOptions& options = {});
  // Runs the loop until the game quits or the window is closed; the process exit code.
  int run();
  // One turn of a loop that the host drives instead (a browser calls it once per animation
  // frame and cannot block): every waiting event, then a frame when one is due. A screen
  // that moves nothing gets a frame only a few times a second and is not redrawn. False
  // once the game has ended.
  bool pump();
  // Delivers one SDL event to the engine (the loop calls this; tests push their own).
  void handleEvent(const SDL_Event& event);
  // A point of the window (points, top left) in canvas units.
  Vec2 toCanvas(float windowX, float windowY) const;
  // The key name the game knows for an SDL key (see KeyEvent), or empty for other keys.
  static std::string keyName(int keycode, int scancode);

  const LoopStats& stats() const { return stats_; }
  SDL_Window* sdlWindow() const { return window_; }

 private:
  void tick(double now);
  void setIcon();
  bool busy();
  double now() const;

  Engine& engine_;
  Renderer& renderer_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* target_ = nullptr;
  std::unique_ptr<WindowScreen> screen_;
  Screen* previousScreen_ = nullptr;
  bool previousHasWindow_ = false;
  bool videoStarted_ = false;
  bool closed_ = false;
  bool moving_ = true;
  bool forceDraw_ = true;
  bool pumping_ = false;   // pump() has started its loop
  long long finger_ = -1;  // the touch that acts as the pointer, -1 when none
  bool mouseDown_ = false;
  double last_ = 0;
  LoopStats stats_;
};

// Opens a window and plays in it until the game ends; 0 on a clean end, 1 when no window
// could be opened.
int runWindowed(Engine& engine, Renderer& renderer, const WindowOptions& options = {});

}  // namespace engine
