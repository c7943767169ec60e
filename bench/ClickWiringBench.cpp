// The cost of one click on a wired button. A button's click used to find its handler on
// every click: compare the type names of the target's components, then read the handler's
// whole fields() list to find the method by name, then call it. The wiring is now bound when
// the scene is built, so a click checks a handle and calls the bound method.
//   BM_ClickLookedUpByName  the former per-click path, written out here as it was
//   BM_ClickBoundAtLoad     Button::click() as it is now
// Both call the same handler on the same component, one with as many fields (54) as the
// question screen's controller, listed before the method as there.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Context.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/Text.h"

namespace {

class Controller : public engine::Component {
 public:
  const char* typeName() const override { return "Controller"; }
  void fields(engine::FieldBinder& f) override {
    static const char* const names[] = {"n00", "n01", "n02", "n03", "n04", "n05", "n06",
                                        "n07", "n08", "n09", "n10", "n11", "n12", "n13",
                                        "n14", "n15", "n16", "n17", "n18", "n19"};
    for (const char* n : names) f.field(n, number);
    for (const char* n : names) f.field(n, label);
    for (int i = 0; i < 13; ++i) f.method("other", [this](const std::string&) { ++others; });
    f.method("hit", [this](const std::string&) { ++hits; });
  }
  int number = 0;
  engine::Handle<engine::Text> label;
  long hits = 0;
  long others = 0;
};

// The wiring as a click used to read it: object, type name, method name, argument.
struct NamedWiring {
  engine::GameObject* target;
  std::string component;
  std::string method;
  std::string arg;
};

struct World {
  engine::Log log;
  engine::Context ctx;
  engine::GameObject canvas{"Canvas"};
  engine::GameObject buttonObject{"Button"};
  Controller* controller = nullptr;
  engine::Button* button = nullptr;
  World() {
    ctx.log = &log;
    engine::setContext(&ctx);
    canvas.add<engine::Image>();
    canvas.add<engine::Text>();
    controller = &canvas.add<Controller>();
    buttonObject.add<engine::Image>();
    button = &buttonObject.add<engine::Button>();
    button->addWiring(*controller, "hit", "");
  }
  ~World() { engine::setContext(nullptr); }
};

void BM_ClickLookedUpByName(benchmark::State& state) {
  World world;
  std::vector<NamedWiring> wiring{{&world.canvas, "Controller", "hit", ""}};
  for (auto _ : state) {
    std::vector<NamedWiring> copy = wiring;  // as before: a handler may rewire the button
    for (const NamedWiring& w : copy) {
      engine::Component* handler = nullptr;
      for (const auto& c : w.target->components())
        if (c->typeName() == w.component) handler = c.get();
      if (!handler || !engine::invokeMethod(*handler, w.method, w.arg)) state.SkipWithError("no");
    }
  }
  benchmark::DoNotOptimize(world.controller->hits);
}
BENCHMARK(BM_ClickLookedUpByName);

void BM_ClickBoundAtLoad(benchmark::State& state) {
  World world;
  for (auto _ : state) world.button->click();
  if (world.controller->hits != static_cast<long>(state.iterations())) state.SkipWithError("miss");
}
BENCHMARK(BM_ClickBoundAtLoad);

}  // namespace
