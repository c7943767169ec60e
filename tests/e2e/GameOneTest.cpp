// One whole game of the first mode, played through the real executable and its headless
// driver: ten products, each price read from the controller and typed on the keyboard
// (two of them on purpose too high), validated, revealed and left with the next button;
// after the tenth the next button asks for the summary scene.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "game/PriceRandom.h"
#include "tests/support/DriverProcess.h"

namespace {

using nlohmann::json;
using testsupport::DriverProcess;

class GameOneTest : public ::testing::Test {
 protected:
  testsupport::TempDataDir dataDir_{"game-one"};
};

TEST_F(GameOneTest, TenQuestionsTypedOnTheKeyboardThenTheSummary) {
  DriverProcess game({VALOMIR_EXECUTABLE, "--headless", "--drive", "--assets",
                      VALOMIR_SOURCE_ASSETS_DIR, "--data-dir", dataDir_.string(), "--seed", "7",
                      "--scene", "GameSceneGame1"});
  ASSERT_TRUE(game.started());
  ASSERT_EQ(game.ok({{"cmd", "scene"}})["scene"], "GameSceneGame1");
  game.ok({{"cmd", "advance"}, {"seconds", 0.1}});

  int score = 0, right = 0, wrong = 0;
  std::set<std::string> pictures;
  for (int question = 1; question <= 10; ++question) {
    SCOPED_TRACE("question " + std::to_string(question));
    EXPECT_EQ(game.text("textNivell"), std::to_string(question) + "/10");
    json picture = game.ok({{"cmd", "get"}, {"name", "imageGame"}});
    ASSERT_TRUE(picture["sprite"].is_string()) << picture.dump();
    pictures.insert(picture["sprite"].get<std::string>());

    json price =
        game.ok({{"cmd", "field"}, {"component", "CanvasGame"}, {"field", "correctAnswer"}});
    ASSERT_TRUE(price["value"].is_number()) << price.dump();
    const float real = price["value"].get<float>();
    const std::string realText = valomir::PriceRandom::formatF2(real);
    // Questions 4 and 8 are answered a euro too high.
    const bool tooHigh = question % 4 == 0;
    const std::string typed = tooHigh ? valomir::PriceRandom::formatF2(real + 1.0f) : realText;

    // Half a second of running clock: the first second, 995 points for the exact price.
    game.ok({{"cmd", "advance"}, {"seconds", 0.7}});
    for (char c : typed) game.ok({{"cmd", "key"}, {"key", std::string(1, c)}});
    EXPECT_EQ(game.text("textAnswer"), typed + " €");
    game.ok({{"cmd", "key"}, {"key", "Return"}});
    EXPECT_EQ(
        game.ok({{"cmd", "field"}, {"component", "CanvasGame"}, {"field", "isValidate"}})["value"],
        true);
    EXPECT_EQ(game.prefInt("NIVELL_GAMEes", -1), question + 1);

    game.ok({{"cmd", "advance"}, {"seconds", 1.1}});
    const int points = tooHigh ? 0 : 995;
    score += points;
    (tooHigh ? wrong : right) += 1;
    EXPECT_EQ(game.text("textPreuReal"), realText + " €");
    EXPECT_EQ(game.text("textPoints"), "+ " + std::to_string(points));
    EXPECT_EQ(game.text("textTantXcent"), tooHigh ? "" : "100%");
    EXPECT_EQ(game.text("textScore"), std::to_string(score));
    EXPECT_EQ(game.prefInt("POINTS_TEMA_GAME1es", -1), score);
    EXPECT_EQ(game.prefInt("encerts", -1), right);
    EXPECT_EQ(game.prefInt("errades", -1) < 0 ? 0 : game.prefInt("errades", -1), wrong);
    EXPECT_TRUE(game.ok({{"cmd", "get"}, {"name", "buttonNextFinish"}})["active"].get<bool>());

    if (question < 10) {
      game.ok({{"cmd", "click"}, {"name", "buttonNextFinish"}});
      EXPECT_FALSE(game.ok({{"cmd", "get"}, {"name", "canvasFinish"}})["active"].get<bool>());
    }
  }
  EXPECT_EQ(pictures.size(), 10u) << "ten different products";
  EXPECT_EQ(score, 8 * 995);

  game.ok({{"cmd", "log"}});  // forget what was logged so far
  game.ok({{"cmd", "click"}, {"name", "buttonNextFinish"}});
  game.ok({{"cmd", "advance"}, {"seconds", 0.1}});
  const std::string scene = game.ok({{"cmd", "scene"}})["scene"].get<std::string>();
  bool asked = scene == "FinishScene";
  const json lines = game.ok({{"cmd", "log"}})["lines"];
  for (const auto& line : lines)
    if (line.get<std::string>().find("FinishScene") != std::string::npos) asked = true;
  EXPECT_TRUE(asked) << "the next button after question 10 asks for the summary";
  EXPECT_EQ(game.prefInt("POINTS_TEMA_GAME1es", -1), 8 * 995);
  game.ok({{"cmd", "quit"}});
}

}  // namespace
