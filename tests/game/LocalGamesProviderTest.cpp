// The games service kept on this machine: profile, leaderboards in the preference store,
// achievements with their dates, saved games, and its overlays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/GameSetup.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "services/GPSID.h"
#include "services/LocalGamesProvider.h"
#include "tests/game/GameBaseFixture.h"

namespace valomir::test {
namespace {

// The test clock counts microseconds while scores and achievements keep seconds, so the expected
// dates use 86400 a day or divide the clock by 1'000'000.
constexpr std::int64_t kDay = 86'400'000'000;  // microseconds

// The provider is a member, so it is built before SetUp sets USER. The tests therefore rely on the
// name being read at sign-in or at the first report, not in the constructor.
class LocalGamesProviderTest : public GameBaseFixture {
 protected:
  void SetUp() override {
    GameBaseFixture::SetUp();
    setenv("USER", "ana", 1);
  }
  // Works only because authenticate calls back before it returns: the callback writes to a local
  // variable by reference. If it is not called, the result stays false.
  bool signIn(LocalGamesProvider& p) {
    bool result = false;
    p.authenticate([&](bool ok) { result = ok; });
    return result;
  }
  LocalGamesProvider provider;
};

// The name is empty until sign-in. The first sign-in takes it from USER and stores it, and from
// then on the stored name wins.
TEST_F(LocalGamesProviderTest, ProfileFromTheOsUserIsKept) {
  EXPECT_FALSE(provider.isAuthenticated());
  EXPECT_EQ(provider.playerName(), "");
  ASSERT_TRUE(signIn(provider));
  EXPECT_TRUE(provider.isAuthenticated());
  EXPECT_EQ(provider.playerName(), "ana");
  setenv("USER", "someone_else", 1);
  // A second provider shares nothing with the first but the preference store, so the name it
  // reports must have come from there.
  LocalGamesProvider again;
  ASSERT_TRUE(signIn(again));
  EXPECT_EQ(again.playerName(), "ana");  // the stored profile, not the new user
  again.signOut();
  EXPECT_FALSE(again.isAuthenticated());
}

// The control bytes 0x01 and 0x7F are dropped rather than replaced, which joins "bad" and "name",
// and the result is at most 32 bytes long.
TEST_F(LocalGamesProviderTest, OddUserNamesAreCleaned) {
  setenv("USER", "bad\x01name\x7Fwith_a_very_long_tail_that_goes_on_and_on", 1);
  ASSERT_TRUE(signIn(provider));
  std::string name = provider.playerName();
  EXPECT_EQ(name.substr(0, 7), "badname");
  EXPECT_LE(name.size(), 32u);
}

// A row changes only when the new score is strictly higher. The 9900 of day 1 replaces 0, while
// 4950 on day 2 and the equal 9900 on day 3 leave both score and date alone.
TEST_F(LocalGamesProviderTest, LeaderboardKeepsEachPlayersBestWithItsDate) {
  ASSERT_TRUE(signIn(provider));
  const std::int64_t start = wallClock.micros;
  const std::int64_t startSeconds = start / 1'000'000;
  // The summary reports the mode's best after every game: games of 0, 9900, 4950, 9900.
  int day = 0;
  for (std::int64_t score : {0, 9900, 4950, 9900}) {
    wallClock.micros = start + day++ * kDay;
    bool ok = false;
    provider.reportScore("leaderboard_mode2", score, [&](bool r) { ok = r; });
    // The callback reports success even when the score is too low to change the row.
    EXPECT_TRUE(ok) << score;
  }
  std::vector<LeaderboardScore> list = provider.scores("leaderboard_mode2");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].player, "ana");
  EXPECT_EQ(list[0].score, 9900);
  EXPECT_EQ(list[0].utcSeconds, startSeconds + 86400);  // the day 9900 was first made
  // A higher score replaces the row and its date.
  wallClock.micros = start + 10 * kDay;
  provider.reportScore("leaderboard_mode2", 9950);
  list = provider.scores("leaderboard_mode2");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].score, 9950);
  EXPECT_EQ(list[0].utcSeconds, startSeconds + 10 * 86400);
  EXPECT_TRUE(provider.scores("leaderboard_mode1").empty());
  // The store key is "local_leaderboard_" followed by the board's id, which itself begins with
  // "leaderboard_", hence the doubled word.
  auto stored = nlohmann::json::parse(prefs.getString("local_leaderboard_leaderboard_mode2"));
  EXPECT_EQ(stored.size(), 1u);
}

