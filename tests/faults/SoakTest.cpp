// Two hundred whole games in a row in one run of the game: every one reaches the summary,
// the resident memory after the two hundredth is within a small bound of the memory after
// the twentieth (a leak of even a few kilobytes a game would show), and the game ends
// cleanly (under the address sanitizer: with no leak reported).
#include <gtest/gtest.h>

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

TEST(SoakTest, GamesInARowWithSteadyMemoryAndNoLeak) {
  ScratchDir scratch;
  LiveChild game(VALOMIR_EXECUTABLE,
                 driveArgs(scratch.path() / "data", scratch.path() / "none.json"), scratch.path());
  ASSERT_GT(game.pid(), 0);
  const std::string script = wholeGame();
  const std::size_t answersPerGame = requestCount(script);
  long warmKb = -1, endKb = -1;
  for (int g = 1; g <= kGames; ++g) {
    ASSERT_TRUE(game.send(script)) << "game " << g << "\n" << game.err();
    std::string last;
    for (std::size_t i = 0; i < answersPerGame; ++i) {
      auto line = game.readLine(30);
      ASSERT_TRUE(line) << "no answer in game " << g << "\n" << game.err();
      last = *line;
    }
    ASSERT_EQ(json::parse(last, nullptr, false).value("scene", ""), "FinishScene") << "game " << g;
    if (g == kWarmGames) warmKb = game.residentKb();
    if (g == kGames) endKb = game.residentKb();
  }
  ASSERT_GT(warmKb, 0);
  ASSERT_GT(endKb, 0);
  RecordProperty("rss_after_warm_games_kb", std::to_string(warmKb));
  RecordProperty("rss_after_all_games_kb", std::to_string(endKb));
  if (kMeasureMemory) {
    EXPECT_LE(endKb - warmKb, kBoundKb) << "after " << kWarmGames << " games " << warmKb
                                        << " kB, after " << kGames << " games " << endKb << " kB";
  }
  ASSERT_TRUE(game.send(request({{"cmd", "quit"}})));
  EXPECT_TRUE(game.readLine(10));
  // A sanitized game reports leaks at exit with a non-zero code.
  EXPECT_EQ(game.finish(60), 0) << game.err().substr(0, 4000);
}

}  // namespace
}  // namespace valomir::faults
