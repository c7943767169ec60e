// The draw of one product: from the shipped lists (offline), and from the live product
// service (a whole signed search and its answer read), the latter only when
// VALOMIR_BENCH_LIVE_SETTINGS names a settings file, as bench/report.sh does with the local
// stand-in of the service.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <string>

#include "catalogue/AmazonWebService.h"
#include "catalogue/ReadFromResources.h"
#include "core/GamePref.h"
#include "engine/AppInfo.h"
#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Settings.h"

namespace {

// Installs itself as the global engine context for as long as it lives. Member order matters: log
// precedes resources and clock precedes wall, which take them when built, and ctx, which points at
// the others, is destroyed first.
struct DrawContext {
  explicit DrawContext(const std::string& settingsFile = "") {
    log.setStderrLevel(engine::LogLevel::Error);
    if (!settingsFile.empty()) settings = engine::Settings::load(settingsFile, log);
    ctx.log = &log;
    ctx.prefs = &prefs;
    ctx.resources = &resources;
    ctx.settings = &settings;
    ctx.app = &app;
    ctx.gameClock = &clock;
    ctx.wallClock = &wall;
    ctx.random = &random;
    ctx.http = &http;
    engine::setContext(&ctx);
    prefs.setString("IDIOMA", "en");
    prefs.setInt("category", 0);
  }
  ~DrawContext() { engine::setContext(nullptr); }
  engine::Log log;
  engine::MemoryPrefStore prefs;
  engine::FileResources resources{VALOMIR_SOURCE_ASSETS_DIR, log};
  engine::Settings settings;
  engine::AppInfo app;
  engine::GameClock clock;
  engine::VirtualWallClock wall{1'700'000'000'000'000, clock};
  // The fixed seed starts each run from the same random sequence, which keeps timings comparable.
  engine::Random random{7};
  engine::CurlHttp http;
  engine::Context ctx;
};

void BM_OfflineDraw(benchmark::State& state) {
  DrawContext d;
  valomir::ReadFromResources::reset();
  const std::array<std::string, 10> none{};
  // This draw runs before the timed loop, so whatever the first one after a reset has to set up
  // stays out of the figure.
  if (!valomir::ReadFromResources::drawRandomItem(none))
    return state.SkipWithError("no product in the shipped lists");
  for (auto _ : state) benchmark::DoNotOptimize(valomir::ReadFromResources::drawRandomItem(none));
  valomir::ReadFromResources::reset();
}
BENCHMARK(BM_OfflineDraw)->Unit(benchmark::kMicrosecond);

void BM_LiveDraw(benchmark::State& state) {
  const char* file = std::getenv("VALOMIR_BENCH_LIVE_SETTINGS");
  // An empty value is skipped like an unset one, since DrawContext would take it to mean no
  // settings file.
  if (file == nullptr || *file == '\0')
    return state.SkipWithError("VALOMIR_BENCH_LIVE_SETTINGS is not set (bench/report.sh sets it)");
  DrawContext d(file);
  valomir::AmazonWebService::reset();
  if (!valomir::AmazonWebService::loadSettings())
    return state.SkipWithError(valomir::AmazonWebService::unavailableReason().c_str());
  int missed = 0;
  // A failed draw is counted but its time stays in the mean, so read the two together: 3 failures
  // in the 50 iterations report missed as 3, a total and not a rate.
  for (auto _ : state)
    if (!valomir::AmazonWebService::getItemRandom(valomir::GamePref::CATEGORI_Books, "en"))
      ++missed;
  state.counters["missed"] = missed;
  valomir::AmazonWebService::reset();
}
// The fixed count limits a run to 50 timed searches; otherwise the library would pick its own
// number to fill its minimum time.
BENCHMARK(BM_LiveDraw)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
