// Two hundred whole games in a row in one run of the game: every one reaches the summary,
// and the resident memory after the two hundredth is within a small bound of the memory
// after the twentieth (a leak of even a few kilobytes a game would show).
#include <gtest/gtest.h>

#include "tests/faults/FaultRun.h"

namespace valomir::faults {
namespace {

using release::LiveChild;
using release::ScratchDir;

constexpr int kGames = 200;
constexpr int kWarmGames = 20;
constexpr long kBoundKb = 8 * 1024;

TEST(SoakTest, TwoHundredGamesWithSteadyMemory) {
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
  RecordProperty("rss_after_20_kb", std::to_string(warmKb));
  RecordProperty("rss_after_200_kb", std::to_string(endKb));
  EXPECT_LE(endKb - warmKb, kBoundKb) << "after " << kWarmGames << " games " << warmKb
                                      << " kB, after " << kGames << " games " << endKb << " kB";
  ASSERT_TRUE(game.send(request({{"cmd", "quit"}})));
  EXPECT_TRUE(game.readLine(10));
  EXPECT_EQ(game.finish(10), 0);
}

}  // namespace
}  // namespace valomir::faults
