// The games service as the game uses it: automatic sign-in across starts, the sign-in
// button and panel of a screen, leaderboards and achievements per game mode, cloud save.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "core/GamePref.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "services/GPSID.h"
#include "services/LocalGamesProvider.h"
#include "services/PlayGames.h"
#include "tests/game/GameBaseFixture.h"

namespace valomir::test {
namespace {

// A provider that records what the game asked and answers sign-in as told.
class FakeProvider : public SocialProvider {
 public:
  bool answer = true;
  bool holdAnswer = false;  // keep the sign-in result until deliver()
  bool authed = false;
  int signInRequests = 0;
  // Room for one held answer: a second sign-in request made before deliver() replaces the first
  // callback.
  Done pending;
  std::vector<std::pair<std::string, std::int64_t>> scores;
  std::vector<std::pair<std::string, double>> progress;
  std::vector<std::string> boardsShown;
  int achievementScreens = 0;

  std::string name() const override { return "fake"; }
  void authenticate(Done done) override {
    ++signInRequests;
    if (holdAnswer) {
      pending = std::move(done);
      return;
    }
    // The state changes before the callback runs, so code reacting to the answer already sees the
    // player as signed in or out.
    authed = answer;
    done(answer);
  }
  void deliver(bool ok) {
    authed = ok;
    // The callback is taken out and the slot emptied before it is called, so a callback that
    // starts another sign-in can store a new one without losing it. The explicit null matters
    // because a moved-from callable need not be empty. With nothing held, only the signed-in state
    // changes.
    Done d = std::move(pending);
    pending = nullptr;
    if (d) d(ok);
  }
  void signOut() override { authed = false; }
  bool isAuthenticated() const override { return authed; }
  std::string playerName() const override { return authed ? "tester" : ""; }
  // The completion callback is dropped here and in the two methods below, so a caller waiting for
  // it would wait for ever. The tests look at the recorded ids and values instead.
  void reportScore(const std::string& id, std::int64_t s, Done) override {
    scores.push_back({id, s});
  }
  void reportProgress(const std::string& id, double p, Done) override {
    progress.push_back({id, p});
  }
  void incrementAchievement(const std::string&, int, Done) override {}
  void showLeaderboardUI(const std::string& id) override { boardsShown.push_back(id); }
  void showAchievementsUI() override { ++achievementScreens; }
};

class PlayGamesTest : public GameBaseFixture {
 protected:
  // The base fixture is set up first, then its provider is replaced. The fixture shares ownership
  // of the fake, so a test can still read its records after installing another provider.
  void SetUp() override {
    GameBaseFixture::SetUp();
    fake = std::make_shared<FakeProvider>();
    PlayGames::setProvider(fake);
  }
  // What a start of the component does, without a screen.
  void startOnce() {
    if (PlayGames::automaticSignIN()) {
      // The 1 is stored before the attempt because this fake may answer at once. Success writes 0
      // and failure leaves the 1 standing; storing it afterwards would wipe out a success.
      PlayGames::setAutomaticSignIN(1);
      PlayGames::InicioSesionGooglePlayStatic();
    }
  }
  std::shared_ptr<FakeProvider> fake;
};

TEST_F(PlayGamesTest, AutomaticSignInAcrossStarts) {
  enum Step { Start, Button };
  struct Case {
    const char* story;
    std::vector<std::pair<Step, bool>> steps;  // step and the sign-in answer it gets
    std::vector<int> requestsAfter;            // sign-in requests after each step
    int automaticAtEnd;
  };
  // In the cancel case the first start fails and leaves the 1, so the next two starts ask nothing
  // and the count stays at 1. In the third case the button asks regardless, success puts the 0
  // back, and the last start makes request 3.
  const Case cases[] = {
      {"success keeps signing in", {{Start, true}, {Start, true}, {Start, true}}, {1, 2, 3}, 0},
      {"cancel stops automatic attempts",
       {{Start, false}, {Start, true}, {Start, true}},
       {1, 1, 1},
       1},
      {"button success restores them",
       {{Start, false}, {Start, true}, {Button, true}, {Start, true}},
       {1, 1, 2, 3},
       0},
      {"button failure does not", {{Start, false}, {Button, false}, {Start, true}}, {1, 2, 2}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    // Removing both keys makes each case begin like a new installation, whatever the previous one
    // left behind.
    prefs.deleteKey("automaticSignIN");
    prefs.deleteKey("isFirtstTimeAutomatic");
    fake->signInRequests = 0;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      // Set before every step, but used only if the step really asks: the true given to a
      // suppressed start has no influence.
      fake->answer = c.steps[i].second;
      if (c.steps[i].first == Start)
        startOnce();
      else
        PlayGames::InicioSesionGooglePlayStatic();
      EXPECT_EQ(fake->signInRequests, c.requestsAfter[i]) << "after step " << i;
    }
    // The default of -1 tells a key that was not written from a stored 0 or 1.
    EXPECT_EQ(prefs.getInt("isFirtstTimeAutomatic", -1), 1);
    EXPECT_EQ(prefs.getInt("automaticSignIN", -1), c.automaticAtEnd);
  }
}

TEST_F(PlayGamesTest, FirstCallOfAnInstallationSaysYesOnce) {
  // Asking has a side effect: the first call stores the flag, so later calls answer false. The
  // automatic check that follows still says yes, because nothing has switched it off.
  EXPECT_TRUE(PlayGames::isFirtstTimeAutomatic());
  EXPECT_TRUE(PlayGames::automaticSignIN());
  EXPECT_FALSE(PlayGames::isFirtstTimeAutomatic());
  // The value reads the other way round from its name: 1 stops automatic sign-in and 0 allows it.
  PlayGames::setAutomaticSignIN(1);
  EXPECT_FALSE(PlayGames::automaticSignIN());
  PlayGames::setAutomaticSignIN(0);
  EXPECT_TRUE(PlayGames::automaticSignIN());
}

TEST_F(PlayGamesTest, AchievementOfModeAndEvent) {
  struct Case {
    int mode;
    bool correctes;
    const char* id;  // empty: nothing reported
  };
  // Modes 3 and 4 have an achievement for finishing but none for the right answers, and modes 0
  // and 5 have neither. The fake must then receive no call at all, not one with an empty id.
  const Case cases[] = {
      {1, true, "achievement_right_mode1"},
      {1, false, "achievement_finish_mode1"},
      {2, true, "achievement_right_mode2"},
      {2, false, "achievement_finish_mode2"},
      {3, true, ""},
      {3, false, "achievement_finish_mode3"},
      {4, true, ""},
      {4, false, "achievement_finish_mode4"},
      {0, true, ""},
      {0, false, ""},
      {5, false, ""},
  };
  for (const auto& c : cases) {
    fake->progress.clear();
    GamePref::saveGameMode(c.mode);
    PlayGames::unlockArchievement(c.correctes);
    SCOPED_TRACE(std::to_string(c.mode) + (c.correctes ? " right" : " finished"));
    if (*c.id == 0) {
      EXPECT_TRUE(fake->progress.empty());
    } else {
      ASSERT_EQ(fake->progress.size(), 1u);
      EXPECT_EQ(fake->progress[0].first, c.id);
      // Progress is a percentage, so 100 unlocks the achievement in one step.
      EXPECT_EQ(fake->progress[0].second, 100.0);
    }
  }
}

TEST_F(PlayGamesTest, ScoresGoToTheLeaderboardOfTheMode) {
  // With sign-in refused the player stays signed out, so each board request has to ask again. Had
  // the first one succeeded, the later ones would have opened boards and the count of 4 would not
  // hold.
  fake->answer = false;
  for (int mode : {0, 1, 2, 3, 4, 5}) {
    GamePref::saveGameMode(mode);
    // The score carries the mode in it, so a score sent to the wrong board is visible: mode 3 must
    // arrive as 300. Scores are passed on while signed out, and those of modes 0 and 5 are
    // dropped.
    PlayGames::reportScore(100 * mode);
    PlayGames::showLeaderBoardGameMode();
  }
  EXPECT_EQ(fake->scores,
            (std::vector<std::pair<std::string, std::int64_t>>{{"leaderboard_mode1", 100},
                                                               {"leaderboard_mode2", 200},
                                                               {"leaderboard_mode3", 300},
                                                               {"leaderboard_mode4", 400}}));
  // Signed out: each screen request asked to sign in instead (modes 1 to 4 only).
  EXPECT_TRUE(fake->boardsShown.empty());
  EXPECT_EQ(fake->signInRequests, 4);
}

TEST_F(PlayGamesTest, IdsAreTrimmedAndComeFromSettings) {
  // A setting replaces the built-in id: this key serves the board of mode 1, the next one the
  // finishing achievement of mode 4.
  settings.set("leaderboard_escribir_valomir", "CgkIlocalBoard1xx");
  settings.set("achievement_finalizar__el_ms_caro", "CgkIlocalAchiev4x");
  GamePref::saveGameMode(1);
  PlayGames::reportScore(5);
  // An id given by the caller takes precedence over the mode's own, and blanks and tabs around it
  // are cut off before it reaches the provider.
  PlayGames::reportScore(6, "  board_x \t");
  PlayGames::unlockArchievement(" ach_y ");
  GamePref::saveGameMode(4);
  PlayGames::unlockArchievement(false);
  EXPECT_EQ(fake->scores, (std::vector<std::pair<std::string, std::int64_t>>{
                              {"CgkIlocalBoard1xx", 5}, {"board_x", 6}}));
  ASSERT_EQ(fake->progress.size(), 2u);
  EXPECT_EQ(fake->progress[0].first, "ach_y");
  EXPECT_EQ(fake->progress[1].first, "CgkIlocalAchiev4x");
}

TEST_F(PlayGamesTest, ScreensWhenSignedInElseSignIn) {
  fake->answer = false;
  PlayGames::showLeaderBoardStatic();
  PlayGames::showArchivementsStatic();
  PlayGames::showLeaderBoard("leaderboard_mode2");
  EXPECT_EQ(fake->signInRequests, 3);
  EXPECT_TRUE(fake->boardsShown.empty());  // a sign-in does not open the screen by itself
  EXPECT_EQ(fake->achievementScreens, 0);
  // Signed in by setting the state directly, with no request, so the count has to remain 3 until
  // the end.
  fake->authed = true;
  PlayGames::showLeaderBoardStatic();
  PlayGames::showLeaderBoard("leaderboard_mode2");
  PlayGames::showArchivementsStatic();
  // The general leaderboard call names no board, which arrives as an empty id. A call with an id
  // passes that id on.
  EXPECT_EQ(fake->boardsShown, (std::vector<std::string>{"", "leaderboard_mode2"}));
  EXPECT_EQ(fake->achievementScreens, 1);
  EXPECT_EQ(fake->signInRequests, 3);
}

// Signed out, a press signs in and the screen asked for opens once the sign-in has worked:
// at once, later when the answer comes later, never after a failed one or once the screen
// that asked has been left.
TEST_F(PlayGamesTest, ASignInForAScreenOpensItOnceItWorked) {
  PlayGames::showLeaderBoard("leaderboard_mode2");
  PlayGames::showArchivementsStatic();
  EXPECT_EQ(fake->signInRequests, 1) << "signed in by the first press, the second opens at once";
  EXPECT_EQ(fake->boardsShown, (std::vector<std::string>{"leaderboard_mode2"}));
  EXPECT_EQ(fake->achievementScreens, 1);

  // Signs out behind the game's back and holds the next answer, to separate the press from the
  // moment its screen may open.
  fake->authed = false;
  fake->holdAnswer = true;
  PlayGames::showLeaderBoardStatic();
  EXPECT_EQ(fake->boardsShown.size(), 1u) << "nothing before the answer";
  fake->deliver(true);
  EXPECT_EQ(fake->boardsShown, (std::vector<std::string>{"leaderboard_mode2", ""}));

  fake->authed = false;
  PlayGames::showArchivementsStatic();
  // The failed answer also ends the wish to see the achievements; it is not kept for a later
  // sign-in.
  fake->deliver(false);
  EXPECT_EQ(fake->achievementScreens, 1) << "a failed sign-in opens nothing";
  fake->deliver(true);  // a later sign-in of its own does not open it either
  EXPECT_EQ(fake->achievementScreens, 1);
}

// The component names its panel and buttons by path, so renaming an object here means changing the
// path too. The sign-in button starts visible and the load button hidden, which lets the tests see
// both being switched.
const char* kScreen = R"({"objects": [{"name": "Canvas", "children": [
  {"name": "PanelSignedIn", "components": [{"type": "Image"}], "children": [
    {"name": "ButtonLeaderBoard", "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "ButtonArchievements", "components": [{"type": "Image"}, {"type": "Button"}]}]},
  {"name": "ButtonSignIn", "active": true, "components": [{"type": "Image"}, {"type": "Button"}]},
  {"name": "ButtonLoad", "active": false, "components": [{"type": "Image"}, {"type": "Button"}]},
  {"name": "Games", "components": [{"type": "PlayGames", "panelIsSignIn": "Canvas/PanelSignedIn",
     "buttonSignIn": "Canvas/ButtonSignIn", "buttonUiSave": "Canvas/ButtonLoad"}]}
]}]})";

