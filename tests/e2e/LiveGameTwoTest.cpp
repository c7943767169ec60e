// Whole games of "GameSceneGame2" through the real executable's headless driver: with live
// products from the local stand-in of the product web service, and with the shipped lists
// when there is no account. The first product stays in the first place, every later one
// fills the second, and each press is graded by the two prices.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/e2e/LiveGame.h"

namespace valomir::test {
namespace {

// Waits until answer `n` can be given: the counter shows it and the second place holds a
// product whose picture has arrived.
bool secondShown(LiveGame& game, int n) {
  return game.waitFor([&] {
    if (game.text("textNivell") != std::to_string(n) + "/10") return false;
    if (game.active("loading2") || game.text("textDescription2").empty()) return false;
    return game.get("imageGame2")["sprite"].is_string();
  });
}

// Plays ten answers, pressing the right button on even answers and the wrong one on odd
// ones (when the prices differ), and checks the places, the points and the summary.
void playTenAnswers(LiveGame& game, const std::string& picturePrefix) {
  ASSERT_TRUE(secondShown(game, 1));
  const std::string first = game.text("textDescription");
  const json firstPicture = game.get("imageGame")["sprite"];
  ASSERT_FALSE(first.empty());
  ASSERT_TRUE(firstPicture.is_string());
  EXPECT_EQ(firstPicture.get<std::string>().rfind(picturePrefix, 0), 0u) << firstPicture;
  EXPECT_FALSE(game.active("loading"));

  int score = 0, right = 0, wrong = 0;
  std::set<std::string> seconds;
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE("answer " + std::to_string(n));
    ASSERT_TRUE(secondShown(game, n));
    EXPECT_EQ(game.text("textDescription"), first) << "the first place never changes";
    seconds.insert(game.get("imageGame2")["sprite"].get<std::string>());
    const float p1 = game.field("CanvasGame2", "priceFirst").get<float>();
    const float p2 = game.field("CanvasGame2", "correctAnswer").get<float>();
    const bool pressRight = n % 2 == 0 || p1 == p2;
    const int rightButton = p1 >= p2 ? 1 : 2;
    const int press = pressRight ? rightButton : 3 - rightButton;

    game.advance(0.5);  // within the first second: 995 points
    game.key(std::to_string(press));
    game.key(std::to_string(press));  // a second press while the answer runs is ignored
    EXPECT_EQ(game.field("CanvasGame2", "isValidate"), true);
    EXPECT_EQ(game.field("CanvasGame2", "esCorrecte"), pressRight);
    const int points = pressRight ? 995 : 0;
    score += points;
    (pressRight ? right : wrong) += 1;
    EXPECT_EQ(game.text("textPointsSumar"), std::to_string(points));
    game.advance(0.8);
    EXPECT_EQ(game.text("textScore"), std::to_string(score)) << "once the points arrived";
    EXPECT_FALSE(game.active("textPointsSumar"));
    if (n < 10) {
      EXPECT_EQ(game.prefInt("NIVELL_GAMEes"), n + 1);
    }
  }
  EXPECT_EQ(seconds.size(), 10u) << "ten different products in the second place";
  EXPECT_EQ(game.prefInt("encerts"), right);
  EXPECT_EQ(game.prefInt("errades"), wrong);
  game.advance(0.3);
  EXPECT_EQ(game.ok({{"cmd", "scene"}})["scene"], "FinishScene");
  EXPECT_EQ(game.prefInt("POINTS_TEMA_GAME1es"), score);
}

TEST(LiveGameTwoTest, TenLiveComparisonsThenTheSummary) {
  AmazonStandIn standIn;
  LiveGame game(standIn, "GameSceneGame2", "live-two");
  ASSERT_TRUE(game.started());
  game.advance(0.1);
  EXPECT_EQ(game.field("CanvasGame2", "isOffline"), false);
  playTenAnswers(game, "http://" + standIn.host() + "/images/");
  EXPECT_GE(standIn.stats()["searches"].get<long>(), 11);
  EXPECT_EQ(standIn.stats()["maxInFlight"], 1);
  std::string all;
  for (const std::string& line : game.allLog()) all += line + "\n";
  all += game.logFile();
  for (const std::string& value : accountValues(standIn))
    EXPECT_EQ(all.find(value), std::string::npos) << "an account value reached the log";
  EXPECT_EQ(all.find("Signature="), std::string::npos);
  game.ok({{"cmd", "quit"}});
}

TEST(LiveGameTwoTest, WithoutAnAccountTheShippedListsArePlayed) {
  AmazonStandIn standIn;
  LiveGame game(standIn, "GameSceneGame2", "offline-two",
                {{"secretKey", nullptr}, {"associateTagES", nullptr}});
  ASSERT_TRUE(game.started());
  game.advance(0.1);
  EXPECT_EQ(game.field("CanvasGame2", "isOffline"), true);
  EXPECT_FALSE(game.active("buttonBuy"));
  playTenAnswers(game, "images/");
  EXPECT_EQ(standIn.stats()["requests"], 0);
  game.ok({{"cmd", "quit"}});
}

TEST(LiveGameTwoTest, PressesBeforeTheSecondProductArrivesAreIgnored) {
  AmazonStandIn standIn;
  // Both first draws answer slowly, so the second place is still empty for a while.
  standIn.setMode("slow", 2, 800);
  LiveGame game(standIn, "GameSceneGame2", "live-two-wait");
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(game.waitFor([&] { return !game.text("textDescription").empty(); }));
  ASSERT_TRUE(game.text("textDescription2").empty());
  EXPECT_TRUE(game.active("loading2"));
  game.key("1");
  game.key("2");
  EXPECT_EQ(game.field("CanvasGame2", "isValidate"), false);
  game.advance(1.0);
  EXPECT_EQ(game.prefInt("NIVELL_GAMEes"), 1);
  EXPECT_EQ(game.text("textScore"), "0");
  ASSERT_TRUE(secondShown(game, 1));
  game.key("1");
  EXPECT_EQ(game.field("CanvasGame2", "isValidate"), true);
  game.ok({{"cmd", "quit"}});
}

TEST(LiveGameTwoTest, TheStartScreenButtonOpensANewGame) {
  AmazonStandIn standIn;
  LiveGame game(standIn, "MainScene", "two-from-start");
  ASSERT_TRUE(game.started());
  // Whatever a finished game left behind, the new one starts at its first answer.
  game.ok({{"cmd", "setpref"}, {"key", "NIVELL_GAMEes"}, {"int", 11}});
  game.ok({{"cmd", "setpref"}, {"key", "NIVELL_GAMEen"}, {"int", 11}});
  game.advance(0.5);
  game.click("ButtonGame2");
  game.advance(0.1);
  EXPECT_EQ(game.ok({{"cmd", "scene"}})["scene"], "GameSceneGame2");
  ASSERT_TRUE(secondShown(game, 1));
  EXPECT_EQ(game.text("textScore"), "0");
  game.ok({{"cmd", "quit"}});
}

}  // namespace
}  // namespace valomir::test
