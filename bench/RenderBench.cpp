// Drawing cost on the software renderer at 720 x 1280: one frame of a screen of 60 widgets
// (30 pictures on panels, 30 texts), as a game screen has; steady (texts cached) and with
// every text changed (each frame renders its texts anew). Budget: under 2 ms a frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "bench/SettledScreen.h"
#include "engine/AppInfo.h"
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Os.h"
#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Settings.h"
#include "engine/Text.h"

namespace {

// Times the software renderer on two kinds of screen: a generated grid of pictures and labels, and
// a real question screen of the game. The grid's fixture fills the in-memory resources with
// sprites and scene text, loads them through an engine and then makes a renderer; the real screen
// comes ready from its shared base. Steady benchmarks keep one renderer for the whole run, while
// first-frame ones make a new renderer in each pass. Both fixtures install themselves as the
// global engine context, so only one may be alive at a time.
class BenchResources : public engine::Resources {
 public:
  std::map<std::string, std::string> files;
  std::map<std::string, engine::SpritePtr> sprites;
  std::optional<std::string> text(const std::string&) override { return std::nullopt; }
  engine::SpritePtr sprite(const std::string& name) override {
    auto it = sprites.find(name);
    return it == sprites.end() ? nullptr : it->second;
  }
  engine::SoundPtr sound(const std::string&) override { return nullptr; }
  std::optional<std::string> sceneFile(const std::string& name) override {
    auto it = files.find(name);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  // Unlike the other lookups this one leads to a real file: the name plus .ttf in the fonts folder
  // of the source assets. Whether the file exists is not checked here.
  std::filesystem::path fontFile(const std::string& name) override {
    return std::filesystem::path(VALOMIR_SOURCE_ASSETS_DIR) / "fonts" / (name + ".ttf");
  }
};

// A product-picture-sized sprite with a soft pattern and transparent corners.
engine::SpritePtr makeSprite(const std::string& name, int size) {
  auto s = std::make_shared<engine::Sprite>();
  s->name = name;
  s->image.width = s->image.height = size;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // With size 256 the margin is 32, so x and y must both lie below 32 or from 224 up: four 32
      // x 32 squares become transparent, which gives the renderer alpha to deal with.
      const bool corner =
          (x < size / 8 || x >= size - size / 8) && (y < size / 8 || y >= size - size / 8);
      // Pixels are appended row by row, four bytes each, so the buffer ends at size * size * 4
      // bytes, 262144 for 256. The red and green ramps stop just short of full: at x = 255, 255 *
      // 255 / 256 gives 254.
      s->image.rgba.insert(s->image.rgba.end(), {static_cast<std::uint8_t>(x * 255 / size),
                                                 static_cast<std::uint8_t>(y * 255 / size), 128,
                                                 static_cast<std::uint8_t>(corner ? 0 : 255)});
    }
  return s;
}

struct Screen60 {
  Screen60() {
    log.setStderrLevel(engine::LogLevel::Error);
    ctx.log = &log;
    ctx.prefs = &prefs;
    ctx.resources = &resources;
    ctx.gameClock = &clock;
    ctx.random = &random;
    ctx.screen = &screen;
    // The global context points into this object, so it is set before the engine and scene are
    // made and cleared again in the destructor.
    engine::setContext(&ctx);
    // The map keys pic0 to pic5 are what the scene text asks for, so these sprites must be in
    // place before the scene loads.
    for (int i = 0; i < 6; ++i) resources.sprites["pic" + std::to_string(i)] = makeSprite("p", 256);
    // A background, then 30 cells of a 5 x 6 grid, each a rounded panel with a picture and a
    // label below it: 60 widgets besides the background.
    std::string objects =
        R"({"name": "Main Camera", "components": [{"type": "Camera", "main": true}]},
           {"name": "Bg", "size": [720, 1280], "components": [{"type": "Image", "color": "#203040"}]})";
    for (int i = 0; i < 30; ++i) {
      const int col = i % 5, row = i / 5;
      // For i = 7, col is 2 and row is 1, so x = -288 + 288 = 0 and y = 500 - 200 = 300. Columns
      // run from -288 to 288 and rows from 500 down to -500.
      const float x = -288 + col * 144, y = 500 - row * 200;
      // Each entry can begin with a comma because the camera and the background already stand
      // before it in the list.
      objects += ",{\"name\": \"Pic" + std::to_string(i) + "\", \"position\": [" +
                 std::to_string(x) + "," + std::to_string(y) +
                 ",0], \"size\": [120, 120], \"components\": [{\"type\": \"Image\", \"sprite\": "
                 "\"pic" +
                 std::to_string(i % 6) + "\", \"preserveAspect\": true}]}";
      // The label sits 80 below its picture: half of 120 plus half of 40 is exactly 80, so the two
      // boxes touch without overlapping. Its name is looked up again by the benchmark that changes
      // the texts.
      objects += ",{\"name\": \"Label" + std::to_string(i) + "\", \"position\": [" +
                 std::to_string(x) + "," + std::to_string(y - 80) +
                 ",0], \"size\": [140, 40], \"components\": [{\"type\": \"Text\", \"text\": "
                 "\"Item " +
                 std::to_string(i) + " 12.99 \u20ac\", \"fontSize\": 20, \"color\": \"#FFFFFF\"}]}";
    }
    resources.files["Bench"] = "{\"objects\": [" + objects + "]}";
    engine = std::make_unique<engine::Engine>(ctx);
    ok = engine->loadSceneNow("Bench");
    renderer = std::make_unique<engine::Renderer>(resources, log);
  }
  // The renderer and engine go first, while the global context is still set; the log, resources
  // and other members they were given are destroyed only after this body.
  ~Screen60() {
    renderer.reset();
    engine.reset();
    engine::setContext(nullptr);
  }
  engine::Log log;
  engine::MemoryPrefStore prefs;
  engine::GameClock clock;
  engine::Random random{1};
  engine::Screen screen;
  BenchResources resources;
  engine::Context ctx;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::Renderer> renderer;
  // Stays false unless the scene loaded; the benchmarks check it before they touch the scene.
  bool ok = false;
};

