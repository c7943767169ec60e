#include "engine/Window.h"

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/Animation.h"
#include "engine/AppInfo.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/WindowScreen.h"
#ifndef __EMSCRIPTEN__  // a page has no X server
#include "engine/X11Errors.h"
#endif

namespace engine {

namespace {

constexpr int kDefaultWidth = 450;
constexpr int kDefaultHeight = 800;
// How long an otherwise idle window sleeps while saved values wait to be written again.
constexpr int kPendingRetryWaitMs = 500;

void logLine(Engine& engine, LogLevel level, const std::string& line) {
  if (Log* log = engine.ctx().log) log->write(level, line);
}

// CLOCK_MONOTONIC in nanoseconds: a launcher that notes the same clock before starting the
// game reads the exact start-to-first-frame time from the log line.
long long monotonicNanos() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The game's own start: taken while the program is initialised, after the loader has linked
// it and before main(). Not the process's start time, which is when the process was forked:
// a launcher that builds the game and then execs it would count the build too.
const long long kEntryNanos = monotonicNanos();

long long millisSinceEntry() {
  return (monotonicNanos() - kEntryNanos) / 1000000;
}

#ifdef __EMSCRIPTEN__
bool onX11() {
  return false;
}
bool mayUseX11() {
  return false;
}
void tolerateLateWakeups() {}  // a page has no X server
#else
bool onX11() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::string(driver) == "x11";
}
// Before SDL has chosen: an X display is named and no other driver is asked for.
bool mayUseX11() {
  const char* display = std::getenv("DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return display && *display && (!driver || !*driver || std::string(driver) == "x11");
}
#endif

}  // namespace

Window::Window(Engine& engine, Renderer& renderer) : engine_(engine), renderer_(renderer) {}

Window::~Window() {
  Context& ctx = engine_.ctx();
  if (screen_ && ctx.screen == screen_.get()) ctx.screen = previousScreen_;
  if (screen_ && ctx.app) ctx.app->hasWindow = previousHasWindow_;
  if (target_) {
    renderer_.attach(nullptr);
    SDL_DestroyRenderer(target_);
  }
  // The late wake-up's error is read when the video system closes its connections.
  if (window_ && onX11()) tolerateLateWakeups();
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

double Window::now() const {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

bool Window::open(const WindowOptions& options) {
  if (window_) return true;
  if (mayUseX11()) tolerateLateWakeups();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    logLine(engine_, LogLevel::Error, std::string("Window: no display: ") + SDL_GetError());
    return false;
  }
  videoStarted_ = true;

  int w = options.width > 0 ? options.width : kDefaultWidth;
  int h = options.height > 0 ? options.height : kDefaultHeight;
  SDL_Rect usable;
  if (options.width <= 0 && options.height <= 0 && SDL_GetDisplayUsableBounds(0, &usable) == 0 &&
      usable.h > 0 && h > usable.h * 0.9) {
    h = static_cast<int>(usable.h * 0.9);
    w = h * kDefaultWidth / kDefaultHeight;
  }
  Context& ctx = engine_.ctx();
  const std::string title = ctx.app ? ctx.app->productName : "Valomir";
  window_ = SDL_CreateWindow(
      title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
      SDL_WINDOW_RESIZABLE | (options.allowHighDpi ? SDL_WINDOW_ALLOW_HIGHDPI : 0));
  if (!window_) {
    logLine(engine_, LogLevel::Error, std::string("Window: cannot open: ") + SDL_GetError());
    return false;
  }
  SDL_SetWindowMinimumSize(window_, Screen::kMinWidth, Screen::kMinHeight);
  const char* chosen = SDL_getenv("SDL_RENDER_DRIVER");
  if (chosen && *chosen) {
    target_ = SDL_CreateRenderer(window_, -1, 0);
  } else if (!options.software) {
    target_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  }
  if (!target_) {
    // Otherwise SDL shows the software picture through a graphics-card texture, which loads
    // the GL stack (tens of megabytes) to copy a few hundred kilobytes per frame.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    target_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!target_) {
    logLine(engine_, LogLevel::Error,
            std::string("Window: no renderer for the window: ") + SDL_GetError());
    return false;
  }
  // After the renderer: a GL driver tried on the way may have set its own X error handler.
  if (onX11()) tolerateLateWakeups();
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(target_, &info) == 0)
    logLine(engine_, LogLevel::Info,
            std::string("Window: drawing with the ") + info.name + " renderer");

  renderer_.attach(target_);
  renderer_.setPartialRedraw(options.partialRedraw);
  screen_ = std::make_unique<WindowScreen>(target_, renderer_, engine_);
  previousScreen_ = ctx.screen;
  ctx.screen = screen_.get();
  if (ctx.app) {
    previousHasWindow_ = ctx.app->hasWindow;
    ctx.app->hasWindow = true;
  }
  if (!options.startScene.empty() && !engine_.loadSceneNow(options.startScene))
    logLine(engine_, LogLevel::Error, "Window: the scene " + options.startScene + " did not load");
  return true;
}

// The launcher's picture for the window, set once the first frame is up: the window
// manager shows it only beside a mapped window, and decoding it is no part of that frame.
void Window::setIcon() {
  Context& ctx = engine_.ctx();
  if (!window_ || !ctx.resources) return;
  if (SpritePtr icon = ctx.resources->sprite("ic_launcher"); icon && !icon->image.empty()) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(icon->image.rgba.data()), icon->width(), icon->height(), 32,
        icon->width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (s) {
      SDL_SetWindowIcon(window_, s);
      SDL_FreeSurface(s);
    }
  }
}