class PlayGamesScreenTest : public PlayGamesTest {
 protected:
  void SetUp() override {
    PlayGamesTest::SetUp();
    // Scene texts are stored under "scenes/" plus the name given to loadSceneNow. The component
    // types are registered before any load, since the scene text refers to PlayGames by its type
    // name.
    resources.texts["scenes/Menu"] = kScreen;
    resources.texts["scenes/Other"] = R"({"objects": [{"name": "Empty"}]})";
    eng = std::make_unique<engine::Engine>(ctx);
    registerGameComponents(eng->registry());
  }
  void TearDown() override {
    // The engine was built on the fixture's context, so it goes first, while that context still
    // stands.
    eng.reset();
    PlayGamesTest::TearDown();
  }
  void open() {
    ASSERT_TRUE(eng->loadSceneNow("Menu"));
    eng->frame(1.0 / 60);
  }
  // Dereferences the result unchecked, so the path must exist in the current scene. Where an
  // object may be gone, the tests call find themselves and compare with null.
  engine::GameObject& at(const std::string& path) { return *eng->scene()->find("Canvas/" + path); }
  bool panelShown() { return at("PanelSignedIn").activeSelf(); }
  bool buttonShown() { return at("ButtonSignIn").activeSelf(); }
  std::unique_ptr<engine::Engine> eng;
};

