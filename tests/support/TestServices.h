// The engine services an in-memory test world runs on: resources served from maps (with
// the game's own assets behind them where a world wants that), a memory preference store,
// a quiet log, the game clock, a virtual wall clock, a seeded generator, settings and
// application facts, all wired into one context. Fixtures, benchmarks and fuzz targets
// build their own worlds on it and add what is theirs.
//
// Index: whiteSprite · MemoryResources · TestServices (wiring, log queries)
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
#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Settings.h"

namespace testsupport {

// A 1x1 white picture carrying `name`.
inline engine::SpritePtr whiteSprite(const std::string& name) {
  auto s = std::make_shared<engine::Sprite>();
  s->name = name;
  s->image.width = s->image.height = 1;
  s->image.rgba = {255, 255, 255, 255};
  return s;
}

// Resources from memory: texts, scene and template files, pictures and sounds by name.
// What is not in the maps is missing, unless a switch below sends it elsewhere.
class MemoryResources : public engine::Resources {
 public:
  std::map<std::string, std::string> texts;          // text resources by name
  std::map<std::string, std::string> scenes;         // scene and template files by name
  std::map<std::string, engine::SpritePtr> sprites;  // pictures by name
  std::map<std::string, engine::SoundPtr> sounds;    // sounds by name
  // A scene file not in `scenes` is read from the game's assets/templates folder.
  bool templatesFromAssets = false;
  // A picture not in `sprites` exists anyway: a 1x1 white one carrying its name.
  bool anySprite = false;
  // Fonts are the game's own, from the assets/fonts folder.
  bool fontsFromAssets = false;

  std::optional<std::string> text(const std::string& name) override {
    auto it = texts.find(name);
    if (it == texts.end()) return std::nullopt;
    return it->second;
  }
  engine::SpritePtr sprite(const std::string& name) override {
    if (auto it = sprites.find(name); it != sprites.end()) return it->second;
    if (!anySprite) return nullptr;
    return sprites[name] = whiteSprite(name);
  }
  engine::SoundPtr sound(const std::string& name) override {
    auto it = sounds.find(name);
    return it == sounds.end() ? nullptr : it->second;
  }
  std::optional<std::string> sceneFile(const std::string& name) override {
    if (auto it = scenes.find(name); it != scenes.end()) return it->second;
    if (!templatesFromAssets) return std::nullopt;
    std::ifstream in(std::filesystem::path(VALOMIR_SOURCE_ASSETS_DIR) / "templates" /
                     (name + ".json"));
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  std::filesystem::path fontFile(const std::string& name) override {
    if (!fontsFromAssets) return {};
    auto file = std::filesystem::path(VALOMIR_SOURCE_ASSETS_DIR) / "fonts" / (name + ".ttf");
    return std::filesystem::exists(file) ? file : std::filesystem::path{};
  }

  // Registers a 1x1 white picture under `name`.
  void addSprite(const std::string& name) { sprites[name] = whiteSprite(name); }
};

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
