// A screen of the game with its real assets and components, loaded by name and left to
// settle for two seconds: the fixture of the benchmarks that time real screens.
#pragma once

#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "engine/AppInfo.h"
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Os.h"
#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Settings.h"

namespace benchsupport {

class MuteAudio : public engine::Audio {
 public:
  void play(const engine::SoundPtr&, float) override {}
};

// One screen of the game, loaded by name and left to settle for two seconds.
struct SettledScreen {
  explicit SettledScreen(const std::string& scene) {
    log.setStderrLevel(engine::LogLevel::Error);
    ctx.log = &log;
    ctx.prefs = &prefs;
    ctx.resources = &resources;
    ctx.settings = &settings;
    ctx.app = &app;
    ctx.gameClock = &clock;
    ctx.wallClock = &wall;
    ctx.random = &random;
    ctx.http = &http;
    ctx.os = &os;
    ctx.audio = &audio;
    ctx.screen = &screen;
    engine::setContext(&ctx);
    // A player who has been here before: no first-run dialogs over the screen.
    prefs.setInt("firts_time_open_app", 0);
    prefs.setInt("game_mode", 1);
    prefs.setInt("category", 2);
    engine = std::make_unique<engine::Engine>(ctx);
    valomir::registerGameComponents(engine->registry());
    ok = !scene.empty() && engine->loadSceneNow(scene);
    if (ok) engine->advance(2.0);
    renderer = std::make_unique<engine::Renderer>(resources, log);
  }
  ~SettledScreen() {
    renderer.reset();
    engine.reset();
    engine::setContext(nullptr);
  }
  engine::Log log;
  engine::MemoryPrefStore prefs;
  engine::FileResources resources{VALOMIR_SOURCE_ASSETS_DIR, log};
  engine::Settings settings;
  engine::AppInfo app;
  engine::GameClock clock;
  engine::VirtualWallClock wall{1'700'000'000'000'000, clock};
  engine::Random random{7};
  engine::CurlHttp http;
  engine::DesktopOs os{log};
  MuteAudio audio;
  engine::Screen screen;
  engine::Context ctx;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::Renderer> renderer;
  bool ok = false;
};

}  // namespace benchsupport
