// The end-of-game summary in the real "FinishScene": what it shows for a finished game
// (score, best score, counts, closing phrase, thumbnails with the wrong ones crossed), what
// it reports to the games service, the coin reward and how the wallet ends however early
// the player leaves, and its buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "coins/CoinsHelper.h"
#include "core/GamePref.h"
#include "core/Idioma.h"
#include "core/Logs.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "game/CanvasFinish.h"
#include "game/CanvasGame.h"
#include "game/CanvasGame2.h"
#include "game/Frases.h"
#include "services/GPSID.h"
#include "services/PlayGames.h"
#include "services/SocialProvider.h"
#include "tests/game/CanvasGameTestWorld.h"

namespace valomir {
namespace {

// Records what the summary asks of the games service.
class RecordingGames : public SocialProvider {
 public:
  // Tests flip this by hand to play a signed-out player. signOut() clears it too, but a sign-in
  // request leaves it as it is.
  bool signedIn = true;
  int signInRequests = 0;
  std::vector<std::pair<std::string, std::int64_t>> scores;
  std::vector<std::string> unlocked;
  std::vector<std::string> boardsShown;
  int achievementScreens = 0;

  std::string name() const override { return "recording"; }
  // Answers at once, within the call, and always with failure, so a signed-out player stays signed
  // out after asking. The callback may be empty, hence the check before it is called.
  void authenticate(Done done) override {
    ++signInRequests;
    if (done) done(false);
  }
  void signOut() override { signedIn = false; }
  bool isAuthenticated() const override { return signedIn; }
  std::string playerName() const override { return signedIn ? "tester" : ""; }
  // The callback is dropped: a caller that waits for its report to be confirmed hears nothing.
  // Entries keep the order of the calls.
  void reportScore(const std::string& id, std::int64_t s, Done) override {
    scores.push_back({id, s});
  }
  // The progress value is ignored, so a report of any size counts as unlocked here.
  void reportProgress(const std::string& id, double, Done) override { unlocked.push_back(id); }
  // Leaves no trace: no test here can tell whether an increment was asked for.
  void incrementAchievement(const std::string&, int, Done) override {}
  void showLeaderboardUI(const std::string& id) override { boardsShown.push_back(id); }
  void showAchievementsUI() override { ++achievementScreens; }
};

// Products of the shipped lists, one per question.
const std::array<std::string, 10> kPremis = {
    "10_bandages",    "12_water_glasses",   "15_handel_messiah",     "16_violin",
    "18_pool_balls",  "20_kids_wall_clock", "3_mechanical_keyboard", "4_toy_xylophone",
    "6_changing_bag", "9_strawberries"};

// A test first calls finished(), which writes the preferences and the static question data, and
// then open(), which loads the scene that reads them. Changes to a single value, such as one
// product or the old best score, belong between the two, because finished() overwrites the data
// and open() already shows it.
class CanvasFinishTest : public ::testing::Test {
 protected:
  void SetUp() override {
    games = std::make_shared<RecordingGames>();
    // The provider, the debug switch and the coin statics below are shared by the whole process,
    // so each test sets them again instead of inheriting what the last one left.
    PlayGames::setProvider(games);
    Logs::isDebug() = true;
    // This static points at a label in a scene; a pointer kept from an earlier test would refer to
    // a label that is gone.
    CoinsHelper::textCoinsStatic() = nullptr;
    CoinsHelper::coinsInFlight() = 0;
  }
  void TearDown() override {
    // The "Empty" scene is registered by open(), so a test that never opens the summary has to
    // register it itself. The recorder is taken away only afterwards, so it is still in place
    // while the summary closes.
    world.engine->loadSceneNow("Empty");  // the summary closes while the world still stands
    PlayGames::setProvider(nullptr);
  }

