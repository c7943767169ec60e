// valomir: the game's executable. Reads the command line, then prints what was asked
// (--help, --version, --paths), writes a screenshot (--screenshot), runs the game headless
// under the JSON-lines driver (--headless), or plays it in a window.
#include <SDL.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "app/AppContext.h"
#include "app/CommandLine.h"
#include "app/Driver.h"
#include "app/QuitSignals.h"
#include "engine/AppInfo.h"
#include "engine/Engine.h"
#include "engine/HeadlessScreen.h"
#include "engine/Renderer.h"
#include "engine/Screenshot.h"
#include "engine/Window.h"

namespace {

int printPaths(const valomir::CommandLine& options) {
  using valomir::AppContext;
  std::cout << "data folder: " << AppContext::dataDirFor(options).string() << '\n'
            << "settings file: " << AppContext::settingsFileFor(options).string() << '\n'
            << "log file: " << AppContext::logFileFor(options).string() << '\n'
            << "assets folder: " << AppContext::assetsDirFor(options).string() << '\n';
  return 0;
}

// A run without a window makes no sound: the dummy device keeps the sound card (and the
// complaints of its library when there is none) out of replays and tests. SDL_AUDIODRIVER
// in the environment still decides.
void silenceHeadlessSound() {
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_DEFAULT);
}

// Drawing without a display: the software renderer behind the context's screen, so that
// captures by the game see the scene. The plain screen is put back before the scene goes.
class HeadlessDrawing {
 public:
  explicit HeadlessDrawing(valomir::AppContext& app)
      : app_(app), renderer_(*app.ctx().resources, app.log()), screen_(renderer_, app.engine()) {
    screen_.setSize(app.screen().width(), app.screen().height());
    app.ctx().screen = &screen_;
  }
  ~HeadlessDrawing() { app_.ctx().screen = &app_.screen(); }
  // Writes the scene as drawn now; empty on success, else why not.
  std::string screenshot(const std::filesystem::path& file) {
    std::string error;
    if (!engine::writeScreenshot(renderer_, app_.engine().scene(), file, error, screen_.width(),
                                 screen_.height()))
      return error;
    return {};
  }

 private:
  valomir::AppContext& app_;
  engine::Renderer renderer_;
  engine::HeadlessScreen screen_;
};

// The game without a window: the driver reads requests on stdin until quit or the end of
// input. stdout carries nothing but its answers.
int runHeadless(const valomir::CommandLine& options) {
  silenceHeadlessSound();
  valomir::AppContext app(options);
  HeadlessDrawing drawing(app);
  app.loadStartScene();
  valomir::Driver driver(app.ctx());
  valomir::installQuitSignals(valomir::QuitTarget::Headless);
  driver.setScreenshotHandler(
      [&](const std::filesystem::path& file) { return drawing.screenshot(file); });
  return driver.run(std::cin, std::cout);
}

// The start scene after one second of game time, drawn without a display into a PNG file.
int runScreenshot(valomir::CommandLine options) {
  options.headless = true;
  silenceHeadlessSound();
  valomir::AppContext app(options);
  HeadlessDrawing drawing(app);
  if (!app.loadStartScene()) {
    std::cerr << "valomir: the scene " << app.startScene() << " did not load (see the log)\n";
    return 1;
  }
  app.engine().advance(1.0);
  const std::string error = drawing.screenshot(*options.screenshotFile);
  if (!error.empty()) {
    std::cerr << "valomir: no screenshot: " << error << '\n';
    return 1;
  }
  return 0;
}

// Whether a window would be seen. Without a display SDL falls back to drawing off-screen,
// and the game would play on unseen until killed. A driver the player names in
// SDL_VIDEODRIVER is taken at its word.
bool hasDisplay() {
  const char* named = std::getenv("SDL_VIDEODRIVER");
  if (named != nullptr && *named != '\0') return true;
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return true;
  }
  // A console with a direct-rendering device still shows a window. Only that driver is
  // tried: probing the others without a session makes their libraries print complaints
  // ahead of the game's own message.
  if (SDL_VideoInit("kmsdrm") != 0) return false;
  SDL_VideoQuit();
  return true;
}

// The game in a window until it quits or the window is closed.
int runWindowed(const valomir::CommandLine& options) {
  if (!hasDisplay()) {
    std::cerr << "valomir: there is no display to show the game on (DISPLAY and WAYLAND_DISPLAY "
                 "are not set).\n"
                 "Start it from a desktop session, or play it without a window:\n"
                 "  valomir --headless --drive      JSON requests on stdin, answers on stdout\n"
                 "  valomir --screenshot FILE       draws the start screen into a PNG file\n"
                 "(valomir --help lists every option)\n";
    return 1;
  }
  // Before SDL starts: it then leaves these signals to us, and SIGHUP quits too.
  valomir::installQuitSignals(valomir::QuitTarget::Window);
  valomir::AppContext app(options);
  engine::Renderer renderer(*app.ctx().resources, app.log());
  engine::Window window(app.engine(), renderer);
  engine::WindowOptions windowOptions;
  windowOptions.startScene = app.startScene();
  if (!window.open(windowOptions)) {
    std::cerr << "valomir: no window can be opened here. Play it headless:\n"
                 "  valomir --headless --drive    JSON requests on stdin, answers on stdout\n";
    return 1;
  }
  if (!app.engine().scene()) {
    std::cerr << "valomir: the scene " << app.startScene() << " did not load (see the log)\n";
    return 1;
  }
  return window.run();
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = valomir::CommandLine::parse(argc, argv, error);
  if (!options) {
    std::cerr << "valomir: " << error << "\n(valomir --help lists the options)\n";
    return 2;
  }
  if (options->help) {
    std::cout << valomir::CommandLine::usage();
    return 0;
  }
  if (options->version) {
    std::cout << valomir::CommandLine::versionText(engine::AppInfo().version);
    return 0;
  }
  if (options->paths) return printPaths(*options);

  if (options->screenshotFile) return runScreenshot(*options);
  if (!options->headless) return runWindowed(*options);
  return runHeadless(*options);
}
