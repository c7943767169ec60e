// A whole engine for one test: memory preferences, the repository's assets (plus scenes
// given as JSON text), a seeded random generator, a silent audio device, and the game's
// components registered. Made current on construction and cleared on destruction, with
// the game's class-wide state reset so that tests do not see each other's tables.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "app/GameSetup.h"
#include "catalogue/ReadFromResources.h"
#include "core/Idioma.h"
#include "engine/AppInfo.h"
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Os.h"
#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Settings.h"
#include "game/CanvasGame.h"
#include "game/CanvasGame2.h"
#include "game/Frases.h"

namespace valomir::testing {

// Counts the clips it is asked to play and plays none.
class SilentAudio : public engine::Audio {
 public:
  void play(const engine::SoundPtr& /*clip*/, float /*volume*/) override { ++plays_; }
};

// The repository's assets, with extra scene files served from memory.
class AssetsWithScenes : public engine::FileResources {
 public:
  AssetsWithScenes(engine::Log& log) : engine::FileResources(VALOMIR_SOURCE_ASSETS_DIR, log) {}
  std::optional<std::string> sceneFile(const std::string& name) override {
    auto it = scenes.find(name);
    if (it != scenes.end()) return it->second;
    return engine::FileResources::sceneFile(name);
  }
  // Text resources served from memory in place of the files; a name in `missingTexts`
  // reads as absent.
  std::optional<std::string> text(const std::string& name) override {
    if (missingTexts.count(name)) return std::nullopt;
    auto it = texts.find(name);
    if (it != texts.end()) return it->second;
    return engine::FileResources::text(name);
  }
  std::map<std::string, std::string> scenes;
  std::map<std::string, std::string> texts;
  std::set<std::string> missingTexts;
};

struct TestWorld {
  engine::Log log;
  engine::MemoryPrefStore prefs;
  AssetsWithScenes resources{log};
  engine::Settings settings;
  engine::AppInfo app;
  engine::GameClock gameClock;
  engine::VirtualWallClock wallClock{0, gameClock};
  engine::Random random{7};
  engine::Screen screen;
  SilentAudio audio;
  engine::DesktopOs os{log};
  engine::Context ctx;
  std::unique_ptr<engine::Engine> engine;

  TestWorld() {
    log.setStderrLevel(engine::LogLevel::Error);
    os.setLaunchEnabled(false);
    ctx.log = &log;
    ctx.prefs = &prefs;
    ctx.resources = &resources;
    ctx.settings = &settings;
    ctx.app = &app;
    ctx.gameClock = &gameClock;
    ctx.wallClock = &wallClock;
    ctx.random = &random;
    ctx.os = &os;
    ctx.audio = &audio;
    ctx.screen = &screen;
    engine::setContext(&ctx);
    resetClassWide();
    engine = std::make_unique<engine::Engine>(ctx);
    registerGameComponents(engine->registry());
  }
  ~TestWorld() {
    engine.reset();
    resetClassWide();
    engine::setContext(nullptr);
  }
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  static void resetClassWide() {
    Idioma::clearTranslations();
    Frases::idiomaGuardat().clear();
    ReadFromResources::reset();
    CanvasGame::score() = 0;
    CanvasGame::premis().fill("");
    CanvasGame::encerts().fill(false);
    CanvasGame2::lastGameWasGame2() = false;
  }

  // Loads a scene given as JSON text under `name`; false when the engine refuses it.
  bool loadJson(const std::string& name, const std::string& json) {
    resources.scenes[name] = json;
    return engine->loadSceneNow(name);
  }
  // The first live component of type T in the scene, or null.
  template <class T>
  T* find() {
    T* found = nullptr;
    engine->forEachComponent([&](engine::Component& c) {
      if (!found) found = dynamic_cast<T*>(&c);
    });
    return found;
  }
  // Whether any log line so far contains `part`.
  bool logged(const std::string& part) const {
    for (const std::string& line : log.all())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
};

}  // namespace valomir::testing
