// The engine services an in-memory test world runs on: resources served from maps (with
// the game's own assets behind them where a world wants that), a memory preference store,
// a quiet log, the game clock, a virtual wall clock, a seeded generator, settings and
// application facts, all wired into one context. Fixtures, benchmarks and fuzz targets
// build their own worlds on it and add what is theirs.
//
// Index: TestServices (wiring, log queries); MemoryResources is engine/MemoryResources.h
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "engine/AppInfo.h"
#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/MemoryResources.h"
#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Settings.h"

namespace testsupport {

// In-memory resources live in the engine (fuzz targets and benchmarks use them too).
using engine::MemoryResources;
using engine::whiteSprite;

// The services, wired into `ctx` on construction; the world adds its resources (and
// whatever else it has) with use() and makes the context current with install().
class TestServices {
 public:
  // A moment for the wall clock to start at: 2023-11-14 22:13:20 UTC.
  static constexpr std::int64_t kStartMicros = 1'700'000'000'000'000;

  explicit TestServices(std::uint64_t seed = 7, std::int64_t startMicros = kStartMicros)
      : wall(startMicros, gameClock), random(seed) {
    log.setStderrLevel(engine::LogLevel::Error);
    ctx.log = &log;
    ctx.prefs = &prefs;
    ctx.settings = &settings;
    ctx.app = &app;
    ctx.gameClock = &gameClock;
    ctx.wallClock = &wall;
    ctx.random = &random;
  }
  TestServices(const TestServices&) = delete;
  TestServices& operator=(const TestServices&) = delete;
  // Leaves no context behind that points at services that are gone.
  ~TestServices() { engine::setContext(nullptr); }

  // Serves resources from `resources`.
  void use(engine::Resources& resources) { ctx.resources = &resources; }
  // Makes this world's context the current one.
  void install() { engine::setContext(&ctx); }

  // How many log lines so far contain `part`.
  int countLogged(const std::string& part) const {
    int n = 0;
    for (const auto& line : log.all()) n += line.find(part) != std::string::npos;
    return n;
  }
  // Whether any log line so far contains `part`.
  bool logged(const std::string& part) const { return countLogged(part) > 0; }

  engine::Log log;                // errors only on stderr; every line kept for the test
  engine::MemoryPrefStore prefs;  // preferences in memory
  engine::Settings settings;      // settings as the test sets them
  engine::AppInfo app;            // application facts as the test sets them
  engine::GameClock gameClock;    // game time, moved by the engine's frames
  engine::VirtualWallClock wall;  // the date, going on with game time
  engine::Random random;          // seeded, so every run draws the same
  engine::Context ctx;            // all of the above
};

}  // namespace testsupport