  // A finished game: its mode, language, score, right answers (and ten minus them wrong).
  void finished(int mode, const std::string& lang, int score, int right) {
    // Language and mode come first because pointsKey() takes no arguments and depends on both: the
    // score must land under the key of this game, not of the one before.
    world.prefs.setString(Idioma::IDIOMA, lang);
    world.prefs.setInt("game_mode", mode);
    world.prefs.setInt(GamePref::pointsKey(), score);
    world.prefs.setInt("encerts", right);
    world.prefs.setInt("errades", 10 - right);
    CanvasGame::premis() = kPremis;
    // The right answers come first: with right = 6, questions 0 to 5 are right and 6 to 9 wrong. A
    // test that needs another order replaces the array afterwards.
    for (int i = 0; i < 10; ++i) CanvasGame::encerts()[i] = i < right;
  }
  void open() {
    world.resources.scenes["Empty"] = R"({"objects": [{"name": "Nothing"}]})";
    ASSERT_TRUE(world.engine->loadSceneNow("FinishScene"));
    // One frame runs before anything is read, so the timed tests start about 0.017 s into the
    // summary.
    world.engine->frame(1.0 / 60.0);
    // Looked up after each load, since the component of the previous summary went with its scene.
    finish = world.find<CanvasFinish>();
    ASSERT_NE(finish, nullptr);
  }
  // Leaves the summary for a screen that touches no coins.
  void leave() { ASSERT_TRUE(world.engine->loadSceneNow("Empty")); }
  // Moves game time, not real time, in steps of 0.02 s, fine enough to stop between a coin's start
  // and its landing 0.2 s later.
  void run(double seconds) { world.engine->advance(seconds, 0.02); }
  // Returns null without a scene or a match. It has to find inactive objects as well: the tests
  // ask hidden crosses and the hidden coin bundle for their state.
  engine::GameObject* object(const std::string& name) const {
    return world.engine->scene() ? world.engine->scene()->findByName(name) : nullptr;
  }
  // A missing object or label gives a marker text instead of a crash, so the failed comparison
  // names what was missing.
  std::string text(const std::string& name) const {
    engine::GameObject* o = object(name);
    auto* t = o ? o->getComponent<engine::Text>() : nullptr;
    return t ? t->text() : "<no text " + name + ">";
  }
  // Goes through the engine's own click, which can refuse and say why. The frame afterwards lets
  // the button's effect show before the test looks; if that changes the scene, finish no longer
  // points at a live component.
  void click(const std::string& name) {
    engine::GameObject* o = object(name);
    ASSERT_NE(o, nullptr) << name;
    std::string why;
    ASSERT_TRUE(world.engine->click(*o, &why)) << name << ": " << why;
    world.engine->frame(1.0 / 60.0);
  }
  // The stored wallet, not the number on screen: the "TextCoins" label lags behind it while coins
  // are in flight.
  int coins() { return CoinsHelper::getCoins(); }