TEST_F(LocalGamesProviderTest, TheFirstReportNamesThePlayerAfterTheOsUser) {
  // Reported before any sign-in: the row is still the OS user's, not "Player".
  provider.reportScore("leaderboard_mode1", 300);
  std::vector<LeaderboardScore> list = provider.scores("leaderboard_mode1");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].player, "ana");
  ASSERT_TRUE(signIn(provider));
  EXPECT_EQ(provider.playerName(), "ana");
  // A lower score under the same name after sign-in must fall into the existing row. A second row
  // here would mean that the two reports used different names.
  provider.reportScore("leaderboard_mode1", 200);
  EXPECT_EQ(provider.scores("leaderboard_mode1").size(), 1u);
}

// "Player" rows count as the signed-in player's. So ana has 9900 at 2000, 1000 and 500, and the
// earliest date, 500, is kept. For bo the best is 7000 and its own date, 70, goes with it; the
// earlier 50 belongs to the score of 100.
TEST_F(LocalGamesProviderTest, OldRowsAreFoldedIntoOneBestPerPlayer) {
  ASSERT_TRUE(signIn(provider));
  // A board as older versions kept it: a row per report, "Player" before the first sign-in.
  prefs.setString("local_leaderboard_leaderboard_mode2", R"([
    {"player": "ana", "score": 9900, "utc": 2000},
    {"player": "ana", "score": 9900, "utc": 1000},
    {"player": "Player", "score": 9900, "utc": 500},
    {"player": "bo", "score": 100, "utc": 50},
    {"player": "ana", "score": 0, "utc": 10},
    {"player": "bo", "score": 7000, "utc": 70},
    {"player": "Player", "score": 4950, "utc": 20}])");
  struct Want {
    const char* player;
    std::int64_t score;
    std::int64_t utc;
  };
  const Want want[] = {{"ana", 9900, 500}, {"bo", 7000, 70}};
  std::vector<LeaderboardScore> list = provider.scores("leaderboard_mode2");
  ASSERT_EQ(list.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(list[i].player, want[i].player) << i;
    EXPECT_EQ(list[i].score, want[i].score) << i;
    EXPECT_EQ(list[i].utcSeconds, want[i].utc) << i;
  }
  // A lower report changes nothing; a higher one writes the folded form.
  provider.reportScore("leaderboard_mode2", 5000);
  // 5000 is below the folded best of 9900, so the date stays at 500.
  EXPECT_EQ(provider.scores("leaderboard_mode2")[0].utcSeconds, 500);
  provider.reportScore("leaderboard_mode2", 9990);
  auto stored = nlohmann::json::parse(prefs.getString("local_leaderboard_leaderboard_mode2"));
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0]["player"], "ana");
  EXPECT_EQ(stored[0]["score"], 9990);
  EXPECT_EQ(stored[1]["player"], "bo");
}

