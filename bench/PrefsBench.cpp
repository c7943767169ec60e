// Cost of one preference write and one read on the store on disk. The budget for a write
// is 0.2 ms: the game writes on every answer and coin change, on the main thread.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/Log.h"
#include "engine/SqlitePrefStore.h"

namespace {

// A store in a fresh folder of its own, removed at the end of the run.
struct BenchStore {
  BenchStore() {
    const char* where = std::getenv("VALOMIR_BENCH_DIR");
    dir = (where ? std::filesystem::path(where) : std::filesystem::temp_directory_path()) /
          ("valomir-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    log.setStderrLevel(engine::LogLevel::Warning);
    store = engine::SqlitePrefStore::open(dir / "prefs.sqlite", log);
  }
  ~BenchStore() {
    store.reset();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  engine::Log log;
  std::unique_ptr<engine::SqlitePrefStore> store;
};

void BM_SqlitePrefStoreSetInt(benchmark::State& state) {
  BenchStore bench;
  if (!bench.store) {
    state.SkipWithError("no store");
    return;
  }
  std::int32_t coins = 0;
  for (auto _ : state) bench.store->setInt("game_coins", ++coins);
  if (bench.store->getInt("game_coins") != coins) state.SkipWithError("write lost");
}
BENCHMARK(BM_SqlitePrefStoreSetInt)->Unit(benchmark::kMicrosecond);

void BM_SqlitePrefStoreGetInt(benchmark::State& state) {
  BenchStore bench;
  if (!bench.store) {
    state.SkipWithError("no store");
    return;
  }
  for (int i = 0; i < 100; ++i) bench.store->setInt("key" + std::to_string(i), i);
  const std::string key = "key42";
  for (auto _ : state) benchmark::DoNotOptimize(bench.store->getInt(key, -1));
}
BENCHMARK(BM_SqlitePrefStoreGetInt)->Unit(benchmark::kMicrosecond);

}  // namespace