  testing::TestWorld world;
  std::shared_ptr<RecordingGames> games;
  // Owned by the scene, so it is valid only until the next scene load.
  CanvasFinish* finish = nullptr;
};

bool contains(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

TEST_F(CanvasFinishTest, ShowsTheGamesStatistics) {
  finished(2, "es", 3450, 6);
  open();
  EXPECT_EQ(text("textActual"), "3450");
  EXPECT_EQ(text("textEncerts"), "6");
  EXPECT_EQ(text("textErrades"), "4");
  auto* tema = object("imageTema")->getComponent<engine::Image>();
  ASSERT_NE(tema->sprite(), nullptr);
  EXPECT_EQ(tema->sprite()->name, "ui/mode2");
}

TEST_F(CanvasFinishTest, ClosingPhraseFollowsTheRightAnswers) {
  enum Band { Mal, Bien, MuyBien };
  // Both sides of each limit: up to 4 right is Mal, 5 to 7 is Bien, from 8 on is MuyBien.
  const std::vector<std::pair<int, Band>> cases = {{0, Mal},  {4, Mal},     {5, Bien},
                                                   {7, Bien}, {8, MuyBien}, {10, MuyBien}};
  for (const char* lang : {"es", "en"}) {
    for (const auto& [right, band] : cases) {
      SCOPED_TRACE(std::string(lang) + " right " + std::to_string(right));
      finished(1, lang, 100, right);
      open();
      // Loads the lists for the language just set, so the phrase on screen is compared with lists
      // in the same language.
      Frases::carregarFrasesIdioma();
      const std::string phrase = text("textCompleto");
      // Each of the three checks compares two truths, so the phrase must be in its own list and
      // absent from the other two. A phrase added to two lists would fail here.
      EXPECT_EQ(contains(Frases::fraseMal(), phrase), band == Mal) << phrase;
      EXPECT_EQ(contains(Frases::fraseBienJugado(), phrase), band == Bien) << phrase;
      EXPECT_EQ(contains(Frases::fraseMuyBienJugado(), phrase), band == MuyBien) << phrase;
    }
  }
}

// The best of the mode and language is stored before it is shown, and it (not this game's
// score) is what the mode's leaderboard receives, after the game-finished achievement.
TEST_F(CanvasFinishTest, BestScoreIsShownAndReported) {
  struct Case {
    int mode;
    int oldBest, score, best;
  };
  // A lower score keeps the best, one point more replaces it (500 to 501), an equal one changes
  // nothing, and a best of 0 is still shown and reported.
  const std::vector<Case> cases = {
      {1, 500, 300, 500}, {1, 500, 501, 501}, {3, 0, 0, 0}, {4, 120, 120, 120}, {2, 0, 2200, 2200}};
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " best " + std::to_string(c.oldBest) +
                 " score " + std::to_string(c.score));
    // The recorder lives through all the cases; without clearing, the check for exactly one score
    // would count earlier cases too.
    games->scores.clear();
    games->unlocked.clear();
    finished(c.mode, "en", c.score, 5);
    // Must follow finished(), as the key depends on the mode and language set there.
    world.prefs.setInt(GamePref::bestScoreKey(), c.oldBest);
    open();
    // The key is spelled out as twice the mode plus the language, "6en" for mode 3, so a change of
    // the stored key is noticed.
    EXPECT_EQ(world.prefs.getInt(std::to_string(2 * c.mode) + "en", -1), c.best);
    EXPECT_EQ(text("textBest"), "Best score: " + std::to_string(c.best));
    ASSERT_EQ(games->scores.size(), 1u);
    EXPECT_EQ(games->scores[0].first, GPSID::leaderboardOfMode(c.mode));
    EXPECT_EQ(games->scores[0].second, c.best);
    EXPECT_EQ(games->unlocked, std::vector<std::string>{PlayGames::archievementFor(c.mode, false)});
  }
}

// The two-product game keeps a score of its own: its best key, its leaderboard, its
// picture. No mode's best score, leaderboard or achievement is touched by it, and a mode's
// game leaves its best alone.
TEST_F(CanvasFinishTest, TwoProductGameKeepsItsOwnScore) {
  const std::vector<std::pair<std::string, int>> modeBests = {
      {"2es", 100}, {"4es", 2500}, {"6es", 0}, {"8es", 40}};
  struct Game {
    int score;
    int best;
  };
  // The games build on each other: 6965 sets the best, 3000 leaves it, 7000 raises it. The stored
  // best is not reset between them.
  for (Game g : {Game{6965, 6965}, Game{3000, 6965}, Game{7000, 7000}}) {
    SCOPED_TRACE("score " + std::to_string(g.score));
    games->scores.clear();
    games->unlocked.clear();
    games->boardsShown.clear();
    // The preferences still say mode 1, whose best of 100 all three scores would beat; only the
    // flag set below keeps it untouched.
    finished(1, "es", g.score, 6);
    for (const auto& [key, value] : modeBests) world.prefs.setInt(key, value);
    CanvasGame2::lastGameWasGame2() = true;
    open();
    for (const auto& [key, value] : modeBests) EXPECT_EQ(world.prefs.getInt(key, -1), value) << key;
    EXPECT_EQ(world.prefs.getInt("BEST_GAME2es", -1), g.best);
    EXPECT_EQ(text("textActual"), std::to_string(g.score));
    EXPECT_EQ(text("textBest"), "Mejor puntuación: " + std::to_string(g.best));
    EXPECT_EQ(games->scores,
              (std::vector<std::pair<std::string, std::int64_t>>{{"leaderboard_game2", g.best}}));
    EXPECT_TRUE(games->unlocked.empty());
    auto* tema = object("imageTema")->getComponent<engine::Image>();
    ASSERT_NE(tema->sprite(), nullptr);
    EXPECT_EQ(tema->sprite()->name, "ui/game2");
    click("ButtonOpenLeaderBoard");
    EXPECT_EQ(games->boardsShown, std::vector<std::string>{"leaderboard_game2"});
    leave();
  }
  // Back to a mode: its own best moves, the two-product game's stays.
  CanvasGame2::lastGameWasGame2() = false;
  games->scores.clear();
  finished(1, "es", 9000, 6);
  open();
  EXPECT_EQ(world.prefs.getInt("2es", -1), 9000);
  EXPECT_EQ(world.prefs.getInt("BEST_GAME2es", -1), 7000);
  EXPECT_EQ(games->scores[0].first, GPSID::leaderboardOfMode(1));
}

// Wrong answers differ from right ones in shape as well as in colour: tinted and crossed.
TEST_F(CanvasFinishTest, ThumbnailsComeFromTheQuestionsFolderAndWrongOnesAreCrossed) {
  const std::array<bool, 10> pattern = {true,  false, true,  true, false,
                                        false, true,  false, true, true};
  for (const char* lang : {"es", "en", "ru"}) {
    SCOPED_TRACE(lang);
    finished(1, lang, 700, 6);
    // Replaces the order written by finished(), with the same six right answers but the wrong ones
    // scattered, so crosses put merely on the last four would fail.
    CanvasGame::encerts() = pattern;
    open();
    // Only English has a folder of its own here; Spanish and Russian share the common one.
    const std::string folder = std::string(lang) == "en" ? "images/en/" : "images/";
    ASSERT_EQ(finish->imagesPremis.size(), 10u);
    ASSERT_EQ(finish->imagesCross.size(), 10u);
    for (int i = 0; i < 10; ++i) {
      SCOPED_TRACE(i);
      // Object names count from 1 and the arrays from 0: question 0 is shown by "imagesPremis1".
      engine::GameObject* thumb = object("imagesPremis" + std::to_string(i + 1));
      engine::GameObject* cross = object("imagesCross" + std::to_string(i + 1));
      ASSERT_TRUE(thumb && cross);
      auto* picture = thumb->getComponent<engine::Image>();
      ASSERT_NE(picture->sprite(), nullptr);
      EXPECT_EQ(picture->sprite()->name, folder + kPremis[i]);
      const bool wrong = !pattern[i];
      EXPECT_EQ(cross->activeInHierarchy(), wrong);
      EXPECT_EQ(picture->color(), wrong ? finish->colorSemitransparent : engine::Color::white());
    }
    // If the tint were white, the colour check above could not tell a wrong answer from a right
    // one.
    EXPECT_NE(finish->colorSemitransparent, engine::Color::white()) << "the tint shows";
  }
}

TEST_F(CanvasFinishTest, AMissingPictureLeavesItsThumbnailEmpty) {
  finished(1, "es", 700, 10);
  // Index 3 is thumbnail 4 and index 7 is thumbnail 8. Thumbnail 5 is checked as well, to show
  // that a missing picture does not stop those after it.
  CanvasGame::premis()[3] = "no_such_product";
  CanvasGame::premis()[7] = "";
  open();
  EXPECT_EQ(object("imagesPremis4")->getComponent<engine::Image>()->sprite(), nullptr);
  EXPECT_EQ(object("imagesPremis8")->getComponent<engine::Image>()->sprite(), nullptr);
  EXPECT_NE(object("imagesPremis5")->getComponent<engine::Image>()->sprite(), nullptr);
}

// A score of 2 or more pays 10 coins in a flight; 0 or 1 hides the reward and pays nothing.
TEST_F(CanvasFinishTest, RewardNeedsAScoreOfTwo) {
  struct Case {
    int score;
    bool paid;
  };
  for (const Case& c : std::vector<Case>{{0, false}, {1, false}, {2, true}, {9000, true}}) {
    SCOPED_TRACE(c.score);
    CoinsHelper::saveCoins(100);
    finished(1, "es", c.score, 3);
    open();
    EXPECT_EQ(object("paquetCoin")->activeSelf(), c.paid);
    // Holds the wallet's final total, 100 + 10, not the reward; it stays 0 when nothing is paid.
    EXPECT_EQ(finish->finishCoins, c.paid ? 110 : 0);
    if (c.paid) {
      EXPECT_EQ(text("textCoins"), "+10");
    }
    run(3.0);
    EXPECT_EQ(coins(), c.paid ? 110 : 100) << "after the flight";
    EXPECT_FALSE(object("paquetCoin")->activeSelf()) << "the bundle goes at the end";
    leave();
    EXPECT_EQ(coins(), c.paid ? 110 : 100) << "after leaving";
  }
}

TEST_F(CanvasFinishTest, CoinsLandOneByOneAndCountTheLabelDown) {
  CoinsHelper::saveCoins(0);
  finished(1, "es", 800, 5);
  open();
  // Three labels take part, two of them differing only in a capital: "textCoinDown" counts the
  // coins still to leave, "TextCoins" shows the wallet as coins land, and "textCoins" keeps the
  // reward.
  EXPECT_EQ(text("textCoinDown"), "+10");
  EXPECT_EQ(coins(), 10) << "the reward is stored when it is decided";
  EXPECT_EQ(text("TextCoins"), "0") << "and shown as the coins land";
  run(1.01);
  EXPECT_EQ(text("textCoinDown"), "+9") << "the first coin left after 1 s";
  EXPECT_EQ(text("TextCoins"), "0");
  run(0.21);
  EXPECT_EQ(text("TextCoins"), "1") << "and landed on the coin counter 0.2 s later";
  // About 2.14 s after opening all ten coins have landed, and the countdown ends empty rather than
  // at "+0".
  run(0.9);
  EXPECT_EQ(text("textCoinDown"), "");
  EXPECT_EQ(text("TextCoins"), "10");
  EXPECT_EQ(coins(), 10);
  EXPECT_EQ(text("textCoins"), "+10") << "the reward label keeps the whole reward";
}

// However early the player leaves, the wallet ends exactly 10 coins higher than when the
// summary opened: the coins that landed plus the rest credited as it closes.
TEST_F(CanvasFinishTest, LeavingEarlyStillPaysExactlyTheReward) {
  struct Case {
    double leaveAfter;
    bool someLanded;  // part of the reward came by air before leaving
  };
  // The first coin leaves at 1 s and lands at 1.2 s, so at 1.05 s one is in the air but none has
  // arrived, and at 1.25 s the label has moved.
  const std::vector<Case> cases = {{0.0, false}, {0.5, false}, {1.05, false}, {1.25, true},
                                   {1.55, true}, {2.05, true}, {2.5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leaveAfter);
    CoinsHelper::saveCoins(40);
    finished(3, "en", 1200, 7);
    open();
    run(c.leaveAfter);
    EXPECT_EQ(coins(), 50) << "stored when decided";
    const int before = std::stoi(text("TextCoins"));
    if (c.someLanded)
      EXPECT_GT(before, 40);
    else
      EXPECT_EQ(before, 40);
    leave();
    EXPECT_EQ(coins(), 50);
    // Gives any coin still in flight when the scene closed the time to land and be counted twice.
    world.engine->advance(1.0);
    EXPECT_EQ(coins(), 50) << "nothing lands later";
  }
}

TEST_F(CanvasFinishTest, ShowingTheSummaryAgainPaysNothingMore) {
  CoinsHelper::saveCoins(0);
  finished(1, "es", 800, 5);
  open();
  // Stops in mid-flight, with some coins landed and others still to come.
  run(1.3);
  engine::GameObject* canvas = world.engine->scene()->find("Canvas");
  canvas->setActive(false);
  EXPECT_EQ(coins(), 10) << "the rest is credited when it is hidden";
  // Showing the canvas again must not start a second reward; 3 s would be enough for a whole new
  // flight to land.
  canvas->setActive(true);
  run(3.0);
  leave();
  EXPECT_EQ(coins(), 10);
}

TEST_F(CanvasFinishTest, PlayAgainKeepsTheModeAndCategory) {
  for (int mode = 1; mode <= 4; ++mode) {
    SCOPED_TRACE(mode);
    finished(mode, "es", 650, 5);
    world.prefs.setInt("category", 12);
    // Like the score and the counts, the level starts away from its reset value, so the checks
    // below prove that the button reset it.
    world.prefs.setInt(GamePref::nivellKey(), 11);
    open();
    click("ButtonPlayAgain");
    EXPECT_EQ(world.engine->sceneName(), "GameSceneGame1");
    EXPECT_EQ(GamePref::getGameMode(), mode);
    EXPECT_EQ(GamePref::getCategory(), 12);
    // The default of -1 tells a score reset to 0 from a key that was never written.
    EXPECT_EQ(world.prefs.getInt("POINTS_TEMA_GAME" + std::to_string(mode) + "es", -1), 0);
    EXPECT_EQ(GamePref::getEncerts(), 0);
    EXPECT_EQ(GamePref::getErrades(), 0);
    EXPECT_EQ(GamePref::getNivell(), 1);
  }
}

TEST_F(CanvasFinishTest, ServiceButtonsOpenTheModesLeaderboardAndTheAchievements) {
  finished(4, "es", 650, 5);
  open();
  click("ButtonOpenLeaderBoard");
  click("ButtonOpenAchievements");
  EXPECT_EQ(games->boardsShown, std::vector<std::string>{GPSID::leaderboardOfMode(4)});
  EXPECT_EQ(games->achievementScreens, 1);

  // The sign-in fails, so the list of boards must still hold only the one opened before.
  games->signedIn = false;
  click("ButtonOpenLeaderBoard");
  EXPECT_EQ(games->signInRequests, 1) << "signed out, the button asks to sign in";
  EXPECT_EQ(games->boardsShown.size(), 1u);
}

TEST_F(CanvasFinishTest, ShareScorePutsTheShareTextOnTheClipboard) {
  finished(1, "en", 650, 5);
  open();
  click("ButtonShareScore");
  const std::string shared = world.os.clipboard();
  std::string expected = Idioma::getText("compartir_punts");
  ASSERT_NE(expected.find("#appname"), std::string::npos);
  // Replaces each placeholder, eight characters long, and ends because the name put in does not
  // contain it.
  for (auto at = expected.find("#appname"); at != std::string::npos; at = expected.find("#appname"))
    expected.replace(at, 8, "Valomir");
  // Searching backwards from position 0 tests for a prefix: the text, a space and the start of a
  // link. What follows in the link is left open.
  EXPECT_EQ(shared.rfind(expected + " https://", 0), 0u) << shared;
}

TEST_F(CanvasFinishTest, HomeButtonOpensTheStartScreen) {
  finished(1, "es", 650, 5);
  open();
  click("ButtonHome");
  EXPECT_EQ(world.engine->sceneName(), "MainScene");
}

}  // namespace
}  // namespace valomir