// The stored scores run from 1000 for p0 down to 971 for p29. The new 995 equals p5's and is
// placed after it, so it is at index 6 and is shown with rank 7.
TEST_F(LocalGamesProviderTest, OverlayRowsShowRankNameScoreDateAndMarkTheOwnRow) {
  ASSERT_TRUE(signIn(provider));
  nlohmann::json rows = nlohmann::json::array();
  for (int i = 0; i < 30; ++i)
    rows.push_back({{"player", "p" + std::to_string(i)}, {"score", 1000 - i}, {"utc", 0}});
  prefs.setString("local_leaderboard_leaderboard_mode1", rows.dump());
  provider.reportScore("leaderboard_mode1", 995);  // rank 6, after p0..p5 (p5 has 995 too)
  std::istringstream text(provider.leaderboardText("leaderboard_mode1", 20));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  // The own row is already among the first 20, so no extra lines are added for it.
  ASSERT_EQ(lines.size(), 20u);
  // A stored time of 0 is printed as the first day of 1970. The own row shows the day of the test
  // clock instead.
  EXPECT_EQ(lines[0], "1. p0   1000   1970-01-01");
  EXPECT_EQ(lines[6], std::string(LocalGamesProvider::kOwnRowMark) + "7. ana   995   2023-11-14");
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (i != 6) {
      // Searching backwards from position 0 can only match at the start of the line, so this says
      // that the line does not begin with the mark.
      EXPECT_NE(lines[i].rfind(LocalGamesProvider::kOwnRowMark, 0), 0u) << lines[i];
    }
  // A low own score still shows, below the top rows.
  prefs.setString("local_leaderboard_leaderboard_mode3", rows.dump());
  provider.reportScore("leaderboard_mode3", 1);
  std::string low = provider.leaderboardText("leaderboard_mode3", 5);
  EXPECT_NE(low.find("...\n> 31. ana   1   "), std::string::npos) << low;
  // Five top rows, the "..." line and the own row make seven lines, each ended by a line break.
  EXPECT_EQ(std::count(low.begin(), low.end(), '\n'), 7);
}

// The report adds a 106th row to the 105 stored ones, and the list is then cut to 100 from the low
// end. Scores 0 to 5 go, which leaves 6 as the last.
TEST_F(LocalGamesProviderTest, LeaderboardIsKeptAsJsonAndBounded) {
  nlohmann::json rows = nlohmann::json::array();
  for (int i = 0; i < 105; ++i)
    rows.push_back({{"player", "p" + std::to_string(i)}, {"score", i}, {"utc", 0}});
  prefs.setString("local_leaderboard_leaderboard_mode3", rows.dump());
  provider.reportScore("leaderboard_mode3", 500);
  auto stored = nlohmann::json::parse(prefs.getString("local_leaderboard_leaderboard_mode3"));
  ASSERT_TRUE(stored.is_array());
  EXPECT_EQ(stored.size(), LocalGamesProvider::kMaxScores);
  LocalGamesProvider other;  // a later run reads the same store
  std::vector<LeaderboardScore> list = other.scores("leaderboard_mode3");
  ASSERT_EQ(list.size(), 100u);
  EXPECT_EQ(list.front().score, 500);
  EXPECT_EQ(list.front().player, "ana");
  EXPECT_EQ(list.back().score, 6);  // the six lowest were dropped
}

// A value that is not JSON counts as an empty board and is logged, and the next report writes over
// it. In a readable array only the bad entries are skipped: a score that is text, or an entry that
// is no object. A row with a score but no player or date is kept.
TEST_F(LocalGamesProviderTest, DamagedStoreValuesAreReportedAndReplaced) {
  prefs.setString("local_leaderboard_leaderboard_mode1", "{not json");
  EXPECT_TRUE(provider.scores("leaderboard_mode1").empty());
  EXPECT_TRUE(logHas("damaged value under \"local_leaderboard_leaderboard_mode1\""));
  provider.reportScore("leaderboard_mode1", 42);
  ASSERT_EQ(provider.scores("leaderboard_mode1").size(), 1u);
  prefs.setString("local_leaderboard_leaderboard_mode2", R"([{"score": "x"}, {"score": 7}, 5])");
  ASSERT_EQ(provider.scores("leaderboard_mode2").size(), 1u);
  EXPECT_EQ(provider.scores("leaderboard_mode2")[0].score, 7);
  // Starts as true so that the false below can only come from the callback, which refuses an empty
  // board id.
  bool ok = true;
  provider.reportScore("", 1, [&](bool r) { ok = r; });
  EXPECT_FALSE(ok);
}