TEST_F(PlayGamesScreenTest, SignInResultShowsPanelOrButton) {
  struct Case {
    bool answer;
    bool panel, button;
  };
  for (const Case& c : {Case{true, true, false}, Case{false, false, true}}) {
    SCOPED_TRACE(c.answer);
    // Without this the second round would depend on what the first one stored. Removing the key
    // makes the opening of the screen attempt a sign-in again.
    prefs.deleteKey("isFirtstTimeAutomatic");
    fake->answer = c.answer;
    open();
    EXPECT_EQ(panelShown(), c.panel);
    EXPECT_EQ(buttonShown(), c.button);
    EXPECT_FALSE(at("ButtonLoad").activeSelf());  // cloud save is off
  }
}

TEST_F(PlayGamesScreenTest, ButtonsOfTheScreen) {
  // Both keys are needed: with the first-time flag missing, the screen would sign in despite the 1
  // below.
  prefs.setInt("isFirtstTimeAutomatic", 1);
  prefs.setInt("automaticSignIN", 1);  // no automatic attempt
  open();
  EXPECT_EQ(fake->signInRequests, 0);
  EXPECT_FALSE(panelShown());
  EXPECT_TRUE(buttonShown());
  ASSERT_TRUE(eng->click(at("ButtonSignIn")));
  EXPECT_EQ(fake->signInRequests, 1);
  EXPECT_TRUE(panelShown());
  EXPECT_FALSE(buttonShown());
  EXPECT_EQ(prefs.getInt("automaticSignIN", -1), 0);
  // The scene text gives these buttons no handler, so this also shows that code connects them when
  // the screen starts.
  ASSERT_TRUE(eng->click(at("PanelSignedIn/ButtonLeaderBoard")));
  ASSERT_TRUE(eng->click(at("PanelSignedIn/ButtonArchievements")));
  EXPECT_EQ(fake->boardsShown, std::vector<std::string>{""});
  EXPECT_EQ(fake->achievementScreens, 1);
}