std::string Window::keyName(int keycode, int scancode) {
  if (scancode == SDL_SCANCODE_AC_BACK || keycode == SDLK_ESCAPE || keycode == SDLK_AC_BACK)
    return "Escape";
  if (keycode == SDLK_RETURN || keycode == SDLK_KP_ENTER || keycode == SDLK_RETURN2)
    return "Return";
  if (keycode == SDLK_BACKSPACE || keycode == SDLK_KP_BACKSPACE) return "Backspace";
  // The decimal point, whichever of the keys a layout uses for it (a comma in Spanish).
  if (keycode == SDLK_PERIOD || keycode == SDLK_KP_PERIOD || keycode == SDLK_KP_DECIMAL ||
      keycode == SDLK_COMMA || keycode == SDLK_KP_COMMA)
    return ".";
  if (keycode == SDLK_TAB || keycode == SDLK_KP_TAB) return "Tab";
  if (keycode == SDLK_MENU || keycode == SDLK_APPLICATION) return "Menu";
  if (keycode == SDLK_LEFT) return "Left";
  if (keycode == SDLK_RIGHT) return "Right";
  if (keycode == SDLK_UP) return "Up";
  if (keycode == SDLK_DOWN) return "Down";
  // Digits by the key's place on the top row, whatever the layout prints on it.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
    return std::string(1, static_cast<char>('1' + (scancode - SDL_SCANCODE_1)));
  if (scancode == SDL_SCANCODE_0) return "0";
  if (keycode >= SDLK_KP_1 && keycode <= SDLK_KP_9)
    return std::string(1, static_cast<char>('1' + (keycode - SDLK_KP_1)));
  if (keycode == SDLK_KP_0) return "0";
  if (keycode >= SDLK_0 && keycode <= SDLK_9) return std::string(1, static_cast<char>(keycode));
  if (keycode >= SDLK_a && keycode <= SDLK_z)
    return std::string(1, static_cast<char>('A' + (keycode - SDLK_a)));
  return {};
}

Vec2 Window::toCanvas(float windowX, float windowY) const {
  int ww = 1, wh = 1, pw = 1, ph = 1;
  if (window_) SDL_GetWindowSize(window_, &ww, &wh);
  if (target_) SDL_GetRendererOutputSize(target_, &pw, &ph);
  // Points and pixels differ on a high-density display.
  const float px = windowX * pw / std::max(ww, 1), py = windowY * ph / std::max(wh, 1);
  return Renderer::layout(engine_.scene(), pw, ph).toCanvas(px, py);
}

void Window::handleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      closed_ = true;
      engine_.quit();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        closed_ = true;
        engine_.quit();
      } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                 e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 e.window.event == SDL_WINDOWEVENT_RESTORED) {
        // A window manager keeps to the minimum size; without one (or with one that lets
        // it go), the window is put back to it. The next frame fits the picture anew.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && window_) {
          int w = 0, h = 0;
          SDL_GetWindowSize(window_, &w, &h);
          if (w < Screen::kMinWidth || h < Screen::kMinHeight)
            SDL_SetWindowSize(window_, std::max(w, Screen::kMinWidth),
                              std::max(h, Screen::kMinHeight));
        }
        forceDraw_ = true;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Touches arrive as finger events too; their mouse copies would press twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      mouseDown_ = true;
      engine_.pointerDown(toCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (!mouseDown_) break;
      mouseDown_ = false;
      engine_.pointerUp(toCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      engine_.pointerMove(toCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      float notches = e.wheel.preciseY;
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      int mx = 0, my = 0;
      SDL_GetMouseState(&mx, &my);
      // Rolling towards oneself reads further down: the content moves up.
      if (notches != 0)
        engine_.scroll(toCanvas(static_cast<float>(mx), static_cast<float>(my)),
                       -notches * kWheelStep);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.type == SDL_FINGERDOWN && finger_ < 0)
        finger_ = static_cast<long long>(e.tfinger.fingerId);
      if (static_cast<long long>(e.tfinger.fingerId) != finger_) break;
      int ww = 1, wh = 1;
      if (window_) SDL_GetWindowSize(window_, &ww, &wh);
      const Vec2 p = toCanvas(e.tfinger.x * ww, e.tfinger.y * wh);
      if (e.type == SDL_FINGERDOWN) {
        engine_.pointerDown(p);
      } else if (e.type == SDL_FINGERMOTION) {
        engine_.pointerMove(p);
      } else {
        finger_ = -1;
        engine_.pointerUp(p);
      }
      break;
    }
    case SDL_KEYDOWN: {
      std::string name = keyName(e.key.keysym.sym, e.key.keysym.scancode);
      if (name.empty()) break;
      if (name == "Tab" && (e.key.keysym.mod & KMOD_SHIFT)) name = "Shift+Tab";
      // Holding a key repeats only what makes sense to repeat.
      if (e.key.repeat && name != "Backspace" && name != "Left" && name != "Right" &&
          name != "Up" && name != "Down" && name != "Tab" && name != "Shift+Tab")
        break;
      engine_.keyPressed(KeyEvent{name});
      break;
    }
    default:
      break;
  }
}

