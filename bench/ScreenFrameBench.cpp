// The frame cost of every screen of the game with its real assets and components: one
// frame of update and a forced redraw with the software renderer, once the screen has
// settled (its opening animations over). The budget is 2 ms a frame on one core.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/SettledScreen.h"

namespace {

using benchsupport::SettledScreen;

void BM_ScreenFrame(benchmark::State& state, const char* scene) {
  SettledScreen s(scene);
  if (!s.ok) return state.SkipWithError("the scene did not load");
  s.renderer->draw(s.engine->scene());
  for (auto _ : state) {
    s.engine->frame(1.0 / 60);
    s.engine->requestRedraw();
    benchmark::DoNotOptimize(s.renderer->draw(s.engine->scene()));
  }
}

BENCHMARK_CAPTURE(BM_ScreenFrame, MainScene, "MainScene")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, GameSceneSelect, "GameSceneSelect")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, GameSceneGame1, "GameSceneGame1")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, FinishScene, "FinishScene")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, DailyScene, "DailyScene")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, StatsScene, "StatsScene")->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The floor of a full redraw: copying one 720 x 1280 RGBA picture.
void BM_MemcpyFloor(benchmark::State& state) {
  const std::size_t bytes = 720u * 1280u * 4u;
  std::vector<unsigned char> from(bytes, 0x5a), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Building the start screen from its scene file on a cold start: a fresh engine and fresh
// resources each time, so every template is parsed and every picture decoded anew.
void BM_StartScreenBuild(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto s = std::make_unique<SettledScreen>("");
    state.ResumeTiming();
    benchmark::DoNotOptimize(s->engine->loadSceneNow("MainScene"));
    state.PauseTiming();
    s.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartScreenBuild)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The same, then its first frame drawn at the window's default size with the software
// renderer (pictures scaled, texts laid out and every texture made for the first time).
void BM_StartScreenBuildAndFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto s = std::make_unique<SettledScreen>("");
    state.ResumeTiming();
    s->engine->loadSceneNow("MainScene");
    s->engine->frame(1.0 / 60);
    benchmark::DoNotOptimize(s->renderer->renderImage(s->engine->scene(), 450, 800));
    state.PauseTiming();
    s.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartScreenBuildAndFirstFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

namespace {

// A typical animated frame of the start screen, drawn whole (the old way) or in part: the
// focus ring moved to the next button by Tab, then the frame drawn at 720 x 1280. Once the
// ring has walked all buttons it starts over, so every frame moves it.
void BM_AnimatedFrameFocusRing(benchmark::State& state) {
  SettledScreen s("MainScene");
  if (!s.ok) return state.SkipWithError("the scene did not load");
  s.renderer->setPartialRedraw(state.range(0) != 0);
  s.renderer->draw(s.engine->scene());
  long long pixels = 0;
  for (auto _ : state) {
    s.engine->keyPressed({"Tab"});
    s.engine->frame(1.0 / 60);
    benchmark::DoNotOptimize(s.renderer->draw(s.engine->scene()));
    pixels += s.renderer->lastRedrawnPixels();
  }
  state.counters["redrawn_share"] =
      static_cast<double>(pixels) / static_cast<double>(state.iterations()) / (720.0 * 1280.0);
}
BENCHMARK(BM_AnimatedFrameFocusRing)
    ->ArgName("partial")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// The answer's reveal on the first game's screen: the question answered, then its next
// 60 frames (the real price and the points coming in), drawn whole or in part; then the
// screen is loaded again (not timed) and the next question answered.
void BM_AnimatedFrameReveal(benchmark::State& state) {
  SettledScreen s("GameSceneGame1");
  if (!s.ok) return state.SkipWithError("the scene did not load");
  s.renderer->setPartialRedraw(state.range(0) != 0);
  int frame = 0;
  long long pixels = 0;
  for (auto _ : state) {
    if (frame % 60 == 0) {
      state.PauseTiming();
      s.engine->loadSceneNow("GameSceneGame1");
      s.engine->advance(0.7);
      s.engine->keyPressed({"1"});
      s.engine->keyPressed({"Return"});
      s.engine->frame(1.0 / 60);
      s.renderer->draw(s.engine->scene());
      state.ResumeTiming();
    }
    ++frame;
    s.engine->frame(1.0 / 60);
    benchmark::DoNotOptimize(s.renderer->draw(s.engine->scene()));
    pixels += s.renderer->lastRedrawnPixels();
  }
  state.counters["redrawn_share"] =
      static_cast<double>(pixels) / static_cast<double>(state.iterations()) / (720.0 * 1280.0);
}
BENCHMARK(BM_AnimatedFrameReveal)
    ->ArgName("partial")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