// Progress below 100 is kept as a percentage without unlocking. Reaching 100 unlocks and sets the
// date, and later reports, whether equal or lower, change neither the date nor the percentage.
TEST_F(LocalGamesProviderTest, AchievementsUnlockOnceWithTheFirstDate) {
  const std::string id = "achievement_finish_mode2";
  EXPECT_FALSE(provider.achievement(id).unlocked);
  provider.reportProgress(id, 40.0);
  EXPECT_FALSE(provider.achievement(id).unlocked);
  EXPECT_DOUBLE_EQ(provider.achievement(id).percent, 40.0);
  provider.reportProgress(id, 100.0);
  AchievementState first = provider.achievement(id);
  EXPECT_TRUE(first.unlocked);
  EXPECT_EQ(first.unlockedUtcSeconds, wallClock.micros / 1'000'000);
  wallClock.micros += 3 * kDay;
  provider.reportProgress(id, 100.0);  // reported again at every finished game
  provider.reportProgress(id, 10.0);
  AchievementState later = provider.achievement(id);
  EXPECT_TRUE(later.unlocked);
  EXPECT_EQ(later.unlockedUtcSeconds, first.unlockedUtcSeconds);
  EXPECT_DOUBLE_EQ(later.percent, 100.0);
  // A single step is enough to unlock this one, with no earlier progress reported.
  provider.incrementAchievement("achievement_right_mode1", 1);
  EXPECT_TRUE(provider.achievement("achievement_right_mode1").unlocked);
  // The text lists locked achievements as well as unlocked ones, so both marks must appear.
  std::string text = provider.achievementsText();
  EXPECT_NE(text.find("[x] "), std::string::npos);
  EXPECT_NE(text.find("[ ] "), std::string::npos);
}

// Goes through the whole order: open, commit with the opened handle, then read. Before sign-in,
// opening gives NotAuthenticated. After it, opening a name this test has not saved yet succeeds.
TEST_F(LocalGamesProviderTest, SavedGamesRoundTrip) {
  SavedGameStatus status = SavedGameStatus::Error;
  provider.openSavedGame("partida_guardada",
                         [&](SavedGameStatus s, const SavedGame&) { status = s; });
  EXPECT_EQ(status, SavedGameStatus::NotAuthenticated);
  ASSERT_TRUE(signIn(provider));
  SavedGame opened;
  provider.openSavedGame("partida_guardada", [&](SavedGameStatus s, const SavedGame& g) {
    status = s;
    opened = g;
  });
  ASSERT_EQ(status, SavedGameStatus::Success);
  SavedGameUpdate update;
  update.description = "Saved game at noon";
  update.playedSeconds = 43200;
  // The bytes include 0x00 and 0xFF, which would be cut short or altered if the data were handled
  // as C strings or UTF-8 text.
  provider.commitSavedGame(opened, {0x23, 0x00, 0xFF}, update,
                           [&](SavedGameStatus s, const SavedGame&) { status = s; });
  ASSERT_EQ(status, SavedGameStatus::Success);
  std::vector<std::uint8_t> data;
  // The handle dates from before the commit and still reads the new bytes.
  provider.readSavedGame(opened, [&](SavedGameStatus s, const std::vector<std::uint8_t>& d) {
    status = s;
    data = d;
  });
  EXPECT_EQ(status, SavedGameStatus::Success);
  EXPECT_EQ(data, (std::vector<std::uint8_t>{0x23, 0x00, 0xFF}));
  std::vector<SavedGame> games = provider.savedGames();
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games[0].description, "Saved game at noon");
  EXPECT_DOUBLE_EQ(games[0].playedSeconds, 43200);
  // The status was Success up to here, so Error must come from this call: a name that contains a
  // path is refused.
  provider.openSavedGame("../escape", [&](SavedGameStatus s, const SavedGame&) { status = s; });
  EXPECT_EQ(status, SavedGameStatus::Error);
}

