// Whole games through the real executable's headless driver against a live catalogue that
// fails: a service that throttles every search, a closed port, answers too slow to wait
// for, and a catalogue too small for a game of two products. The player is told once a run
// that the online catalogue is unavailable and may go on with the shipped lists; requests
// stay few, the log stays short, and quitting never waits for the network.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>

#include "tests/e2e/LiveGame.h"

namespace valomir::test {
namespace {

using Clock = std::chrono::steady_clock;

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.rfind(prefix, 0) == 0;
}

long searches(AmazonStandIn& standIn) {
  return standIn.stats()["searches"].get<long>();
}

// Whether the offer of the shipped lists is on screen (the dialog is made at the first frame).
bool offerOpen(LiveGame& game) {
  const json answer = game.ask({{"cmd", "get"}, {"name", "ButtonUseLists"}});
  return answer.value("ok", false) && answer.value("active", false);
}

// The text of the object at `path` below the offer's box.
std::string offerText(LiveGame& game, const std::string& path) {
  const json answer =
      game.ok({{"cmd", "get"}, {"path", "DialogLiveOffer/Body/ImageBackground/" + path}});
  return answer["text"].is_string() ? answer["text"].get<std::string>() : "";
}

// Lines of the game's log (driver answers and the log file) that contain `part`.
int countInLog(LiveGame& game, const std::string& part) {
  int n = 0;
  for (const std::string& line : game.allLog()) n += line.find(part) != std::string::npos;
  return n;
}

TEST(LiveFaultsTest, UnderThrottlingThePlayerIsOfferedTheShippedListsAndRequestsStayFew) {
  AmazonStandIn standIn;
  standIn.setMode("throttle");
  LiveGame game(standIn, "GameSceneGame1", "live-throttled");
  ASSERT_TRUE(game.started());
  const auto start = Clock::now();
  game.advance(0.2);
  EXPECT_FALSE(offerOpen(game));
  EXPECT_TRUE(game.active("loading"));

  // Two failed draws: the offer comes in a few seconds, in the player's language.
  ASSERT_TRUE(game.waitFor([&] { return offerOpen(game); }, 30));
  const double waited = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_LT(waited, 15.0);
  EXPECT_EQ(offerText(game, "TextTitle"), "Catálogo en línea no disponible");
  EXPECT_EQ(offerText(game, "Buttons/ButtonUseLists/Text"), "Usar los productos del juego");
  // Growing pauses: 0.5 s, 1 s, 2 s (each up to a quarter longer) between the searches.
  const long sent = searches(standIn);
  EXPECT_LE(sent, 4) << sent << " searches in " << waited << " s";

  // The game under the dialog takes no keys; Return takes the shipped lists.
  game.key("Return");
  EXPECT_FALSE(offerOpen(game));
  ASSERT_TRUE(game.waitFor([&] {
    const json picture = game.get("imageGame");
    return !game.active("loading") && picture["sprite"].is_string() &&
           !startsWith(picture["sprite"].get<std::string>(), "http");
  }));
  EXPECT_EQ(game.text("textNivell"), "1/10");
  EXPECT_EQ(game.field("CanvasGame", "isOffline"), true);
  const long afterChoice = searches(standIn);
  game.advance(2.0);
  EXPECT_EQ(searches(standIn), afterChoice) << "no live search once the lists were chosen";

  // The next game of the run plays the shipped lists at once, and the offer is not made
  // again.
  game.ok({{"cmd", "load"}, {"scene", "GameSceneGame1"}});
  game.advance(0.5);
  EXPECT_EQ(game.field("CanvasGame", "isOffline"), true);
  EXPECT_FALSE(offerOpen(game));
  EXPECT_EQ(searches(standIn), afterChoice);

  // The first failure with its reason, then counts; no answer body.
  EXPECT_EQ(countInLog(game, " intents: "), 1);
  const std::string file = game.logFile();
  EXPECT_EQ(file.find("<ItemSearchErrorResponse"), std::string::npos);
  EXPECT_EQ(file.find("You are submitting requests too quickly"), std::string::npos);
  EXPECT_LT(file.size(), 20'000u);
  game.ok({{"cmd", "quit"}});
  EXPECT_EQ(game.waitExit(5), 0);
}

TEST(LiveFaultsTest, WithThePortClosedTheOfferComesOnceAndWaitingOnStaysPolite) {
  AmazonStandIn standIn;
  standIn.stop();
  LiveGame game(standIn, "GameSceneGame1", "live-closed");
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(game.waitFor([&] { return offerOpen(game); }, 30));
  EXPECT_TRUE(game.active("ButtonKeepTrying"));
  // Escape closes the dialog (keep waiting), and does not leave the game.
  game.key("Escape");
  EXPECT_FALSE(offerOpen(game));
  EXPECT_EQ(game.ok({{"cmd", "scene"}})["scene"], "GameSceneGame1");
  // The game keeps trying, ever more slowly, and never offers again in this run.
  const auto until = Clock::now() + std::chrono::seconds(6);
  while (Clock::now() < until) {
    game.advance(0.1);
    EXPECT_FALSE(offerOpen(game));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(game.active("loading"));
  EXPECT_EQ(countInLog(game, " intents: "), 1);
  EXPECT_LE(countInLog(game, "failed requests in this run"), 3);

  // Quitting during a pause ends at once.
  const auto asked = Clock::now();
  game.ok({{"cmd", "quit"}});
  EXPECT_EQ(game.waitExit(5), 0);
  EXPECT_LT(Clock::now() - asked, std::chrono::seconds(2));
}

TEST(LiveFaultsTest, QuittingDuringASlowAnswerEndsAtOnce) {
  AmazonStandIn standIn;
  standIn.setMode("slow", 0, 20000);
  LiveGame game(standIn, "GameSceneGame1", "live-slow-quit");
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(game.waitFor([&] { return standIn.stats()["inFlight"].get<int>() >= 1; }));
  const auto asked = Clock::now();
  game.ok({{"cmd", "quit"}});
  EXPECT_EQ(game.waitExit(5), 0);
  // The figure itself comes from the benchmarks; this bound holds on a loaded machine.
  EXPECT_LT(Clock::now() - asked, std::chrono::seconds(2));
  EXPECT_EQ(searches(standIn), 1);
}

TEST(LiveFaultsTest, TwoProductRoundsNeverShowAProductTwiceEvenFromASmallCatalogue) {
  AmazonStandIn standIn;
  // Ten products in all, on every page: a game needs eleven. The first one stays in the
  // first place all game, long after it left the client's list of recent products, so the
  // last round must wait rather than compare it with itself.
  standIn.setMode("small");
  LiveGame game(standIn, "GameSceneGame2", "live-two-small");
  ASSERT_TRUE(game.started());
  std::vector<std::string> shown;
  bool offered = false;
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE("answer " + std::to_string(n));
    const bool ready = game.waitFor(
        [&] {
          if (offerOpen(game)) {
            game.key("Escape");  // keep waiting for the online catalogue
            offered = true;
          }
          return game.text("textNivell") == std::to_string(n) + "/10" && !game.active("loading2") &&
                 game.get("imageGame2")["sprite"].is_string();
        },
        12);
    if (!ready) break;
    if (n == 1) shown.push_back(game.get("imageGame")["sprite"].get<std::string>());
    shown.push_back(game.get("imageGame2")["sprite"].get<std::string>());
    game.advance(0.3);
    game.key("1");
    game.advance(1.0);
  }
  EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), shown.size())
      << "a product was shown twice in one game";
  EXPECT_GE(shown.size(), 6u);
  ASSERT_LE(shown.size(), 10u) << "eleven products cannot all be new";
  for (const std::string& picture : shown) EXPECT_TRUE(startsWith(picture, "http")) << picture;
  // The round without a new product waits, and the player was told the catalogue fails.
  EXPECT_TRUE(game.active("loading2"));
  EXPECT_TRUE(offered);
  game.ok({{"cmd", "quit"}});
  EXPECT_EQ(game.waitExit(5), 0);
}

}  // namespace
}  // namespace valomir::test
