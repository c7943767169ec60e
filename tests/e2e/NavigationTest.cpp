// The way through the game's screens, played through the real executable and its headless
// driver: the start screen's mode buttons, the category screen, the game it starts with the
// progress reset, and the summary, both after a whole game and
// opened over a stored progress, with its reward however early it is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/DriverProcess.h"

namespace {

using nlohmann::json;
using testsupport::DriverProcess;

// Each test starts its own game process from args(), drives it with clicks, keys and advance(),
// and compares the texts, sprites and stored numbers it reads back. Two tests walk in from the
// start screen; the other two open the category screen, write a finished game's progress with
// setInt and load the summary over it. A click that changes the scene is followed by advance()
// before the new scene's name is read. The data folder belongs to the fixture, so processes
// started one after another within a test see the same stored numbers.
class NavigationE2ETest : public ::testing::Test {
 protected:
  // The game with a fresh data folder, Spanish system, seed 3, opening `scene` (the start
  // screen when empty).
  std::vector<std::string> args(const std::string& scene = "") const {
    // Designated initialisers must keep the member order of DriverArgs. The members left out, the
    // seed among them, take the defaults declared there.
    return testsupport::DriverArgs{.dataDir = dataDir_.path(), .lang = "es", .scene = scene}
        .build();
  }
  // Named after the running test, so that two tests never share stored progress. GoogleTest sets
  // the current test before it constructs the fixture, so current_test_info() is not null here.
  testsupport::TempDataDir dataDir_{
      std::string("navigation-") + ::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

// The stale progress is written while the start screen is open, so only the two clicks that follow
// can clear it. Each stale number differs from the one expected afterwards: 4321, 4, 2 and 7 must
// become 0, 0, 0 and 1.
TEST_F(NavigationE2ETest, StartScreenToCategoryScreenToAFreshGame) {
  DriverProcess game(args());
  ASSERT_TRUE(game.started());
  ASSERT_EQ(game.scene(), "MainScene");
  game.advance(0.2);
  EXPECT_EQ(game.text("TextCoins"), "250") << "the first-run gift";
  for (int mode = 1; mode <= 4; ++mode)
    EXPECT_TRUE(game.active("ButtonMode" + std::to_string(mode)));
  // A game left half-way before.
  game.setInt("category", 3);
  // The score and question keys end in the language, "es" as passed in args(), and the score key
  // also holds the mode number. The counts of right and wrong answers have neither.
  game.setInt("POINTS_TEMA_GAME1es", 4321);
  game.setInt("encerts", 4);
  game.setInt("errades", 2);
  game.setInt("NIVELL_GAMEes", 7);

  game.click("ButtonMode1");
  game.advance(0.1);
  ASSERT_EQ(game.scene(), "GameSceneSelect");
  EXPECT_EQ(game.prefInt("game_mode", -1), 1);
  std::vector<std::string> names;
  // The names are kept in the order the driver lists them, so the comparison below checks order
  // and number as well as wording.
  const json texts = game.ok({{"cmd", "texts"}});
  for (const json& t : texts["texts"]) {
    const std::string path = t.value("path", "");
    // The path holds the button's name in the middle, as in ".../ButtonCategory7/TextCategory", so
    // it is searched for and not compared. Other texts of the screen, such as titles, are passed
    // over.
    if (path.find("/ButtonCategory") != std::string::npos) names.push_back(t.value("text", ""));
  }
  // Fourteen names for fourteen numbers: eight for 2-9, two for 12 and 13, four for 15-18.
  // "Belleza" is the sixth, which counted from 2 is category 7.
  const std::vector<std::string> expected = {"Libros",
                                             "Informática",
                                             "Juguetes",
                                             "Coche y moto",
                                             "Bebé",
                                             "Belleza",
                                             "Películas y series",
                                             "Alimentación",
                                             "Cocina",
                                             "Iluminación",
                                             "Música",
                                             "Instrumentos musicales",
                                             "Material de oficina",
                                             "Deportes"};
  EXPECT_EQ(names, expected) << "categories 2-9, 12, 13, 15-18 in order";
  // The list above proves only the order; this ties a label to the number in its button's name,
  // the same button that is clicked next.
  EXPECT_EQ(game.ok({{"cmd", "get"},
                     {"path", "Canvas/ScrollView/content/canvas/ButtonCategory7/TextCategory"}})
                .value("text", ""),
            "Belleza");
  EXPECT_EQ(game.get("imageMode").value("sprite", ""), "ui/mode1");

  // 7 differs from the 3 stored earlier, so finding 7 afterwards shows that the click stored it.
  game.click("ButtonCategory7");
  game.advance(0.1);
  ASSERT_EQ(game.scene(), "GameSceneGame1");
  EXPECT_EQ(game.prefInt("category", -1), 7);
  EXPECT_EQ(game.prefInt("game_mode", -1), 1);
  EXPECT_EQ(game.prefInt("POINTS_TEMA_GAME1es", -1), 0);
  EXPECT_EQ(game.prefInt("encerts", -1), 0);
  EXPECT_EQ(game.prefInt("errades", -1), 0);
  // The question number starts at 1, not 0, and agrees with the "1/10" on the screen.
  EXPECT_EQ(game.prefInt("NIVELL_GAMEes", -1), 1);
  EXPECT_EQ(game.text("textNivell"), "1/10");
  game.ok({{"cmd", "quit"}});
}

// Ten typed answers (the real price for the odd questions, "1" for the even ones), then the
// summary: its counts and thumbnails match what was answered, and the home button leads
// back to the start screen.
TEST_F(NavigationE2ETest, AWholeGameEndsOnItsSummaryAndGoesHome) {
  DriverProcess game(args());
  ASSERT_TRUE(game.started());
  game.advance(0.2);
  game.click("ButtonMode1");
  game.advance(0.1);
  ASSERT_EQ(game.scene(), "GameSceneSelect");
  game.click("ButtonCategory12");
  game.advance(0.3);
  ASSERT_EQ(game.scene(), "GameSceneGame1");

  // Holds the game's own verdicts, not the odd and even pattern of the typing, because a typed "1"
  // may be judged right for some price.
  std::vector<bool> right;
  std::vector<std::string> pictures;
  for (int question = 1; question <= 10; ++question) {
    SCOPED_TRACE(question);
    EXPECT_EQ(game.text("textNivell"), std::to_string(question) + "/10");
    // Read before the answer is given, so entry i is the picture of question i + 1; the summary's
    // thumbnails are compared in this order.
    pictures.push_back(game.get("imageGame").value("sprite", ""));
    std::string typed = "1";
    if (question % 2 == 1) {
      // Asked for anew in each odd question, as the field holds the price of the product now on
      // the screen.
      const json price =
          game.ok({{"cmd", "field"}, {"component", "CanvasGame"}, {"field", "correctAnswer"}});
      char buf[32];
      // Two decimals undo the float's rounding error: a price held as 12.9899998 is typed as
      // "12.99".
      std::snprintf(buf, sizeof buf, "%.2f", price["value"].get<double>());
      typed = buf;
    }
    game.advance(0.5);
    // One key command for each character, so "12.99" takes five, and Return then hands the answer
    // in.
    for (char c : typed) game.ok({{"cmd", "key"}, {"key", std::string(1, c)}});
    game.ok({{"cmd", "key"}, {"key", "Return"}});
    game.advance(1.2);
    right.push_back(
        game.ok({{"cmd", "field"}, {"component", "CanvasGame"}, {"field", "esCorrecte"}})["value"]
            .get<bool>());
    // Stops the test at the first missing button; going on would leave the later questions out of
    // step with the two lists.
    ASSERT_TRUE(game.active("buttonNextFinish"));
    game.click("buttonNextFinish");
    game.advance(0.1);
  }
  ASSERT_EQ(game.scene(), "FinishScene");
  const int rights = static_cast<int>(std::count(right.begin(), right.end(), true));
  // Questions 1, 3, 5, 7 and 9 got the exact price, hence at least five. The even ones are not
  // pinned to wrong, only required not to be all right.
  EXPECT_GE(rights, 5) << "the exact prices were right";
  EXPECT_LT(rights, 10) << "and some of the others wrong";
  EXPECT_EQ(game.text("textEncerts"), std::to_string(rights));
  EXPECT_EQ(game.text("textErrades"), std::to_string(10 - rights));
  // Compared with the stored score, so the test needs no knowledge of how points are worked out.
  EXPECT_EQ(game.text("textActual"), std::to_string(game.prefInt("POINTS_TEMA_GAME1es", -1)));
  EXPECT_EQ(game.get("imageTema").value("sprite", ""), "ui/mode1");
  // The lists count from 0 and the objects from 1: entry 0 belongs to imagesPremis1 and
  // imagesCross1. The cross shows only on a wrong answer.
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(game.get("imagesPremis" + std::to_string(i + 1)).value("sprite", ""), pictures[i]);
    EXPECT_EQ(game.active("imagesCross" + std::to_string(i + 1)), !right[i]);
  }
  game.click("ButtonHome");
  game.advance(0.1);
  EXPECT_EQ(game.scene(), "MainScene");
  game.ok({{"cmd", "quit"}});
}

// The summary over a stored progress: a score of 640 beats the best of 500, pays 10 coins
// that fly to the counter, and playing again keeps the mode and the category.
TEST_F(NavigationE2ETest, SummaryOfAStoredGamePaysItsRewardAndPlaysAgain) {
  // Skips the start screen, whose gifts would change the wallet; the 30 coins written below must
  // stay 30 until the reward.
  DriverProcess game(args("GameSceneSelect"));
  ASSERT_TRUE(game.started());
  game.setInt("game_coins", 30);
  game.setInt("game_mode", 2);
  game.setInt("category", 12);
  game.setInt("POINTS_TEMA_GAME2es", 640);
  game.setInt("encerts", 8);
  game.setInt("errades", 2);
  // The best score so far, which the summary must raise to 640.
  game.setInt("4es", 500);
  // Loaded only after all the numbers are stored, since the summary shows and rewards what it
  // finds when it opens.
  game.ok({{"cmd", "load"}, {"scene", "FinishScene"}});
  game.advance(0.05);
  EXPECT_EQ(game.text("textActual"), "640");
  EXPECT_EQ(game.text("textBest"), "Mejor puntuación: 640");
  EXPECT_EQ(game.prefInt("4es", -1), 640);
  EXPECT_EQ(game.text("textEncerts"), "8");
  EXPECT_EQ(game.text("textErrades"), "2");
  // Two objects differ only in the case of one letter: textCoins is the reward, TextCoins the
  // wallet's counter. At this moment the coins are still flying, so the counter stands at 30.
  EXPECT_EQ(game.text("textCoins"), "+10");
  EXPECT_TRUE(game.active("paquetCoin"));
  EXPECT_EQ(game.text("TextCoins"), "30");
  // Long enough for the flight to end: 30 + 10 makes 40, in the store and on the counter.
  game.advance(3.0);
  EXPECT_EQ(game.prefInt("game_coins", -1), 40);
  EXPECT_EQ(game.text("TextCoins"), "40");
  EXPECT_FALSE(game.active("paquetCoin"));

  game.click("ButtonPlayAgain");
  game.advance(0.1);
  EXPECT_EQ(game.scene(), "GameSceneGame1");
  EXPECT_EQ(game.prefInt("game_mode", -1), 2);
  EXPECT_EQ(game.prefInt("category", -1), 12);
  EXPECT_EQ(game.prefInt("POINTS_TEMA_GAME2es", -1), 0);
  // Still 40: leaving after the flight must not pay the reward a second time.
  EXPECT_EQ(game.prefInt("game_coins", -1), 40);
  game.ok({{"cmd", "quit"}});
}

// Covers leaving in mid-flight, leaving at once, and a score of 1 that earns nothing. The cases
// share one data folder, so each writes its wallet and score afresh before loading the summary.
TEST_F(NavigationE2ETest, SummaryLeftDuringTheFlightStillPaysExactlyTheReward) {
  struct Case {
    int score;
    double leaveAfter;
    int coins;
  };
  for (const Case& c : std::vector<Case>{{640, 1.25, 40}, {640, 0.0, 40}, {1, 1.25, 30}}) {
    SCOPED_TRACE(std::to_string(c.score) + " left after " + std::to_string(c.leaveAfter));
    DriverProcess game(args("GameSceneSelect"));
    ASSERT_TRUE(game.started());
    game.setInt("game_coins", 30);
    game.setInt("POINTS_TEMA_GAME1es", c.score);
    game.ok({{"cmd", "load"}, {"scene", "FinishScene"}});
    // With 0 the click follows the load directly, with no time passed in between.
    if (c.leaveAfter > 0) game.advance(c.leaveAfter);
    EXPECT_EQ(game.active("paquetCoin"), c.score >= 2);
    game.click("ButtonPlayAgain");
    game.advance(0.1);
    EXPECT_EQ(game.scene(), "GameSceneGame1");
    // The exact number rules out both faults: 30 would mean a lost reward and 50 one paid twice.
    EXPECT_EQ(game.prefInt("game_coins", -1), c.coins);
    // Ends this process before the next case opens the same data folder.
    game.ok({{"cmd", "quit"}});
  }
}

}  // namespace
