// valomir in the browser: the same game as the desktop executable, in the page's canvas.
//
// Start-up: the player's folder (/valomir) is the browser's IndexedDB file system, read in
// before anything opens the store; then the game starts with the shipped assets (packed
// into the page's data file at /assets) and the browser's language. The browser calls one
// turn of the window's loop per animation frame; after a turn in which the preference
// store committed a write, the folder is written back to IndexedDB, so a reload or a
// closed tab loses nothing once the write's frame has ended.
//
// The notice service's address comes from the page (notices.json beside it, read by
// bridge.js) and is written to the settings file before the game starts.
//
// The page reaches the game through two exported calls: valomirDrive(line), the headless
// driver's JSON-lines protocol one request at a time (bridge.js wraps it as
// Module.drive), and valomirWhere(name), where an object is on the canvas (Module.where).
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/AppContext.h"
#include "app/CommandLine.h"
#include "app/Driver.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Window.h"

namespace {

constexpr const char* kDataDir = "/valomir";
// The settings the page hands over (the notice service's address; web/bridge.js).
constexpr const char* kSettingsFile = "/config/settings.json";

struct WebGame {
  std::unique_ptr<valomir::AppContext> app;
  std::unique_ptr<engine::Renderer> renderer;
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<valomir::Driver> driver;
  std::uint64_t savedRevision = 0;
  std::string lastAnswer;
  bool firstFrameMarked = false;
};
WebGame* game = nullptr;

// Writes the folder back to IndexedDB; one write-back at a time, a later request queued.
// clang-format off (it would split JavaScript's tokens)
EM_JS(void, valomirSyncOut, (), {
  var state =
      Module.valomirSync || (Module.valomirSync = {running : false, again : false, done : 0});
  function run() {
    state.running = true;
    FS.syncfs(
        false, function(error) {
          state.running = false;
          if (error)
            console.error("valomir: saving to IndexedDB failed", error);
          else
            state.done++;
          if (state.again) {
            state.again = false;
            run();
          }
        });
  }
  if (state.running)
    state.again = true;
  else
    run();
});
// clang-format on

EM_JS(char*, valomirBrowserLanguage, (),
      { return stringToNewUTF8((navigator.language || "en").slice(0, 2).toLowerCase()); });

// The window in the canvas's device pixels: the page's style sheet sets the canvas's size
// in CSS pixels, the device pixel ratio turns them into pixels. Followed every turn, so a
// resized browser, a turned phone or a zoom shows sharp at once.
void followCanvasSize() {
  double cssW = 0, cssH = 0;
  if (emscripten_get_element_css_size("#canvas", &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS) return;
  const double ratio = std::max(emscripten_get_device_pixel_ratio(), 1.0);
  // Kept to the window's minimum size, as SDL keeps it (the page then shows it scaled).
  const int w = std::max(engine::Screen::kMinWidth, static_cast<int>(std::lround(cssW * ratio)));
  const int h = std::max(engine::Screen::kMinHeight, static_cast<int>(std::lround(cssH * ratio)));
  SDL_Window* window = game->window->sdlWindow();
  int currentW = 0, currentH = 0;
  SDL_GetWindowSize(window, &currentW, &currentH);
  if (currentW != w || currentH != h) SDL_SetWindowSize(window, w, h);
}

void turn() {
  followCanvasSize();
  if (!game->window->pump()) {
    // The game ended (Escape on the start screen): a page cannot close itself, so it says
    // so; the progress is already saved.
    emscripten_cancel_main_loop();
    valomirSyncOut();
    EM_ASM({
      var status = document.getElementById("status");
      if (status) {
        status.textContent = "Valomir has ended. Reload the page to play again.";
        status.style.display = "flex";
      }
    });
    return;
  }
  if (!game->firstFrameMarked && game->window->stats().draws > 0) {
    game->firstFrameMarked = true;
    EM_ASM({ Module.firstFrameMs = performance.now(); });
  }
  engine::PrefStore* prefs = game->app->ctx().prefs;
  if (prefs != nullptr && prefs->revision() != game->savedRevision) {
    game->savedRevision = prefs->revision();
    valomirSyncOut();
  }
}

}  // namespace

extern "C" {

// Called by the page once the IndexedDB folder has been read in.
EMSCRIPTEN_KEEPALIVE void valomirStart() {
  if (game != nullptr) return;
  std::vector<std::string> args = {"--data-dir", kDataDir,     "--assets",
                                   "/assets",    "--settings", kSettingsFile};
  if (char* lang = valomirBrowserLanguage(); lang != nullptr) {
    if (std::string(lang).size() == 2) args.insert(args.end(), {"--lang", lang});
    std::free(lang);
  }
  std::string error;
  auto options = valomir::CommandLine::parse(args, error);
  if (!options) {
    emscripten_log(EM_LOG_ERROR, "valomir: %s", error.c_str());
    return;
  }
  game = new WebGame();
  game->app = std::make_unique<valomir::AppContext>(*options);
  game->renderer =
      std::make_unique<engine::Renderer>(*game->app->ctx().resources, game->app->log());
  game->window = std::make_unique<engine::Window>(game->app->engine(), *game->renderer);
  engine::WindowOptions windowOptions;
  windowOptions.width = 450;  // the page's style sheet decides the real size
  windowOptions.height = 800;
  windowOptions.startScene = game->app->startScene();
  windowOptions.allowHighDpi = false;  // followCanvasSize() sizes it in device pixels
  if (!game->window->open(windowOptions)) {
    emscripten_log(EM_LOG_ERROR, "valomir: the canvas could not be opened");
    return;
  }
  game->driver = std::make_unique<valomir::Driver>(game->app->ctx());
  if (engine::PrefStore* prefs = game->app->ctx().prefs) game->savedRevision = prefs->revision();
  emscripten_set_main_loop(turn, 0, 0);
}

// One request of the driver's protocol (a JSON line); its answer, valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* valomirDrive(const char* line) {
  if (game == nullptr || !game->driver)
    return "{\"ok\":false,\"error\":\"the game has not started\"}";
  game->lastAnswer = game->driver->handleLine(line);
  turn();  // a request that wrote a value is saved like a tap that did
  return game->lastAnswer.c_str();
}

// Where the object named `name` has its centre on the canvas element, in the canvas's
// pixels ("x y"), or "" when the scene has no active object of that name. Tests tap there.
EMSCRIPTEN_KEEPALIVE const char* valomirWhere(const char* name) {
  if (game == nullptr || !game->window) return "";
  game->lastAnswer.clear();
  engine::Scene* scene = game->app->engine().scene();
  engine::GameObject* object = scene != nullptr ? scene->findByName(name) : nullptr;
  SDL_Renderer* target = SDL_GetRenderer(game->window->sdlWindow());
  int w = 0, h = 0;
  if (object == nullptr || !object->activeInHierarchy() || target == nullptr ||
      SDL_GetRendererOutputSize(target, &w, &h) != 0)
    return "";
  const engine::Affine2 m = object->worldMatrix();
  const engine::Vec2 p = engine::Renderer::layout(scene, w, h).toPixels({m.tx, m.ty});
  game->lastAnswer = std::to_string(p.x) + " " + std::to_string(p.y);
  return game->lastAnswer.c_str();
}

// Frames drawn and shown so far (an idle screen adds none).
EMSCRIPTEN_KEEPALIVE double valomirDraws() {
  return game != nullptr && game->window ? static_cast<double>(game->window->stats().draws) : -1;
}

// Runs `frames` frames of 1/60 s that each draw and show the whole scene, whether it changed
// or not; their mean length in milliseconds (the start screen's frame time in the figures).
EMSCRIPTEN_KEEPALIVE double valomirTimeFrames(int frames) {
  if (game == nullptr || !game->window || frames <= 0) return -1;
  engine::Engine& engine = game->app->engine();
  SDL_Renderer* target = SDL_GetRenderer(game->window->sdlWindow());
  const double start = emscripten_get_now();
  for (int i = 0; i < frames; ++i) {
    engine.frame(1.0 / 60);
    if (game->renderer->draw(engine.scene()) && target != nullptr) SDL_RenderPresent(target);
    engine.clearRedraw();
  }
  return (emscripten_get_now() - start) / frames;
}

}  // extern "C"

int main() {
  // The player's folder lives in IndexedDB; it is read in before the game opens its store.
  // The settings the page fetched meanwhile (none when it has none) are written beside it.
  EM_ASM(
      {
        FS.mkdir('/valomir');
        FS.mount(IDBFS, {}, '/valomir');
        var read = new Promise(function(done) {
          FS.syncfs(
              true, function(error) {
                if (error)
                  console.error("valomir: reading IndexedDB failed; this visit starts afresh",
                                error);
                done();
              });
        });
        Promise.all([ read, Module.valomirSiteSettings || Promise.resolve({}) ])
            .then(function(results) {
              var settings = results[1] || {};
              if (Object.keys(settings).length) {
                FS.mkdirTree('/config');
                FS.writeFile(UTF8ToString($0), JSON.stringify(settings));
              }
              _valomirStart();
            });
      },
      kSettingsFile);
  return 0;
}
