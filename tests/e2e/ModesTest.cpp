// One whole game of each choice mode, played through the real executable and its headless
// driver: the mode and category are stored, the game scene is opened, each of the ten
// questions is answered by clicking its buttons (a few on purpose wrongly), the reveal
// runs, and after the tenth the summary opens with the score that the game stored.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "game/PriceRandom.h"
#include "tests/support/DriverProcess.h"

namespace {

using nlohmann::json;
using testsupport::DriverProcess;

// The number of a price text "12.99 €"; -1 when it is none.
double priceOf(const std::string& text) {
  static const std::regex form(R"(^(\d+\.\d\d) €$)");
  std::smatch m;
  return std::regex_match(text, m, form) ? std::stod(m[1].str()) : -1;
}

class ModesTest : public ::testing::TestWithParam<int> {
 protected:
  testsupport::TempDataDir dataDir_{"modes-" + std::to_string(GetParam())};
};

// What one question asks and how the test answers it.
struct Choice {
  std::string button;  // the button to click
  bool right = false;  // whether that answer is right
  double shown = 0;    // the price graded (shown or chosen), for the points
};

// Mode 2: the button carrying the real price, or on purpose one that does not.
Choice chooseFour(DriverProcess& game, const std::string& real, bool wrongly) {
  std::vector<std::string> labels;
  std::set<std::string> different;
  for (int num = 1; num <= 4; ++num) {
    labels.push_back(game.text("Canvas/canvas4Answers/b" + std::to_string(num) + "/Text"));
    different.insert(labels.back());
  }
  EXPECT_EQ(different.size(), 4u) << labels[0] << " " << labels[1] << " " << labels[2];
  for (int num = 1; num <= 4; ++num) {
    const bool isReal = labels[num - 1] == real;
    if (isReal != wrongly && game.active("b" + std::to_string(num)))
      return {"b" + std::to_string(num), isReal, priceOf(labels[num - 1])};
  }
  ADD_FAILURE() << "no button with the price wanted; the real one is " << real;
  return {};
}

// Modes 3 and 4: the button that is right for the shown price, or the other one.
Choice chooseTwo(DriverProcess& game, int mode, float real, const std::string& realText,
                 bool wrongly) {
  const std::string shownText = game.text("textAnswer");
  const double shown = priceOf(shownText);
  EXPECT_GT(shown, 0) << shownText;
  bool trueRight = false, falseRight = false;
  if (mode == 3) {
    trueRight = shownText == realText;
    falseRight = !trueRight;
  } else {
    const double p = std::round(real * 100.0) / 100.0;
    trueRight = p >= shown - 1e-9;
    falseRight = p <= shown + 1e-9;
  }
  const bool pickTrue = wrongly ? !trueRight : trueRight;
  return {pickTrue ? "b1MoreLess" : "b2MoreLess", pickTrue ? trueRight : falseRight, shown};
}

TEST_P(ModesTest, TenQuestionsAnsweredByClickingThenTheSummary) {
  const int mode = GetParam();
  DriverProcess game({VALOMIR_EXECUTABLE, "--headless", "--drive", "--assets",
                      VALOMIR_SOURCE_ASSETS_DIR, "--data-dir", dataDir_.string(), "--seed",
                      std::to_string(10 + mode)});
  ASSERT_TRUE(game.started());
  game.ok({{"cmd", "setpref"}, {"key", "game_mode"}, {"int", mode}});
  game.ok({{"cmd", "setpref"}, {"key", "category"}, {"int", 0}});
  game.ok({{"cmd", "setpref"}, {"key", "IDIOMA"}, {"string", "es"}});
  ASSERT_EQ(game.ok({{"cmd", "load"}, {"scene", "GameSceneGame1"}})["scene"], "GameSceneGame1");
  // Set once the start screen is gone: leaving it tops the wallet up with the first-run
  // and daily gifts.
  game.ok({{"cmd", "setpref"}, {"key", "game_coins"}, {"int", 50}});
  game.advance(0.1);
  EXPECT_EQ(game.active("canvas4Answers"), mode == 2);
  EXPECT_EQ(game.active("canvasTrueFalse"), mode != 2);
  EXPECT_FALSE(game.active("canvasNumbers"));

  int score = 0, right = 0, wrong = 0;
  std::set<std::string> pictures;
  for (int question = 1; question <= 10; ++question) {
    SCOPED_TRACE("question " + std::to_string(question));
    EXPECT_EQ(game.text("textNivell"), std::to_string(question) + "/10");
    json picture = game.ok({{"cmd", "get"}, {"name", "imageGame"}});
    if (picture["sprite"].is_string()) pictures.insert(picture["sprite"].get<std::string>());
    const float real = game.field("CanvasGame", "correctAnswer").get<float>();
    const std::string realText = valomir::PriceRandom::formatF2(real) + " €";

    if (question == 1) {
      // The fifty-fifty of the first question: 20 coins, and in mode 2 two prices go.
      ASSERT_TRUE(game.tryClick("ButtonHelp50"));
      EXPECT_EQ(game.prefInt("game_coins"), 30);
      if (mode == 2) {
        int shown = 0;
        for (int num = 1; num <= 4; ++num) shown += game.active("b" + std::to_string(num));
        EXPECT_EQ(shown, 2);
      } else {
        EXPECT_TRUE(game.active("panelAjuda"));
      }
    }

    const bool wrongly = question % 4 == 0;
    game.advance(0.7);  // inside the first running second: 995 time points
    const Choice choice = mode == 2 ? chooseFour(game, realText, wrongly)
                                    : chooseTwo(game, mode, real, realText, wrongly);
    ASSERT_FALSE(choice.button.empty());
    ASSERT_TRUE(game.tryClick(choice.button)) << choice.button;
    EXPECT_EQ(game.field("CanvasGame", "isValidate"), true);
    EXPECT_EQ(game.field("CanvasGame", "esCorrecte"), choice.right);
    EXPECT_EQ(game.prefInt("NIVELL_GAMEes"), question + 1);
    EXPECT_FALSE(game.tryClick(choice.button)) << "the answer is given";

    game.advance(1.1);
    const std::string pointsText = game.text("textPoints");
    ASSERT_EQ(pointsText.rfind("+ ", 0), 0u) << pointsText;
    const int points = std::stoi(pointsText.substr(2));
    if (choice.right) {
      // shown / real of 995, cut to a whole number (float rounding may cost one).
      const double expected = choice.shown / (std::round(real * 100.0) / 100.0) * 995;
      EXPECT_NEAR(points, std::floor(expected), 1.0) << choice.shown << " on " << realText;
    } else {
      EXPECT_EQ(points, 0);
    }
    score += points;
    (choice.right ? right : wrong) += 1;
    EXPECT_EQ(game.text("textPreuReal"), realText);
    EXPECT_EQ(game.text("textScore"), std::to_string(score));
    EXPECT_EQ(game.prefInt("POINTS_TEMA_GAME" + std::to_string(mode) + "es"), score);
    EXPECT_EQ(game.prefInt("encerts"), right);
    EXPECT_EQ(game.prefInt("errades"), wrong);
    ASSERT_TRUE(game.active("buttonNextFinish"));
    if (question < 10) {
      ASSERT_TRUE(game.tryClick("buttonNextFinish"));
      EXPECT_FALSE(game.active("canvasFinish"));
      EXPECT_FALSE(game.active("panelAjuda")) << "the hint belongs to its question";
    }
  }
  EXPECT_EQ(pictures.size(), 10u) << "ten different products";
  EXPECT_GE(wrong, 1);
  EXPECT_GE(right, 7);
  EXPECT_EQ(game.prefInt("game_coins"), 30) << "one hint was paid for";

  ASSERT_TRUE(game.tryClick("buttonNextFinish"));
  game.advance(0.1);
  EXPECT_EQ(game.ok({{"cmd", "scene"}})["scene"], "FinishScene");
  EXPECT_EQ(game.prefInt("POINTS_TEMA_GAME" + std::to_string(mode) + "es"), score);
  EXPECT_EQ(game.text("textActual"), std::to_string(score)) << "the summary shows the score";
  game.ok({{"cmd", "quit"}});
}

INSTANTIATE_TEST_SUITE_P(ChoiceModes, ModesTest, ::testing::Values(2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Mode" + std::to_string(info.param);
                         });

}  // namespace
