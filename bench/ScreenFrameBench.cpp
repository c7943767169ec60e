// The frame cost of every screen of the game with its real assets and components: one
// frame of update and a forced redraw with the software renderer, once the screen has
// settled (its opening animations over). The budget is 2 ms a frame on one core.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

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
