// A test context for the game's foundation classes: memory preferences, a quiet log,
// resources served from strings, a seeded random source and a wall clock the test sets.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "catalogue/ReadFromResources.h"
#include "engine/AppInfo.h"
#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "language/Idioma.h"
#include "services/PlayGames.h"
#include "shell/Logs.h"

namespace valomir::test {

// Resources from a map: texts by name, scene and template files under "scenes/<name>" or
// "templates/<name>".
class MemoryResources : public engine::Resources {
 public:
  std::map<std::string, std::string> texts;
  std::optional<std::string> text(const std::string& name) override {
    auto it = texts.find(name);
    if (it == texts.end()) return std::nullopt;
    return it->second;
  }
  engine::SpritePtr sprite(const std::string&) override { return nullptr; }
  engine::SoundPtr sound(const std::string&) override { return nullptr; }
  std::optional<std::string> sceneFile(const std::string& name) override {
    if (auto t = text("scenes/" + name)) return t;
    return text("templates/" + name);
  }
  std::filesystem::path fontFile(const std::string&) override { return {}; }
};

// A wall clock standing still at a moment the test chooses.
class FixedWallClock : public engine::WallClock {
 public:
  std::int64_t micros = 1'700'000'000'000'000;  // 2023-11-14 22:13:20 UTC
  std::int64_t utcMicros() const override { return micros; }
};

class GameBaseFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    log.setStderrLevel(engine::LogLevel::Error);
    ctx.log = &log;
    ctx.prefs = &prefs;
    ctx.resources = &resources;
    ctx.settings = &settings;
    ctx.app = &app;
    ctx.gameClock = &gameClock;
    ctx.wallClock = &wallClock;
    ctx.random = &random;
    // Saved games are files in the data folder: one folder of its own per test.
    app.dataDir = std::filesystem::temp_directory_path() /
                  ("valomir-game-" + std::to_string(::getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(app.dataDir);
    engine::setContext(&ctx);
    resetClassState();
  }
  void TearDown() override {
    resetClassState();
    engine::setContext(nullptr);
    std::filesystem::remove_all(app.dataDir);
  }
  static void resetClassState() {
    Idioma::clearTranslations();
    ReadFromResources::reset();
    Logs::isDebug = true;
    PlayGames::setProvider(nullptr);
    PlayGames::isSaveClound = false;
    PlayGames::mSaving = false;
  }
  // Whether any log line so far contains `part`.
  bool logHas(const std::string& part) const {
    for (const auto& line : log.all())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  // How many log lines so far contain `part`.
  int logCount(const std::string& part) const {
    int n = 0;
    for (const auto& line : log.all())
      if (line.find(part) != std::string::npos) ++n;
    return n;
  }

  engine::Log log;
  engine::MemoryPrefStore prefs;
  MemoryResources resources;
  engine::Settings settings;
  engine::AppInfo app;
  engine::GameClock gameClock;
  FixedWallClock wallClock;
  engine::Random random{1234};
  engine::Context ctx;
};

}  // namespace valomir::test
