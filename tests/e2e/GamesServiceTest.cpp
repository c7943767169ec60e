// The games service as a player meets it in the real executable, through the headless
// driver: the start screen signs in by itself on a fresh installation and shows the
// leaderboards and achievements buttons; signed out it offers a sign-in button; the keys G,
// A and C do what the buttons do; the summary's buttons open their overlay on the first
// press, signing in first; with cloud save switched on a sign-in writes a saved game whose
// cover is 1024 x 700, and the load button opens the picker.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/ImageData.h"
#include "services/SavedGamesFolder.h"
#include "tests/support/DriverProcess.h"

namespace {

using nlohmann::json;
using testsupport::DriverProcess;

constexpr const char* kLeaderboards = "GamesOverlayLeaderboard";
constexpr const char* kAchievements = "GamesOverlayAchievements";
constexpr const char* kSavedGames = "GamesOverlaySavedGames";

class GamesServiceE2ETest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The local service names its player after the OS user.
    const char* user = std::getenv("USER");
    oldUser_ = user ? user : "";
    hadUser_ = user != nullptr;
    setenv("USER", "ada", 1);
  }
  void TearDown() override {
    if (hadUser_)
      setenv("USER", oldUser_.c_str(), 1);
    else
      unsetenv("USER");
  }
  // The game with this test's data folder, English system, seed 3, opening `scene` (the
  // start screen when empty), with the settings `settings` when given.
  std::vector<std::string> args(const std::string& scene = "", const json& settings = {}) const {
    testsupport::DriverArgs a{.dataDir = dataDir_.path(), .scene = scene};
    if (!settings.is_null()) {
      a.settings = dataDir_.path() / "settings.json";
      std::ofstream(a.settings) << settings.dump();
    }
    return a.build();
  }
  // Whether an object of that name is on screen (the driver answers an error otherwise).
  static bool shown(DriverProcess& game, const std::string& name) {
    const json answer = game.ask({{"cmd", "get"}, {"name", name}});
    return answer.value("ok", false) && answer.value("active", false);
  }
  // Stores what a start after a cancelled sign-in finds: no more automatic attempts.
  static void signedOutInstallation(DriverProcess& game) {
    game.setInt("isFirtstTimeAutomatic", 1);
    game.setInt("automaticSignIN", 1);
  }
  testsupport::TempDataDir dataDir_{
      std::string("games-") + ::testing::UnitTest::GetInstance()->current_test_info()->name()};
  std::string oldUser_;
  bool hadUser_ = false;
};

TEST_F(GamesServiceE2ETest, FreshInstallationSignsInAtStartAndOpensBoardsByTouchAndKeys) {
  DriverProcess game(args());
  ASSERT_TRUE(game.started());
  game.advance(0.3);
  EXPECT_EQ(game.prefInt("isFirtstTimeAutomatic", -1), 1);
  EXPECT_EQ(game.prefInt("automaticSignIN", -1), 0) << "the sign-in worked";
  EXPECT_TRUE(game.active("PanelSignIn"));
  EXPECT_FALSE(game.active("ButtonSignIn"));
  EXPECT_FALSE(game.active("ButtonUiSave")) << "cloud save is off unless set";
  EXPECT_TRUE(game.active("ButtonLeaderBoard"));
  EXPECT_TRUE(game.active("ButtonArchievements"));

  game.click("ButtonLeaderBoard");
  game.advance(0.1);
  ASSERT_TRUE(shown(game, kLeaderboards));
  EXPECT_NE(game.text("textList").find("Guess the price"), std::string::npos);
  game.key("Escape");
  game.advance(0.1);
  EXPECT_FALSE(shown(game, kLeaderboards));
  EXPECT_EQ(game.scene(), "MainScene");

  game.key("A");
  game.advance(0.1);
  EXPECT_TRUE(shown(game, kAchievements));
  game.key("Escape");
  game.advance(0.1);
  game.key("G");
  game.advance(0.1);
  EXPECT_TRUE(shown(game, kLeaderboards)) << "signed in, G opens the leaderboards";
  game.quit();
}