void BM_DrawFrame60Widgets(benchmark::State& state) {
  Screen60 s;
  if (!s.ok) return state.SkipWithError("the bench scene did not load");
  // An untimed render at full size first, so that scaling the pictures and rendering the texts for
  // the first time is not counted.
  s.renderer->renderImage(s.engine->scene(), 720, 1280);
  for (auto _ : state) benchmark::DoNotOptimize(s.renderer->draw(s.engine->scene()));
}
BENCHMARK(BM_DrawFrame60Widgets)->Unit(benchmark::kMicrosecond);

void BM_DrawFrame60WidgetsNewTexts(benchmark::State& state) {
  Screen60 s;
  if (!s.ok) return state.SkipWithError("the bench scene did not load");
  std::vector<engine::Text*> texts;
  // The component pointers are collected once and stay usable because the scene is not loaded
  // again during the run.
  for (int i = 0; i < 30; ++i)
    texts.push_back(
        s.engine->scene()->find("Label" + std::to_string(i))->getComponent<engine::Text>());
  int n = 0;
  for (auto _ : state) {
    ++n;
    // The counter makes the text differ from that of the pass before, 1.99 then 2.99, so a cached
    // text from the last frame cannot serve. Setting the texts is part of the timed work.
    for (auto* t : texts) t->setText(std::to_string(n) + ".99 \u20ac");
    benchmark::DoNotOptimize(s.renderer->draw(s.engine->scene()));
  }
}
BENCHMARK(BM_DrawFrame60WidgetsNewTexts)->Unit(benchmark::kMicrosecond);

void BM_FrameUpdateAndDraw60Widgets(benchmark::State& state) {
  Screen60 s;
  if (!s.ok) return state.SkipWithError("the bench scene did not load");
  for (auto _ : state) {
    s.engine->frame(1.0 / 60);
    benchmark::DoNotOptimize(s.renderer->draw(s.engine->scene()));
  }
}
BENCHMARK(BM_FrameUpdateAndDraw60Widgets)->Unit(benchmark::kMicrosecond);

// The first frame of a screen: every picture resampled to its size and every text rendered
// (what start-up and a scene switch pay once), here with a full-screen background picture.
void BM_FirstFrame60Widgets(benchmark::State& state) {
  Screen60 s;
  if (!s.ok) return state.SkipWithError("the bench scene did not load");
  s.resources.sprites["bg"] = makeSprite("bg", 180);
  auto* bg = s.engine->scene()->find("Bg")->getComponent<engine::Image>();
  // The scene text gives the background only a colour, so the picture is put on after loading and
  // the other benchmarks keep the plain one.
  bg->setSprite(s.resources.sprites["bg"]);
  for (auto _ : state) {
    // A new renderer has nothing left over from the pass before; making and destroying it are
    // timed too.
    engine::Renderer fresh(s.resources, s.log);
    benchmark::DoNotOptimize(fresh.draw(s.engine->scene()));
  }
}
BENCHMARK(BM_FirstFrame60Widgets)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The real question screen of the game (assets, components and all), drawn once it has
// settled: what a frame costs while the player thinks about a price.
struct GameScreen : benchsupport::SettledScreen {
  GameScreen() : SettledScreen("GameSceneGame1") {}
};

void BM_GameScreenFrame(benchmark::State& state) {
  GameScreen g;
  if (!g.ok) return state.SkipWithError("GameSceneGame1 did not load");
  g.renderer->draw(g.engine->scene());
  for (auto _ : state) {
    g.engine->frame(1.0 / 60);
    // A settled screen may have nothing new to show, so a redraw is requested to make each pass
    // pay for drawing.
    g.engine->requestRedraw();
    benchmark::DoNotOptimize(g.renderer->draw(g.engine->scene()));
  }
}
BENCHMARK(BM_GameScreenFrame)->Unit(benchmark::kMicrosecond);

void BM_GameScreenFirstFrame(benchmark::State& state) {
  GameScreen g;
  if (!g.ok) return state.SkipWithError("GameSceneGame1 did not load");
  for (auto _ : state) {
    // Only the renderer is new: the screen is not updated between passes, so each one draws the
    // same settled state.
    engine::Renderer fresh(g.resources, g.log);
    benchmark::DoNotOptimize(fresh.draw(g.engine->scene()));
  }
}
BENCHMARK(BM_GameScreenFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