TEST_F(PlayGamesScreenTest, LateResultAfterTheScreenClosedLeavesItAlone) {
  // Held before the screen opens, because opening it already sends the automatic request.
  fake->holdAnswer = true;
  open();
  ASSERT_EQ(fake->signInRequests, 1);
  ASSERT_NE(PlayGames::panelSignInStatic(), nullptr);
  ASSERT_TRUE(eng->loadSceneNow("Other"));
  eng->frame(1.0 / 60);
  EXPECT_EQ(PlayGames::panelSignInStatic(), nullptr);
  EXPECT_EQ(PlayGames::buttonsIsSignInStatic(), nullptr);
  fake->deliver(true);  // must not touch the destroyed widgets
  // The late answer still counts for the preference, which goes back to 0; only the widgets are
  // left out.
  EXPECT_EQ(prefs.getInt("automaticSignIN", -1), 0);
}

// A board asked for on one screen does not open over the next one when the sign-in
// answers after the player moved on; asked for on the screen still shown, it opens.
TEST_F(PlayGamesScreenTest, ABoardAskedForOnALeftScreenStaysClosed) {
  fake->holdAnswer = true;
  open();
  PlayGames::showLeaderBoardStatic();
  ASSERT_TRUE(eng->loadSceneNow("Other"));
  eng->frame(1.0 / 60);
  fake->deliver(true);
  EXPECT_TRUE(fake->boardsShown.empty());
  fake->authed = false;
  // Asked again from the new screen, which contains no PlayGames component: the static call works
  // without one, and the board opens because the screen has not changed since.
  PlayGames::showLeaderBoardStatic();
  fake->deliver(true);
  EXPECT_EQ(fake->boardsShown, (std::vector<std::string>{""}));
}