// Adds a running engine, so that the overlays are built from the real template files in a scene
// that holds nothing but a Canvas.
class LocalGamesOverlayTest : public LocalGamesProviderTest {
 protected:
  void SetUp() override {
    LocalGamesProviderTest::SetUp();
    for (const char* name :
         {"GamesOverlayLeaderboard", "GamesOverlayAchievements", "GamesOverlaySavedGames"}) {
      std::ifstream in(std::string(VALOMIR_SOURCE_ASSETS_DIR) + "/templates/" + name + ".json");
      std::stringstream s;
      s << in.rdbuf();
      resources.texts[std::string("templates/") + name] = s.str();
    }
    resources.texts["scenes/Menu"] = R"({"objects": [{"name": "Canvas"}]})";
    // Holds the tags whose texts the leaderboard overlay shows, its title and the name of the
    // mode. A tag missing here would show up as the tag itself.
    resources.texts["string"] =
        "tag\tes\nleaderboards\tClasificaciones\nmode1\tAdivina el precio\n";
    eng = std::make_unique<engine::Engine>(ctx);
    // Has to come before anything is loaded, so that the game's component types are known when
    // objects are built from JSON.
    registerGameComponents(eng->registry());
    ASSERT_TRUE(eng->loadSceneNow("Menu"));
    eng->frame(1.0 / 60);
  }
  void TearDown() override {
    // The engine was built on the context, so it goes first. Left to the destructor, it would
    // outlive the base fixture's TearDown.
    eng.reset();
    LocalGamesProviderTest::TearDown();
  }
  std::string textOf(engine::GameObject* overlay, const char* name) {
    engine::GameObject* o = overlay ? overlay->findByName(name) : nullptr;
    auto* t = o ? o->getComponent<engine::Text>() : nullptr;
    return t ? t->text() : "<none>";
  }
  std::unique_ptr<engine::Engine> eng;
};

TEST_F(LocalGamesOverlayTest, LeaderboardOverlayListsAndCloses) {
  ASSERT_TRUE(signIn(provider));
  provider.reportScore("leaderboard_mode1", 720);
  provider.showLeaderboardUI("leaderboard_mode1");
  engine::GameObject* overlay = eng->scene()->findByName("GamesOverlayLeaderboard");
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(textOf(overlay, "textTitle"), "Clasificaciones");
  std::string list = textOf(overlay, "textList");
  // The first line is the translated name of the mode, and the ranked rows come after it.
  EXPECT_EQ(list.substr(0, list.find('\n')), "Adivina el precio");
  EXPECT_NE(list.find("1. ana   720   2023-11-14"), std::string::npos);
  ASSERT_TRUE(eng->click(*overlay->findByName("buttonClose")));
  // The overlay is looked for again only after a frame has run, which gives the engine the chance
  // to remove it after the click.
  eng->frame(1.0 / 60);
  EXPECT_EQ(eng->scene()->findByName("GamesOverlayLeaderboard"), nullptr);
}

TEST_F(LocalGamesOverlayTest, AchievementsOverlayAndSavedGamePicker) {
  ASSERT_TRUE(signIn(provider));
  provider.reportProgress(GPSID::achievement_finalizar__escribir_valomir(), 100);
  provider.showAchievementsUI();
  engine::GameObject* overlay = eng->scene()->findByName("GamesOverlayAchievements");
  ASSERT_NE(overlay, nullptr);
  EXPECT_NE(textOf(overlay, "textList").find("[x] "), std::string::npos);

  SavedGameUpdate update;
  update.description = "Saved game at dawn";
  // Commits to a handle made from the name alone, without opening it first and with an empty
  // callback. This is the one save the picker will have to offer.
  provider.commitSavedGame(SavedGame::named("partida_guardada"), {0x23}, update, {});
  SavedGameStatus status = SavedGameStatus::Error;
  std::string picked;
  provider.showSavedGamesPicker("Select saved game to load", 4,
                                [&](SavedGameStatus s, const SavedGame& g) {
                                  status = s;
                                  picked = g.filename;
                                });
  engine::GameObject* picker = eng->scene()->findByName("GamesOverlaySavedGames");
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(textOf(picker, "textTitle"), "Select saved game to load");
  engine::GameObject* row0 = picker->findByName("ButtonSave0");
  ASSERT_NE(row0, nullptr);
  EXPECT_TRUE(row0->activeSelf());
  // The second row's button exists but is switched off, since there is only one save. findByName
  // finds it all the same, so inactive objects are part of the search.
  EXPECT_FALSE(picker->findByName("ButtonSave1")->activeSelf());
  // The choice arrives during the click itself, with no frame in between. The status was Error
  // before, so Success can only come from the picker's callback.
  ASSERT_TRUE(eng->click(*row0));
  EXPECT_EQ(status, SavedGameStatus::Success);
  EXPECT_EQ(picked, "partida_guardada");
}

}  // namespace
}  // namespace valomir::test
