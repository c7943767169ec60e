// Whole games of "GameSceneGame1" with live products from the local stand-in of the product
// web service, played through the real executable's headless driver: ten products typed
// and revealed with the product page offered, a failed draw retried, a game left while
// its draw runs, the game without an account, and a log that never holds the account.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/PriceRandom.h"
#include "tests/e2e/LiveGame.h"

namespace valomir::test {
namespace {

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.rfind(prefix, 0) == 0;
}

// Waits until question `n` shows a live product whose picture has arrived.
bool questionShown(LiveGame& game, int n, const std::string& pictureBase) {
  return game.waitFor([&] {
    if (game.text("textNivell") != std::to_string(n) + "/10" || game.active("loading"))
      return false;
    const json picture = game.get("imageGame");
    return picture["sprite"].is_string() &&
           startsWith(picture["sprite"].get<std::string>(), pictureBase);
  });
}

void expectNoAccountIn(const std::string& text, AmazonStandIn& standIn) {
  for (const std::string& value : accountValues(standIn))
    EXPECT_EQ(text.find(value), std::string::npos) << "an account value reached the log";
  EXPECT_EQ(text.find("Signature="), std::string::npos);
  EXPECT_EQ(text.find("/onca/xml?"), std::string::npos);
}

TEST(LiveGameOneTest, TenLiveProductsTypedRevealedAndOfferedThenTheSummary) {
  AmazonStandIn standIn;
  LiveGame game(standIn, "GameSceneGame1", "live-one");
  ASSERT_TRUE(game.started());
  const std::string pictures = "http://" + standIn.host() + "/images/";
  std::set<std::string> shown;
  int score = 0;
  for (int question = 1; question <= 10; ++question) {
    SCOPED_TRACE("question " + std::to_string(question));
    ASSERT_TRUE(questionShown(game, question, pictures));
    shown.insert(game.get("imageGame")["sprite"].get<std::string>());
    EXPECT_FALSE(game.text("textDescription").empty());
    EXPECT_FALSE(game.text("textCategory").empty());
    EXPECT_EQ(game.field("CanvasGame", "isOffline"), false);

    const float real = game.field("CanvasGame", "correctAnswer").get<float>();
    const std::string typed = PriceRandom::formatF2(real);
    game.advance(0.7);
    for (char c : typed) game.key(std::string(1, c));
    EXPECT_EQ(game.text("textAnswer"), typed + " €");
    game.key("Return");
    game.advance(1.1);
    score += 995;
    EXPECT_EQ(game.text("textPreuReal"), typed + " €");
    EXPECT_EQ(game.text("textScore"), std::to_string(score));
    ASSERT_TRUE(game.active("buttonBuy"));
    if (question == 1) {
      game.log();
      game.click("buttonBuy");
      bool opened = false;
      for (const std::string& line : game.log())
        if (line.find("link accepted") != std::string::npos &&
            line.find("/dp/") != std::string::npos)
          opened = true;
      EXPECT_TRUE(opened) << "the product page is offered";
    }
    if (question < 10) {
      game.click("buttonNextFinish");
      // The next product was fetched while this one was answered.
    }
  }
  EXPECT_EQ(shown.size(), 10u) << "ten different products";
  EXPECT_EQ(game.prefInt("POINTS_TEMA_GAME1es"), score);
  game.click("buttonNextFinish");
  game.advance(0.2);
  EXPECT_EQ(game.ok({{"cmd", "scene"}})["scene"], "FinishScene");
  EXPECT_GE(standIn.stats()["searches"].get<long>(), 10);
  EXPECT_EQ(standIn.stats()["badSignatures"], 0);
  EXPECT_EQ(standIn.stats()["maxInFlight"], 1) << "draws never overlap";

  std::string all;
  for (const std::string& line : game.allLog()) all += line + "\n";
  game.ok({{"cmd", "quit"}});
  expectNoAccountIn(all, standIn);
  expectNoAccountIn(game.logFile(), standIn);
  EXPECT_NE(game.logFile().find("ItemSearch (ES marketplace)"), std::string::npos);
}

TEST(LiveGameOneTest, AFailedDrawIsRetriedWhileLoadingStays) {
  AmazonStandIn standIn;
  standIn.setMode("notxml", 1);
  LiveGame game(standIn, "GameSceneGame1", "live-retry");
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(questionShown(game, 1, "http://" + standIn.host() + "/images/"));
  bool controlled = false;
  for (const std::string& line : game.allLog())
    if (line.find("Es Controlat: the answer is not usable XML") != std::string::npos)
      controlled = true;
  EXPECT_TRUE(controlled);
  EXPECT_GE(standIn.stats()["searches"].get<long>(), 2);
  game.ok({{"cmd", "quit"}});
}

TEST(LiveGameOneTest, AGameLeftWhileItsDrawRunsNeverOverlapsTheNextGame) {
  AmazonStandIn standIn;
  standIn.setMode("slow", 1, 2500);
  LiveGame game(standIn, "GameSceneGame1", "live-leave");
  ASSERT_TRUE(game.started());
  game.advance(0.2);
  EXPECT_TRUE(game.active("loading"));
  // The draw's request has reached the stand-in (the first request also opens the network
  // library, which takes a moment of its own).
  ASSERT_TRUE(game.waitFor([&] { return standIn.stats()["searches"].get<long>() >= 1; }));
  // Leave and come back at once: the old draw is still waiting for its slow answer.
  game.ok({{"cmd", "load"}, {"scene", "MainScene"}});
  game.advance(0.1);
  // The start screen stores a first language of its own; the next game is Spanish again.
  game.ok({{"cmd", "setpref"}, {"key", "IDIOMA"}, {"string", "es"}});
  game.ok({{"cmd", "load"}, {"scene", "GameSceneGame1"}});
  ASSERT_TRUE(questionShown(game, 1, "http://" + standIn.host() + "/images/"));
  // Leaving aborted the old request (the stand-in saw its client go) before the new game
  // drew; the stand-in notices a gone client within 50 ms, so its own count of answers in
  // flight may briefly hold both.
  EXPECT_EQ(standIn.stats()["cancelled"], 1);
  EXPECT_EQ(standIn.stats()["searches"], 2);
  // And the game goes on normally.
  game.key("1");
  game.key("Return");
  game.advance(1.1);
  EXPECT_TRUE(game.active("buttonBuy"));
  game.ok({{"cmd", "quit"}});
}

TEST(LiveGameOneTest, QuittingWhileADrawRunsEndsCleanly) {
  AmazonStandIn standIn;
  standIn.setMode("slow", 0, 10000);
  LiveGame game(standIn, "GameSceneGame1", "live-quit");
  ASSERT_TRUE(game.started());
  game.advance(0.2);
  EXPECT_TRUE(game.active("loading"));
  ASSERT_TRUE(game.waitFor([&] { return standIn.stats()["searches"].get<long>() >= 1; }));
  EXPECT_EQ(game.ok({{"cmd", "quit"}})["ok"], true);
  // The draw's request is aborted, and the process ends at once, normally (the figure of
  // how soon is in the benchmarks; this bound only has to hold on a loaded machine).
  EXPECT_EQ(game.waitExit(2), 0);
  EXPECT_EQ(standIn.stats()["searches"], 1) << "no request after the quit";
}

TEST(LiveGameOneTest, WithoutAnAccountTheGameSaysSoAndPlaysTheShippedList) {
  AmazonStandIn standIn;
  LiveGame game(standIn, "GameSceneGame1", "live-none",
                {{"secretKey", nullptr}, {"publicKey", nullptr}});
  ASSERT_TRUE(game.started());
  game.advance(0.2);
  EXPECT_EQ(game.field("CanvasGame", "isOffline"), true);
  const json picture = game.get("imageGame");
  ASSERT_TRUE(picture["sprite"].is_string());
  EXPECT_FALSE(startsWith(picture["sprite"].get<std::string>(), "http"));
  bool said = false;
  for (const std::string& line : game.allLog())
    if (line.find("live products are unavailable (missing settings: publicKey, secretKey)") !=
        std::string::npos)
      said = true;
  EXPECT_TRUE(said);
  EXPECT_EQ(standIn.stats()["requests"], 0);
  game.ok({{"cmd", "quit"}});
}

}  // namespace
}  // namespace valomir::test
