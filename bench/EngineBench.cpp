// Engine costs: building a 500-object scene (texts, images and buttons) from its JSON file,
// and one headless frame of that scene (the budget of a frame's update is 2 ms).
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneLoader.h"

namespace {

// Times the engine with nothing drawn, on one generated scene: loading it by name, building it
// from JSON already parsed, running a frame and sending a tap. bigScene writes the scene as text,
// the rig stores it under the name Big in the in-memory resources, and the engine reads it from
// there. Each benchmark makes its own rig, so no state carries over between them, and setup done
// before a timed loop is not measured.
class BenchResources : public engine::Resources {
 public:
  std::map<std::string, std::string> files;
  engine::SpritePtr card = std::make_shared<engine::Sprite>(engine::Sprite{"ui/card", {}});
  std::optional<std::string> text(const std::string&) override { return std::nullopt; }
  engine::SpritePtr sprite(const std::string& name) override {
    return name == "ui/card" ? card : nullptr;
  }
  engine::SoundPtr sound(const std::string&) override { return nullptr; }
  std::optional<std::string> sceneFile(const std::string& name) override {
    auto it = files.find(name);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  std::filesystem::path fontFile(const std::string&) override { return {}; }
};

// 125 rows under a layout, each a button with an image, two labels and a picture: 500 objects.
std::string bigScene() {
  std::string rows;
  for (int i = 0; i < 125; ++i) {
    std::string n = std::to_string(i);
    if (i) rows += ",";
    // For i = 7 the row is named Row7 and its button's target path is Canvas/List/Row7, the row
    // itself, so name and path must change together. Each row adds itself and three children, 125
    // * 4 = 500 objects; Canvas and List come on top.
    rows += R"({"name": "Row)" + n + R"(", "size": [600, 80], "components": [
        {"type": "Image", "color": "#EEEEEE"},
        {"type": "Button", "targetGraphic": "Canvas/List/Row)" +
            n + R"("}],
      "children": [
        {"name": "Label", "size": [400, 60], "components": [{"type": "Text", "text": "Row )" +
            n +
            R"(", "fontSize": 28, "color": "#202020"}]},
        {"name": "Picture", "position": [250, 0], "size": [60, 60],
         "components": [{"type": "Image", "sprite": "ui/card"}]},
        {"name": "Price", "position": [-250, 0], "size": [80, 60],
         "components": [{"type": "Text", "text": "12.99 €"}]}]})";
  }
  return R"({"objects": [{"name": "Canvas", "size": [720, 1280], "children": [
      {"name": "List", "size": [720, 1280], "components": [{"type": "LayoutGroup",
          "kind": "vertical", "spacing": [0, 4], "fitContent": true}],
       "children": [)" +
         rows + "]}]}]}";
}

struct Rig {
  engine::Log log;
  engine::MemoryPrefStore prefs;
  engine::GameClock clock;
  engine::Random random{1};
  BenchResources resources;
  engine::Context ctx;
  // Declared last, so it is destroyed first, while the services its context points to still exist.
  std::unique_ptr<engine::Engine> engine;
  // The context holds plain pointers to this rig's own members, so a rig must stay where it was
  // built. All are filled in before the engine is made.
  Rig() {
    log.setStderrLevel(engine::LogLevel::Error);
    ctx.log = &log;
    ctx.prefs = &prefs;
    ctx.gameClock = &clock;
    ctx.random = &random;
    ctx.resources = &resources;
    engine = std::make_unique<engine::Engine>(ctx);
    resources.files["Big"] = bigScene();
  }
};

void BM_LoadScene500(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) {
    bool ok = rig.engine->loadSceneNow("Big");
    if (!ok) state.SkipWithError("scene refused");
    benchmark::DoNotOptimize(ok);
  }
  std::size_t objects = 0;
  std::function<void(const engine::GameObject&)> countTree = [&](const engine::GameObject& o) {
    ++objects;
    for (const auto& c : o.children()) countTree(*c);
  };
  countTree(rig.engine->scene()->root());
  // The walk counts the root as well, so one is taken off.
  state.counters["objects"] = static_cast<double>(objects - 1);
}
BENCHMARK(BM_LoadScene500)->Unit(benchmark::kMillisecond);

void BM_BuildFromParsedJson500(benchmark::State& state) {
  Rig rig;
  // Parsed once ahead of the loop, so that only the building is timed.
  nlohmann::json doc = nlohmann::json::parse(rig.resources.files["Big"]);
  for (auto _ : state) {
    // A new holder each pass starts without children; freeing the built tree at the end of the
    // pass falls inside the timed loop.
    engine::GameObject holder("");
    engine::SceneLoader loader(rig.engine->registry(), rig.resources, &rig.log);
    auto error = loader.build("Big", doc, holder);
    if (error) state.SkipWithError(error->describe().c_str());
    benchmark::DoNotOptimize(holder.children().size());
  }
}
BENCHMARK(BM_BuildFromParsedJson500)->Unit(benchmark::kMillisecond);

void BM_HeadlessFrame500(benchmark::State& state) {
  Rig rig;
  rig.engine->loadSceneNow("Big");
  // One untimed frame first keeps the work of a scene's first frame out of the figure.
  rig.engine->frame(1.0 / 60);
  for (auto _ : state) {
    rig.engine->frame(1.0 / 60);
    // No renderer runs here, so the loop clears the redraw request itself.
    rig.engine->clearRedraw();
  }
}
BENCHMARK(BM_HeadlessFrame500)->Unit(benchmark::kMicrosecond);

void BM_PointerTap500(benchmark::State& state) {
  Rig rig;
  rig.engine->loadSceneNow("Big");
  rig.engine->frame(1.0 / 60);
  int clicks = 0;
  // Every button gets the same listener, so the count does not depend on which row lies under the
  // tapped point. The listeners refer to the local counter, so no tap may follow once this
  // function returns.
  for (auto* b : rig.engine->scene()->root().getComponentsInChildren<engine::Button>())
    b->addListener([&] { ++clicks; });
  for (auto _ : state) {
    rig.engine->pointerDown({0, 300});
    rig.engine->pointerUp({0, 300});
  }
  benchmark::DoNotOptimize(clicks);
}
BENCHMARK(BM_PointerTap500)->Unit(benchmark::kMicrosecond);

}  // namespace
