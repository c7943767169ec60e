// Line breaking of one long word (a title with no blank) into a 600-pixel box at 28 px:
// the cost per character should stay flat as the word grows. Beside it, the floor: one
// measure of the same text with SDL_ttf, which any layout must pay at least once.
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/TextCache.h"

namespace {

TTF_Font* benchFont() {
  static TTF_Font* font = [] {
    TTF_Init();
    const auto file = std::filesystem::path(VALOMIR_SOURCE_ASSETS_DIR) / "fonts" / "DejaVuSans.ttf";
    return TTF_OpenFont(file.c_str(), 28);
  }();
  return font;
}

void BM_WrapOneLongWord(benchmark::State& state) {
  TTF_Font* font = benchFont();
  const std::string word(static_cast<std::size_t>(state.range(0)), 'm');
  for (auto _ : state) {
    auto lines = engine::TextCache::layoutLines(font, word, 600, nullptr);
    benchmark::DoNotOptimize(lines);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WrapOneLongWord)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_WrapFloorOneMeasure(benchmark::State& state) {
  TTF_Font* font = benchFont();
  const std::string word(static_cast<std::size_t>(state.range(0)), 'm');
  for (auto _ : state) {
    int w = 0, h = 0;
    TTF_SizeUTF8(font, word.c_str(), &w, &h);
    benchmark::DoNotOptimize(w);
  }
}
BENCHMARK(BM_WrapFloorOneMeasure)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
