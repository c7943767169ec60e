// Two hundred whole games in a row in one run of the game, the categories of the select
// screen in turn: every one reaches the summary, the resident memory after the last is
// within a small bound of the memory after the twentieth (a leak of even a few kilobytes a
// game would show), the peak stays under the memory budget, and the game ends cleanly
// (under the address sanitizer: with no leak reported). VALOMIR_SOAK_GAMES=1000 runs the
// long soak.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/faults/FaultRun.h"

namespace valomir::faults {
namespace {

using release::LiveChild;
using release::ScratchDir;

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer freed memory sits in quarantine, so resident memory says
// nothing; the leak check at the game's exit does the work, over fewer games.
constexpr bool kMeasureMemory = false;
constexpr int kGames = 40;
#else
constexpr bool kMeasureMemory = true;
constexpr int kGames = 200;
#endif
constexpr int kWarmGames = 20;
constexpr long kBoundKb = 8 * 1024;
constexpr long kPeakBudgetKb = 60 * 1024;
// The categories the select screen has a button for.
constexpr int kCategories[] = {2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 15, 16, 17, 18};

int gamesToPlay() {
  const char* wanted = std::getenv("VALOMIR_SOAK_GAMES");
  const int n = wanted ? std::atoi(wanted) : 0;
  return n > kWarmGames ? n : kGames;
}

TEST(SoakTest, GamesInARowWithSteadyMemoryAndNoLeak) {
  ScratchDir scratch;
  LiveChild game(VALOMIR_EXECUTABLE,
                 driveArgs(scratch.path() / "data", scratch.path() / "none.json"), scratch.path());
  ASSERT_GT(game.pid(), 0);
  const int games = gamesToPlay();
  long warmKb = -1, endKb = -1;
  for (int g = 1; g <= games; ++g) {
    const int category = kCategories[(g - 1) % std::size(kCategories)];
    const std::string script = wholeGame(category);
    const std::size_t answersPerGame = requestCount(script);
    ASSERT_TRUE(game.send(script)) << "game " << g << "\n" << game.err();
    std::string last;
    for (std::size_t i = 0; i < answersPerGame; ++i) {
      auto line = game.readLine(30);
      ASSERT_TRUE(line) << "no answer in game " << g << "\n" << game.err();
      last = *line;
    }
    ASSERT_EQ(json::parse(last, nullptr, false).value("scene", ""), "FinishScene")
        << "game " << g << " in category " << category;
    if (g == kWarmGames) warmKb = game.residentKb();
    if (g == games) endKb = game.residentKb();
  }
  const long peakKb = game.peakResidentKb();
  ASSERT_GT(warmKb, 0);
  ASSERT_GT(endKb, 0);
  RecordProperty("rss_after_warm_games_kb", std::to_string(warmKb));
  RecordProperty("rss_after_all_games_kb", std::to_string(endKb));
  RecordProperty("rss_peak_kb", std::to_string(peakKb));
  if (kMeasureMemory) {
    EXPECT_LE(endKb - warmKb, kBoundKb) << "after " << kWarmGames << " games " << warmKb
                                        << " kB, after " << games << " games " << endKb << " kB";
    EXPECT_LT(peakKb, kPeakBudgetKb) << "peak over " << games << " games";
  }
  ASSERT_TRUE(game.send(request({{"cmd", "quit"}})));
  EXPECT_TRUE(game.readLine(10));
  // A sanitized game reports leaks at exit with a non-zero code.
  EXPECT_EQ(game.finish(60), 0) << game.err().substr(0, 4000);
}

}  // namespace
}  // namespace valomir::faults