bool Window::busy() {
  bool any = false;
  engine_.forEachComponent([&](Component& c) {
    if (any || !c.isActiveAndEnabled()) return;
    if (c.routineCount() > 0) {
      any = true;
      return;
    }
    const auto* a = dynamic_cast<const Animation*>(&c);
    any = a && a->isPlaying();
  });
  return any;
}

void Window::tick(double t) {
  const double dt = std::clamp(t - last_, 0.0, kIdleTickSeconds);
  last_ = t;
  engine_.frame(dt);
  ++stats_.frames;
  bool drew = false;
  if (forceDraw_ || engine_.needsRedraw()) {
    // Shown anew, resized or uncovered: the window's pixels are not the last frame's.
    if (forceDraw_) renderer_.invalidate();
    if (renderer_.draw(engine_.scene())) {
      SDL_RenderPresent(target_);
      if (++stats_.draws == 1) {
        logLine(engine_, LogLevel::Info,
                "Window: first frame shown " + std::to_string(millisSinceEntry()) +
                    " ms after the game's entry (at monotonic " + std::to_string(monotonicNanos()) +
                    " ns)");
        setIcon();
      }
      drew = true;
    }
    engine_.clearRedraw();
    forceDraw_ = false;
  }
  // Taken every frame: a request left from a drawn frame would keep a later one awake.
  const bool asked = engine_.takeKeepAwake();
  moving_ = drew || asked || engine_.pointerHeldSeconds() > 0 || busy();
}

int Window::run() {
  if (!window_ && !open()) return 1;
  // The first frame is due at once, as if one frame had already passed.
  last_ = now() - kFrameSeconds;
  moving_ = true;
  forceDraw_ = true;
  while (!closed_ && !engine_.quitRequested()) {
    SDL_Event e;
    bool got = false;
    if (moving_) {
      const double wait = last_ + kFrameSeconds - now();
      got = wait > 0.001 ? SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(wait * 1000)))
                         : SDL_PollEvent(&e);
    } else if (PrefStore* prefs = engine_.ctx().prefs; prefs && prefs->pendingCount() > 0) {
      // Saved values wait for a retry, which the frames drive: wake for it now and then.
      got = SDL_WaitEventTimeout(&e, kPendingRetryWaitMs);
    } else {
      // Nothing moves, counts down or waits: asleep until the next input.
      got = SDL_WaitEvent(&e);
    }
    if (got) {
      // Game time reaches the moment of the input before the input lands (a running answer
      // clock must count the seconds the player spent before pressing).
      if (now() - last_ > kFrameSeconds) tick(now());
      handleEvent(e);
      while (SDL_PollEvent(&e)) handleEvent(e);
      moving_ = true;
      if (closed_ || engine_.quitRequested()) break;
    }
    if (!moving_ || now() >= last_ + kFrameSeconds) tick(now());
  }
  return 0;
}

bool Window::pump() {
  if (!pumping_) {
    pumping_ = true;
    last_ = now() - kFrameSeconds;
    moving_ = true;
    forceDraw_ = true;
  }
  SDL_Event e;
  bool got = false;
  while (SDL_PollEvent(&e)) {
    // As in run(): game time reaches the moment of the input before the input lands.
    if (!got && now() - last_ > kFrameSeconds) tick(now());
    got = true;
    handleEvent(e);
    if (closed_ || engine_.quitRequested()) return false;
  }
  if (got) moving_ = true;
  const double due = moving_ ? kFrameSeconds : kIdleTickSeconds;
  // A browser's animation frames come every 1/60 s, give or take a millisecond.
  if (now() >= last_ + due - 0.002) tick(now());
  return !closed_ && !engine_.quitRequested();
}

int runWindowed(Engine& engine, Renderer& renderer, const WindowOptions& options) {
  Window window(engine, renderer);
  if (!window.open(options)) return 1;
  return window.run();
}

}  // namespace engine