TEST_F(GamesServiceE2ETest, SignedOutTheButtonSignsInAndThenTheBoardsOpen) {
  {
    DriverProcess first(args("GameSceneSelect"));
    ASSERT_TRUE(first.started());
    signedOutInstallation(first);
    first.quit();
  }
  for (const std::string how : {"click", "key"}) {
    SCOPED_TRACE(how);
    DriverProcess game(args());
    ASSERT_TRUE(game.started());
    game.advance(0.3);
    EXPECT_EQ(game.prefInt("automaticSignIN", -1), 1) << "no attempt after a cancelled one";
    ASSERT_TRUE(game.active("ButtonSignIn"));
    EXPECT_FALSE(game.active("PanelSignIn"));
    if (how == "click")
      game.click("ButtonSignIn");
    else
      game.key("G");
    game.advance(0.1);
    EXPECT_TRUE(game.active("PanelSignIn"));
    EXPECT_FALSE(game.active("ButtonSignIn"));
    EXPECT_FALSE(shown(game, kLeaderboards)) << "the sign-in button only signs in";
    EXPECT_EQ(game.prefInt("automaticSignIN", -1), 0);
    game.quit();
    // The next start signs in by itself again; put it back for the next round.
    DriverProcess again(args("GameSceneSelect"));
    ASSERT_TRUE(again.started());
    signedOutInstallation(again);
    again.quit();
  }
  // Signed out, A signs in and opens the achievements at once.
  DriverProcess game(args());
  ASSERT_TRUE(game.started());
  game.advance(0.3);
  ASSERT_TRUE(game.active("ButtonSignIn"));
  game.key("A");
  game.advance(0.1);
  EXPECT_TRUE(game.active("PanelSignIn"));
  EXPECT_TRUE(shown(game, kAchievements));
  game.quit();
}

// Signed out on the summary (no sign-in was tried at this start), each button signs in and
// opens its overlay on the first press; the best score reported before any sign-in is
// already the OS user's.
TEST_F(GamesServiceE2ETest, SummaryButtonsOpenTheirOverlayOnTheFirstPress) {
  for (const char* button : {"ButtonOpenLeaderBoard", "ButtonOpenAchievements"}) {
    SCOPED_TRACE(button);
    DriverProcess game(args("GameSceneSelect"));
    ASSERT_TRUE(game.started());
    signedOutInstallation(game);
    game.setInt("game_mode", 3);
    game.setInt("POINTS_TEMA_GAME3es", 4200);  // no start screen ran: the language is "es"
    game.ok({{"cmd", "load"}, {"scene", "FinishScene"}});
    game.advance(0.1);
    game.click(button);
    game.advance(0.1);
    const bool leaderboard = std::string(button) == "ButtonOpenLeaderBoard";
    ASSERT_TRUE(shown(game, leaderboard ? kLeaderboards : kAchievements));
    const std::string list = game.text("textList");
    if (leaderboard) {
      EXPECT_NE(list.find("> 1. ada   4200"), std::string::npos) << list;
    } else {
      EXPECT_NE(list.find("[x] "), std::string::npos) << "the finish achievement of mode 3";
    }
    game.quit();
  }
}

TEST_F(GamesServiceE2ETest, CloudSaveWritesACoverOf1024x700AndTheLoadButtonOpensThePicker) {
  const json settings = {{"isSaveClound", true}};
  DriverProcess game(args("", settings));
  ASSERT_TRUE(game.started());
  game.advance(0.3);
  ASSERT_TRUE(game.active("PanelSignIn"));
  EXPECT_TRUE(game.active("ButtonUiSave"));

  std::optional<valomir::SavedGamesFolder::Entry> save =
      valomir::SavedGamesFolder(dataDir_.path() / "saved_games").load("partida_guardada");
  ASSERT_TRUE(save.has_value()) << "a sign-in with cloud save on writes the saved game";
  EXPECT_EQ(std::string(save->data.begin(), save->data.end()), "#");
  ASSERT_FALSE(save->coverPng.empty());
  std::optional<engine::ImageData> cover = engine::decodeImage(std::string_view(
      reinterpret_cast<const char*>(save->coverPng.data()), save->coverPng.size()));
  ASSERT_TRUE(cover.has_value());
  EXPECT_EQ(cover->width, 1024);
  EXPECT_EQ(cover->height, 700);

  game.click("ButtonUiSave");
  game.advance(0.1);
  EXPECT_TRUE(shown(game, kSavedGames));
  EXPECT_TRUE(game.active("ButtonSave0"));
  game.key("Escape");
  game.advance(0.1);
  EXPECT_FALSE(shown(game, kSavedGames));
  game.key("C");
  game.advance(0.1);
  EXPECT_TRUE(shown(game, kSavedGames));
  game.quit();
}

}  // namespace
