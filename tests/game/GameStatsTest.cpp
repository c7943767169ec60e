// The history of finished games and its statistics: what counts as a game, the figures per
// mode, the closeness and bias of typed prices per category, the bounded history.
#include <gtest/gtest.h>

#include "core/GamePref.h"
#include "game/GameStats.h"
#include "game/StatsScreen.h"
#include "tests/game/GameBaseFixture.h"

namespace valomir::test {
namespace {

class GameStatsTest : public GameBaseFixture {
 protected:
  // A whole game of `mode`: answer n gets `points[n]`, right when `right[n]`.
  void playGame(int mode, const std::vector<int>& points, const std::vector<bool>& right,
                bool daily = false) {
    GameStats::beginGame(mode, daily);
    const int max = static_cast<int>(points.size());
    for (int n = 1; n <= max; ++n)
      GameStats::recordAnswer(mode, 2, 10.0f, 10.0f, right[n - 1], points[n - 1], n, max);
  }
  // A typed-price game of ten answers in `category`, each `ratio` times the price.
  void playTyped(int category, float ratio) {
    GameStats::beginGame(1, false);
    for (int n = 1; n <= 10; ++n) {
      const float price = 5.0f * n;
      GameStats::recordAnswer(1, category, price * ratio, price, ratio <= 1 && ratio >= 0.5f,
                              ratio <= 1 ? 100 : 0, n, 10);
    }
  }
};

TEST_F(GameStatsTest, FiguresPerModeAndOverall) {
  playGame(2, {100, 200, 300}, {true, true, false});
  playGame(2, {500, 0, 100}, {true, false, false});
  playGame(3, {50, 50, 50}, {true, true, true});
  const GameStats::Summary s = GameStats::summarize();

  EXPECT_EQ(s.modes[2].games, 2);
  EXPECT_DOUBLE_EQ(s.modes[2].averageScore, 600.0);
  EXPECT_EQ(s.modes[2].bestScore, 600);
  EXPECT_DOUBLE_EQ(s.modes[2].rightShare(), 3.0 / 6.0);
  EXPECT_EQ(s.modes[3].games, 1);
  EXPECT_EQ(s.modes[3].bestScore, 150);
  EXPECT_EQ(s.modes[1].games, 0);
  EXPECT_EQ(s.modes[0].games, 3);
  EXPECT_DOUBLE_EQ(s.modes[0].averageScore, 450.0);
  EXPECT_DOUBLE_EQ(s.modes[0].rightShare(), 6.0 / 9.0);
  EXPECT_EQ(s.lastScores, (std::vector<int>{600, 600, 150}));
}

TEST_F(GameStatsTest, TypedPricesGiveClosenessAndBiasPerCategory) {
  playTyped(GamePref::CATEGORI_Beauty, 0.82f);  // beauty guessed 18 % too low
  playTyped(GamePref::CATEGORI_Books, 1.25f);   // books 25 % too high
  const GameStats::Summary s = GameStats::summarize();
  ASSERT_EQ(s.categories.count(7), 1u);
  ASSERT_EQ(s.categories.count(2), 1u);
  EXPECT_EQ(s.categories.at(7).answers, 10);
  EXPECT_NEAR(s.categories.at(7).bias, -18.0, 0.01);
  EXPECT_NEAR(s.categories.at(7).closeness, 82.0, 0.01);
  EXPECT_NEAR(s.categories.at(2).bias, 25.0, 0.01);
  EXPECT_NEAR(s.categories.at(2).closeness, 80.0, 0.01);
  EXPECT_NEAR(s.typed.closeness, 81.0, 0.01);

  // The screen's words carry the sign and the size (tags stand for texts here).
  const std::string text = StatsScreen::categoriesText();
  EXPECT_NE(text.find("stats_bias_low"), std::string::npos) << text;
  EXPECT_NE(text.find("stats_bias_high"), std::string::npos) << text;
}

TEST_F(GameStatsTest, AGameCountsOnceFinishedAndNeverHalfWay) {
  GameStats::beginGame(1, false);
  for (int n = 1; n <= 6; ++n) GameStats::recordAnswer(1, 3, 9, 10, true, 100, n, 10);
  EXPECT_EQ(GameStats::gamesStored(), 0u) << "six answers are no game";
  // The run is killed; the next game starts at question 1 and is played to the end.
  playGame(1, std::vector<int>(10, 10), std::vector<bool>(10, true));
  EXPECT_EQ(GameStats::gamesStored(), 1u);
  EXPECT_EQ(GameStats::summarize().modes[1].bestScore, 100);
  // Answers reported for a scene opened half-way (no first question) are not a game.
  for (int n = 5; n <= 10; ++n) GameStats::recordAnswer(1, 3, 9, 10, true, 100, n, 10);
  EXPECT_EQ(GameStats::gamesStored(), 1u);
  // A broken stored history is set aside, never a crash.
  prefs.setString(GameStats::kHistoryKey, "{not json");
  EXPECT_EQ(GameStats::summarize().modes[0].games, 0);
}

TEST_F(GameStatsTest, TheHistoryIsBoundedAndTheChartShowsTheLastGames) {
  for (std::size_t g = 0; g < GameStats::kMaxGames + 5; ++g)
    playGame(4, {static_cast<int>(g)}, {true});
  EXPECT_EQ(GameStats::gamesStored(), GameStats::kMaxGames);
  const GameStats::Summary s = GameStats::summarize();
  ASSERT_EQ(s.lastScores.size(), GameStats::kChartGames);
  EXPECT_EQ(s.lastScores.back(), static_cast<int>(GameStats::kMaxGames + 4));
  EXPECT_EQ(s.modes[4].bestScore, static_cast<int>(GameStats::kMaxGames + 4));
}

TEST_F(GameStatsTest, DailyGamesAreShownApart) {
  playGame(1, {100, 100}, {true, true}, /*daily=*/true);
  const GameStats::Summary s = GameStats::summarize();
  EXPECT_EQ(s.daily.games, 1);
  EXPECT_EQ(s.modes[1].games, 0);
  EXPECT_EQ(s.modes[0].games, 1);
}

// An unreadable history or game under way is kept under a ".unreadable" key before the next
// game writes over it, so what it held can still be looked at (or mended) by hand.
TEST_F(GameStatsTest, AnUnreadableValueIsKeptBeforeItIsOverwritten) {
  struct Case {
    const char* key;
    const char* text;
  };
  for (const Case& c : {Case{GameStats::kHistoryKey, "[{\"mode\": 1, \"score\": 4\x01"},
                        Case{GameStats::kHistoryKey, "{\"an\": \"object\"}"},
                        Case{GameStats::kCurrentKey, "\xff\xfe garbage"}}) {
    SCOPED_TRACE(c.key);
    prefs.deleteKey(std::string(c.key) + ".unreadable");
    prefs.setString(c.key, c.text);
    if (std::string(c.key) == GameStats::kCurrentKey) {
      GameStats::recordAnswer(1, 3, 9, 10, true, 100, 2, 10);  // reads the game under way
    } else {
      playGame(1, std::vector<int>(10, 10), std::vector<bool>(10, true));
    }
    EXPECT_EQ(prefs.getString(std::string(c.key) + ".unreadable", "<none>"), c.text);
  }
  // A second unreadable value does not replace the first one kept.
  prefs.setString(GameStats::kHistoryKey, "broken again");
  playGame(1, std::vector<int>(10, 10), std::vector<bool>(10, true));
  EXPECT_EQ(prefs.getString(std::string(GameStats::kHistoryKey) + ".unreadable"),
            "{\"an\": \"object\"}");
  EXPECT_EQ(prefs.getString(std::string(GameStats::kHistoryKey) + ".unreadable-2"), "broken again");
  EXPECT_EQ(GameStats::gamesStored(), 1u);
}

}  // namespace
}  // namespace valomir::test
