// A small engine for tests: a context with an in-memory store, a quiet log, a game clock,
// a seeded generator and resources served from maps (scene files as JSON text).
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"

namespace enginetest {

class MapResources : public engine::Resources {
 public:
  std::map<std::string, std::string> files;  // scene and template files by name
  std::map<std::string, engine::SpritePtr> sprites;
  std::map<std::string, engine::SoundPtr> sounds;

  std::optional<std::string> text(const std::string& name) override { return std::nullopt; }
  engine::SpritePtr sprite(const std::string& name) override {
    auto it = sprites.find(name);
    return it == sprites.end() ? nullptr : it->second;
  }
  engine::SoundPtr sound(const std::string& name) override {
    auto it = sounds.find(name);
    return it == sounds.end() ? nullptr : it->second;
  }
  std::optional<std::string> sceneFile(const std::string& name) override {
    auto it = files.find(name);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  std::filesystem::path fontFile(const std::string&) override { return {}; }

  // A 1x1 sprite registered under `name`.
  void addSprite(const std::string& name) {
    auto s = std::make_shared<engine::Sprite>();
    s->name = name;
    s->image.width = s->image.height = 1;
    s->image.rgba = {255, 255, 255, 255};
    sprites[name] = s;
  }
};

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    log.setStderrLevel(engine::LogLevel::Error);
    ctx.log = &log;
    ctx.prefs = &prefs;
    ctx.resources = &resources;
    ctx.gameClock = &clock;
    ctx.random = &random;
    engine::setContext(&ctx);
    engine = std::make_unique<engine::Engine>(ctx);
  }
  ~EngineTest() override {
    engine.reset();
    engine::setContext(nullptr);
  }

  // Registers a scene file and loads it at once; the test fails when it is refused.
  void load(const std::string& name, const std::string& json) {
    resources.files[name] = json;
    ASSERT_TRUE(engine->loadSceneNow(name)) << lines("ERROR").front();
  }
  engine::GameObject& obj(const std::string& path) {
    engine::GameObject* o = engine->scene() ? engine->scene()->find(path) : nullptr;
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  // Log lines of one level ("ERROR", "WARN") written so far; never empty-indexed.
  std::vector<std::string> lines(const std::string& level) const {
    std::vector<std::string> out;
    for (const auto& l : log.all())
      if (l.rfind(level + " ", 0) == 0) out.push_back(l);
    if (out.empty()) out.emplace_back();
    return out;
  }
  std::size_t count(const std::string& level) const {
    std::size_t n = 0;
    for (const auto& l : log.all()) n += l.rfind(level + " ", 0) == 0;
    return n;
  }

  engine::Log log;
  engine::MemoryPrefStore prefs;
  engine::GameClock clock;
  engine::Random random{7};
  MapResources resources;
  engine::Context ctx;
  std::unique_ptr<engine::Engine> engine;
};

}  // namespace enginetest
