// Products from one game to the next, through the real executable and its headless driver:
// games of one category in a row, each run of the game its own process on the same data
// folder, never show a product of the game before while the category has others to give.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/support/DriverProcess.h"

namespace {

using testsupport::DriverProcess;

class FairDrawsE2ETest : public ::testing::Test {
 protected:
  std::vector<std::string> args(int seed) const {
    return testsupport::DriverArgs{.dataDir = dataDir_.path(), .seed = seed}.build();
  }
  // One whole game of mode 3 in `category` from the start screen; the pictures of its ten
  // questions.
  static std::vector<std::string> playGame(DriverProcess& game, int category) {
    std::vector<std::string> pictures;
    game.load("MainScene");
    game.advance(0.3);
    game.key("3");
    game.advance(0.3);
    game.click("ButtonCategory" + std::to_string(category));
    game.advance(0.5);
    for (int q = 0; q < 10; ++q) {
      pictures.push_back(game.sprite("imageGame"));
      game.key("Left");
      game.advance(1.2);
      game.click("buttonNextFinish");
      game.advance(0.3);
    }
    EXPECT_EQ(game.scene(), "FinishScene");
    return pictures;
  }
  testsupport::TempDataDir dataDir_{"fair-draws"};
};

TEST_F(FairDrawsE2ETest, GamesInARowShareNoProductAcrossRunsOfTheGame) {
  std::vector<std::string> before;
  for (int run = 0; run < 4; ++run) {
    SCOPED_TRACE(run);
    DriverProcess game(args(run + 1));
    ASSERT_TRUE(game.started());
    for (int g = 0; g < 2; ++g) {
      std::vector<std::string> now = playGame(game, 5);  // twenty products
      ASSERT_EQ(std::set<std::string>(now.begin(), now.end()).size(), 10u);
      for (const std::string& p : now) {
        EXPECT_EQ(p.rfind("images/en/5_", 0), 0u) << p;
        for (const std::string& b : before) EXPECT_NE(p, b) << "met in the game before";
      }
      before = now;
    }
    game.quit();
  }
}

}  // namespace
