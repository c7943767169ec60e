// A whole game of each mode played with keys alone through the real executable's driver:
// the mode's digit on the start screen, the arrows and Return on the category grid, the
// mode's own keys for ten answers (a few wrong on purpose, H for the new-question hint once),
// Return for each next question, then Return on the summary plays again or Escape goes home.
// M mutes and unmutes on any screen, and the key hints hide after a tap only.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "game/PriceRandom.h"
#include "tests/support/DriverProcess.h"

namespace {

using nlohmann::json;
using testsupport::DriverProcess;

// The categories the Spanish list offers, in the grid's order.
const int kOfferedEs[] = {2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 15, 16, 17, 18};

double priceOf(const std::string& text) {
  static const std::regex form(R"(^(\d+\.\d\d) €$)");
  std::smatch m;
  return std::regex_match(text, m, form) ? std::stod(m[1].str()) : -1;
}

// The key that answers the question, rightly or on purpose wrongly; `right` tells which.
std::string answerKey(DriverProcess& game, int mode, bool wrongly, bool& right) {
  const float real = game.field("CanvasGame", "correctAnswer").get<float>();
  const std::string realText = valomir::PriceRandom::formatF2(real) + " €";
  if (mode == 2) {
    for (int num = 1; num <= 4; ++num) {
      const std::string label =
          game.text("Canvas/canvas4Answers/b" + std::to_string(num) + "/Text");
      if ((label == realText) != wrongly) {
        right = !wrongly;
        return std::to_string(num);
      }
    }
    ADD_FAILURE() << "no price button fits; the real price is " << realText;
    return "1";
  }
  const std::string shownText = game.text("textAnswer");
  const double shown = priceOf(shownText);
  EXPECT_GT(shown, 0) << shownText;
  bool leftRight = false, rightRight = false;
  if (mode == 3) {
    leftRight = shownText == realText;
    rightRight = !leftRight;
  } else {
    const double p = std::round(real * 100.0) / 100.0;
    leftRight = p >= shown - 1e-9;
    rightRight = p <= shown + 1e-9;
  }
  const bool pickLeft = wrongly ? !leftRight : leftRight;
  right = pickLeft ? leftRight : rightRight;
  return pickLeft ? "Left" : "Right";
}

class KeysGameTest : public ::testing::TestWithParam<int> {
 protected:
  testsupport::TempDataDir dataDir_{"keys-" + std::to_string(GetParam())};
};

TEST_P(KeysGameTest, WholeGameWithKeysAlone) {
  const int mode = GetParam();
  DriverProcess game({VALOMIR_EXECUTABLE, "--headless", "--drive", "--assets",
                      VALOMIR_SOURCE_ASSETS_DIR, "--data-dir", dataDir_.string(), "--seed",
                      std::to_string(20 + mode)});
  ASSERT_TRUE(game.started());
  game.setString("IDIOMA", "es");
  ASSERT_EQ(game.scene(), "MainScene");
  game.advance(0.2);
  EXPECT_TRUE(game.active("Canvas/TextKeys")) << "no tap yet: the keys are shown";

  game.key(std::to_string(mode));
  game.advance(0.2);
  ASSERT_EQ(game.scene(), "GameSceneSelect");
  EXPECT_EQ(game.prefInt("game_mode"), mode);
  // Leaving the start screen paid its gifts; from here the wallet is the test's.
  game.setInt("game_coins", 50);
  EXPECT_TRUE(game.active("Canvas/TextKeys"));
  EXPECT_EQ(game.field("CategoryKeys", "focus"), 0);
  // Two columns: Right, then a row down and back left lands two buttons further on.
  game.key("Right");
  game.key("Down");
  game.key("Left");
  game.advance(0.1);
  ASSERT_EQ(game.field("CategoryKeys", "focus"), 2);
  const int chosen = kOfferedEs[2];
  game.key("Return");
  game.advance(0.2);
  ASSERT_EQ(game.scene(), "GameSceneGame1");
  EXPECT_EQ(game.prefInt("category"), chosen);

  // M mutes on the game screen too, and a second M gives the sound back.
  game.key("M");
  EXPECT_EQ(game.prefInt("keys_muted"), 1);
  game.key("M");
  EXPECT_EQ(game.prefInt("keys_muted"), 0);

  int right = 0, wrong = 0;
  std::set<std::string> pictures;
  for (int question = 1; question <= 10; ++question) {
    SCOPED_TRACE("question " + std::to_string(question));
    game.advance(0.5);
    EXPECT_EQ(game.text("textNivell"), std::to_string(question) + "/10");
    if (question == 1) {
      if (mode == 1) {
        // H is the paid reset: 20 coins, and the typed answer is cleared.
        game.key("4");
        game.key("H");
        game.advance(0.3);
        EXPECT_EQ(game.prefInt("game_coins"), 30);
        EXPECT_EQ(game.text("textAnswer"), "");
      } else {
        // The other modes have nothing to clear: H takes nothing and the reset is not there.
        const std::string shown = game.text("textAnswer");
        game.key("H");
        game.advance(0.3);
        EXPECT_EQ(game.prefInt("game_coins"), 50);
        EXPECT_EQ(game.text("textAnswer"), shown);
        EXPECT_FALSE(game.active("ButtonNewPregunta"));
        // F is the fifty-fifty, here as in mode 1 below.
        game.key("F");
        game.advance(0.1);
        EXPECT_EQ(game.prefInt("game_coins"), 30);
      }
      EXPECT_EQ(game.field("CanvasGame", "isValidate"), false);
    }
    if (question == 2 && mode == 1) {
      game.key("F");
      game.advance(0.1);
      EXPECT_EQ(game.prefInt("game_coins"), 10) << "F is the fifty-fifty";
      EXPECT_TRUE(game.active("panelAjuda"));
    }
    json picture = game.get("imageGame");
    if (picture["sprite"].is_string()) pictures.insert(picture["sprite"].get<std::string>());
    const bool wrongly = question % 4 == 0;
    bool isRight = false;
    if (mode == 1) {
      const float real = game.field("CanvasGame", "correctAnswer").get<float>();
      // A wrong answer types a price far off; Backspace takes back a stray digit.
      const std::string typed = valomir::PriceRandom::formatF2(wrongly ? real * 5 + 1 : real);
      game.key("9");
      game.key("Backspace");
      for (char c : typed) game.key(std::string(1, c));
      game.key("Return");
      isRight = !wrongly;
    } else {
      game.key(answerKey(game, mode, wrongly, isRight));
    }
    EXPECT_EQ(game.field("CanvasGame", "isValidate"), true);
    EXPECT_EQ(game.field("CanvasGame", "esCorrecte"), isRight);
    (isRight ? right : wrong) += 1;
    game.advance(1.2);
    ASSERT_TRUE(game.active("buttonNextFinish"));
    EXPECT_EQ(game.prefInt("encerts"), right);
    EXPECT_EQ(game.prefInt("errades"), wrong);
    game.key("Return");
    game.advance(0.2);
    if (question < 10) {
      EXPECT_FALSE(game.active("canvasFinish")) << "Return: next question";
    }
  }
  EXPECT_EQ(pictures.size(), 10u);
  EXPECT_EQ(wrong, 2);
  ASSERT_EQ(game.scene(), "FinishScene");
  const int score = game.prefInt("POINTS_TEMA_GAME" + std::to_string(mode) + "es");
  EXPECT_GT(score, 0);
  EXPECT_EQ(game.text("textActual"), std::to_string(score));
  EXPECT_TRUE(game.active("Canvas/TextKeys"));

  if (mode % 2 == 1) {
    // Return plays again: the same mode and category, from the first question.
    game.key("Return");
    game.advance(0.3);
    EXPECT_EQ(game.scene(), "GameSceneGame1");
    EXPECT_EQ(game.prefInt("game_mode"), mode);
    EXPECT_EQ(game.prefInt("category"), chosen);
    EXPECT_EQ(game.text("textNivell"), "1/10");
  } else {
    game.key("Escape");
    game.advance(0.3);
    EXPECT_EQ(game.scene(), "MainScene");
  }
  game.ok({{"cmd", "quit"}});
}

INSTANTIATE_TEST_SUITE_P(AllModes, KeysGameTest, ::testing::Values(1, 2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Mode" + std::to_string(info.param);
                         });

}  // namespace
