// A small engine for tests, on the shared test services: an in-memory store, a quiet log, a
// game clock, a seeded generator and resources served from maps (scene files as JSON text).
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
#include "tests/support/TestServices.h"

namespace enginetest {

class EngineTest : public ::testing::Test, public testsupport::TestServices {
 protected:
  EngineTest() {
    use(resources);
    install();
    engine = std::make_unique<engine::Engine>(ctx);
  }
  ~EngineTest() override { engine.reset(); }

  // Registers a scene file and loads it at once; the test fails when it is refused.
  void load(const std::string& name, const std::string& json) {
    resources.scenes[name] = json;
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

  testsupport::MemoryResources resources;
  std::unique_ptr<engine::Engine> engine;
};

}  // namespace enginetest
