// A test context for the game's foundation classes, on the shared test services: memory
// preferences, a quiet log, resources served from strings, a seeded random source and a
// wall clock the test sets.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "catalogue/ReadFromResources.h"
#include "core/Idioma.h"
#include "core/Logs.h"
#include "engine/AppInfo.h"
#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "services/PlayGames.h"
#include "tests/support/TestServices.h"

namespace valomir::test {

// Resources from a map: texts by name, scene and template files as the texts
// "scenes/<name>" or "templates/<name>".
class MemoryResources : public testsupport::MemoryResources {
 public:
  std::optional<std::string> sceneFile(const std::string& name) override {
    if (auto t = text("scenes/" + name)) return t;
    return text("templates/" + name);
  }
};

// A wall clock standing still at a moment the test chooses.
class FixedWallClock : public engine::WallClock {
 public:
  std::int64_t micros = 1'700'000'000'000'000;  // 2023-11-14 22:13:20 UTC
  std::int64_t utcMicros() const override { return micros; }
};

class GameBaseFixture : public ::testing::Test, public testsupport::TestServices {
 protected:
  GameBaseFixture() : TestServices(1234) {}

  void SetUp() override {
    use(resources);
    ctx.wallClock = &wallClock;
    // Saved games are files in the data folder: one folder of its own per test.
    app.dataDir = std::filesystem::temp_directory_path() /
                  ("valomir-game-" + std::to_string(::getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(app.dataDir);
    install();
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
    Logs::isDebug() = true;
    PlayGames::setProvider(nullptr);
    PlayGames::isSaveClound() = false;
    PlayGames::mSaving() = false;
  }
  // Whether any log line so far contains `part`.
  bool logHas(const std::string& part) const { return logged(part); }
  // How many log lines so far contain `part`.
  int logCount(const std::string& part) const { return countLogged(part); }

  MemoryResources resources;
  FixedWallClock wallClock;
};

}  // namespace valomir::test
