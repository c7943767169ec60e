// The games service kept on this machine: profile, leaderboards in the preference store,
// achievements with their dates, saved games, and its overlays.
#include <gtest/gtest.h>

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

constexpr std::int64_t kDay = 86'400'000'000;  // microseconds

class LocalGamesProviderTest : public GameBaseFixture {
 protected:
  void SetUp() override {
    GameBaseFixture::SetUp();
    setenv("USER", "ana", 1);
  }
  bool signIn(LocalGamesProvider& p) {
    bool result = false;
    p.authenticate([&](bool ok) { result = ok; });
    return result;
  }
  LocalGamesProvider provider;
};

TEST_F(LocalGamesProviderTest, ProfileFromTheOsUserIsKept) {
  EXPECT_FALSE(provider.isAuthenticated());
  EXPECT_EQ(provider.playerName(), "");
  ASSERT_TRUE(signIn(provider));
  EXPECT_TRUE(provider.isAuthenticated());
  EXPECT_EQ(provider.playerName(), "ana");
  setenv("USER", "someone_else", 1);
  LocalGamesProvider again;
  ASSERT_TRUE(signIn(again));
  EXPECT_EQ(again.playerName(), "ana");  // the stored profile, not the new user
  again.signOut();
  EXPECT_FALSE(again.isAuthenticated());
}

TEST_F(LocalGamesProviderTest, OddUserNamesAreCleaned) {
  setenv("USER", "bad\x01name\x7Fwith_a_very_long_tail_that_goes_on_and_on", 1);
  ASSERT_TRUE(signIn(provider));
  std::string name = provider.playerName();
  EXPECT_EQ(name.substr(0, 7), "badname");
  EXPECT_LE(name.size(), 32u);
}

TEST_F(LocalGamesProviderTest, LeaderboardBestFirstWithDates) {
  ASSERT_TRUE(signIn(provider));
  const std::int64_t start = wallClock.micros;
  struct Report {
    std::int64_t score;
    int day;
  };
  for (Report r : {Report{300, 0}, Report{500, 1}, Report{300, 2}, Report{100, 3}}) {
    wallClock.micros = start + r.day * kDay;
    provider.reportScore("leaderboard_mode1", r.score);
  }
  std::vector<LeaderboardScore> list = provider.scores("leaderboard_mode1");
  ASSERT_EQ(list.size(), 4u);
  const std::int64_t startSeconds = start / 1'000'000;
  struct Want {
    std::int64_t score;
    int day;
  };
  const Want want[] = {{500, 1}, {300, 0}, {300, 2}, {100, 3}};  // earlier first among equals
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(list[i].score, want[i].score) << i;
    EXPECT_EQ(list[i].utcSeconds, startSeconds + want[i].day * 86400) << i;
    EXPECT_EQ(list[i].player, "ana");
  }
  EXPECT_TRUE(provider.scores("leaderboard_mode2").empty());
  std::string text = provider.leaderboardText("leaderboard_mode1");
  EXPECT_EQ(text.substr(0, text.find('\n')), "1. ana   500   2023-11-15");
}

TEST_F(LocalGamesProviderTest, LeaderboardIsKeptAsJsonAndBounded) {
  for (int i = 0; i < 105; ++i) provider.reportScore("leaderboard_mode3", i);
  auto stored = nlohmann::json::parse(prefs.getString("local_leaderboard_leaderboard_mode3"));
  ASSERT_TRUE(stored.is_array());
  EXPECT_EQ(stored.size(), LocalGamesProvider::kMaxScores);
  LocalGamesProvider other;  // a later run reads the same store
  std::vector<LeaderboardScore> list = other.scores("leaderboard_mode3");
  ASSERT_EQ(list.size(), 100u);
  EXPECT_EQ(list.front().score, 104);
  EXPECT_EQ(list.back().score, 5);  // the five lowest were dropped
}

TEST_F(LocalGamesProviderTest, DamagedStoreValuesAreReportedAndReplaced) {
  prefs.setString("local_leaderboard_leaderboard_mode1", "{not json");
  EXPECT_TRUE(provider.scores("leaderboard_mode1").empty());
  EXPECT_TRUE(logHas("damaged value under \"local_leaderboard_leaderboard_mode1\""));
  provider.reportScore("leaderboard_mode1", 42);
  ASSERT_EQ(provider.scores("leaderboard_mode1").size(), 1u);
  prefs.setString("local_leaderboard_leaderboard_mode2", R"([{"score": "x"}, {"score": 7}, 5])");
  ASSERT_EQ(provider.scores("leaderboard_mode2").size(), 1u);
  EXPECT_EQ(provider.scores("leaderboard_mode2")[0].score, 7);
  bool ok = true;
  provider.reportScore("", 1, [&](bool r) { ok = r; });
  EXPECT_FALSE(ok);
}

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
  provider.incrementAchievement("achievement_right_mode1", 1);
  EXPECT_TRUE(provider.achievement("achievement_right_mode1").unlocked);
  std::string text = provider.achievementsText();
  EXPECT_NE(text.find("[x] "), std::string::npos);
  EXPECT_NE(text.find("[ ] "), std::string::npos);
}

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
  provider.commitSavedGame(opened, {0x23, 0x00, 0xFF}, update,
                           [&](SavedGameStatus s, const SavedGame&) { status = s; });
  ASSERT_EQ(status, SavedGameStatus::Success);
  std::vector<std::uint8_t> data;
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
  provider.openSavedGame("../escape", [&](SavedGameStatus s, const SavedGame&) { status = s; });
  EXPECT_EQ(status, SavedGameStatus::Error);
}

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
    resources.texts["string"] =
        "tag\tes\nleaderboards\tClasificaciones\nmode1\tAdivina el precio\n";
    eng = std::make_unique<engine::Engine>(ctx);
    registerGameComponents(eng->registry());
    ASSERT_TRUE(eng->loadSceneNow("Menu"));
    eng->frame(1.0 / 60);
  }
  void TearDown() override {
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
  EXPECT_EQ(list.substr(0, list.find('\n')), "Adivina el precio");
  EXPECT_NE(list.find("1. ana   720   2023-11-14"), std::string::npos);
  ASSERT_TRUE(eng->click(*overlay->findByName("buttonClose")));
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
  EXPECT_FALSE(picker->findByName("ButtonSave1")->activeSelf());
  ASSERT_TRUE(eng->click(*row0));
  EXPECT_EQ(status, SavedGameStatus::Success);
  EXPECT_EQ(picked, "partida_guardada");
}

}  // namespace
}  // namespace valomir::test