// The screen stays but its signed-in panel is taken down (the registration still names it):
// the late result must find it gone and leave the rest of the screen right.
TEST_F(PlayGamesScreenTest, LateResultAfterTheRegisteredPanelWentLeavesItAlone) {
  fake->holdAnswer = true;
  open();
  ASSERT_EQ(fake->signInRequests, 1);
  eng->destroy(at("PanelSignedIn"));
  // The frame lets the destruction finish, so the lookup and the static accessor can both be
  // checked for null. The button's registration has to survive this.
  eng->frame(1.0 / 60);
  ASSERT_EQ(eng->scene()->find("Canvas/PanelSignedIn"), nullptr);
  EXPECT_EQ(PlayGames::panelSignInStatic(), nullptr);
  EXPECT_NE(PlayGames::buttonsIsSignInStatic(), nullptr);
  fake->deliver(true);
  EXPECT_FALSE(buttonShown());
  // A refused sign-in afterwards must bring the button back, which proves that the missing panel
  // does not stop the rest of the screen from being updated.
  fake->holdAnswer = false;
  fake->answer = false;
  PlayGames::InicioSesionGooglePlayStatic();
  EXPECT_TRUE(buttonShown());
}

TEST_F(PlayGamesScreenTest, CloudSaveAfterSignInWithTheLocalService) {
  PlayGames::setProvider(std::make_shared<LocalGamesProvider>());
  // Switched on before the screen opens, since the local service signs in during open() and the
  // save follows from that sign-in.
  PlayGames::isSaveClound() = true;
  open();
  EXPECT_TRUE(panelShown());
  EXPECT_TRUE(at("ButtonLoad").activeSelf());
  EXPECT_TRUE(logHas("INFO Saving progress to the cloud..."));
  // The local service keeps saved games as files under the data directory, so the save can be
  // confirmed on disk as well as in the log.
  EXPECT_TRUE(
      std::filesystem::is_regular_file(app.dataDir / "saved_games" / "partida_guardada.save"));
  EXPECT_TRUE(logHas("saveProgress: #"));  // read back and handed to GamePref
  EXPECT_TRUE(PlayGames::mSaving());
}

}  // namespace
}  // namespace valomir::test
