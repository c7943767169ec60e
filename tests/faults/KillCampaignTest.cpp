// The game killed (SIGKILL) at seeded random moments of the daily gift, the summary's coin
// flight, a whole game, a language switch and a cloud save; after each kill the next run
// must find what the player was shown: the coins announced, the best score, the finished
// games in the statistics, the language picked, a saved game that reads whole. SIGTERM,
// SIGINT and SIGHUP end it cleanly instead.
//
// VALOMIR_KILLS sets the kills per scenario (default 21, so 105 in all, fast enough for
// every run of the suite; VALOMIR_KILLS=200 is the long campaign); VALOMIR_KILL_SEED picks
// another sequence of moments; VALOMIR_GAME_UNDER_TEST runs the campaign against another
// build of the game (an older one, to see what it lost).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "engine/ImageData.h"
#include "services/SavedGamesFolder.h"
#include "tests/support/DriverProcess.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using testsupport::DriverProcess;
using testsupport::TempDataDir;

int envInt(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::atoi(value) : fallback;
}

class KillCampaign : public testing::Test {
 protected:
  std::vector<std::string> args(const fs::path& data) const {
    return testsupport::DriverArgs{.dataDir = data,
                                   .seed = 5,
                                   .now = "2024-03-01T10:00",
                                   .settings = data / "none.json",
                                   .sourceAssets = false,
                                   .otherBuild = true}
        .build();
  }
  // A run that starts, lets the start screen's gifts land and quits cleanly: the state
  // every kill starts from, copied for each one.
  void settledStart(const fs::path& data) {
    DriverProcess game(args(data));
    ASSERT_TRUE(game.started());
    game.advance(4);
    game.quit();
  }
  void copyState(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
  }
  int prefOf(DriverProcess& game, const std::string& key) { return game.prefInt(key, -1); }
  // The finished games of the statistics, as stored.
  json historyOf(DriverProcess& game) {
    const json answer = game.ok({{"cmd", "pref"}, {"key", "stats_history"}});
    const auto text = answer.find("string");
    if (text == answer.end() || !text->is_string()) return json::array();
    json history = json::parse(text->get<std::string>(), nullptr, false);
    return history.is_array() ? history : json::array();
  }
  std::string stringPrefOf(DriverProcess& game, const std::string& key) {
    return game.ok({{"cmd", "pref"}, {"key", key}}).value("string", "<none>");
  }
  // Advances in 50 ms frames `steps` times, then kills the game outright.
  void runThenKill(DriverProcess& game, int steps) {
    for (int i = 0; i < steps; ++i) game.advance(0.05);
    const int status = game.signalAndWait(SIGKILL, 5);
    ASSERT_TRUE(WIFSIGNALED(status));
  }

  // Each run's figures, printed once for the campaign's note.
  void report(const char* scenario, int kills, int lost, const char* what) {
    std::printf("%s: %d kills, %d %s lost\n", scenario, kills, lost, what);
    RecordProperty(std::string(scenario) + "_kills", kills);
    RecordProperty(std::string(scenario) + "_lost", lost);
  }

  std::mt19937 random_{static_cast<unsigned>(envInt("VALOMIR_KILL_SEED", 17))};
  const int kills_ = envInt("VALOMIR_KILLS", 21);
  TempDataDir scratch_{"kills"};
};

// The gift is announced on the first frame of the start screen; killed at any moment of
// its toast, the next run has the 250 first-run coins and the 10 of the gift, once.
TEST_F(KillCampaign, TheDailyGiftIsKeptWhereverTheGameIsKilled) {
  int lost = 0;
  for (int kill = 0; kill < kills_; ++kill) {
    const int steps = std::uniform_int_distribution<int>(1, 75)(random_);
    const fs::path data = scratch_.path() / ("daily" + std::to_string(kill));
    {
      DriverProcess game(args(data));
      ASSERT_TRUE(game.started());
      runThenKill(game, steps);
    }
    DriverProcess again(args(data));
    again.advance(4);
    const int coins = prefOf(again, "game_coins");
    EXPECT_EQ(coins, 260) << "killed " << steps * 0.05 << " s into the gift";
    lost += std::max(0, 260 - coins);
    again.quitAndWait();
    fs::remove_all(data);
  }
  report("daily gift", kills_, lost, "coins");
}

// The summary decides the best score and the reward when it opens; killed during its coin
// flight, the next run has both.
TEST_F(KillCampaign, TheSummaryRewardAndBestScoreAreKeptWhereverTheGameIsKilled) {
  const fs::path base = scratch_.path() / "base";
  settledStart(base);
  int lost = 0;
  for (int kill = 0; kill < kills_; ++kill) {
    const int steps = std::uniform_int_distribution<int>(1, 50)(random_);
    const fs::path data = scratch_.path() / ("summary" + std::to_string(kill));
    copyState(base, data);
    int before = 0;
    {
      DriverProcess game(args(data));
      ASSERT_TRUE(game.started());
      before = prefOf(game, "game_coins");
      game.setInt("game_mode", 1);
      game.setInt("POINTS_TEMA_GAME1en", 800 + kill);
      game.ok({{"cmd", "load"}, {"scene", "FinishScene"}});
      runThenKill(game, steps);
    }
    DriverProcess again(args(data));
    const int coins = prefOf(again, "game_coins");
    EXPECT_EQ(coins, before + 10) << "killed " << steps * 0.05 << " s into the summary";
    EXPECT_EQ(prefOf(again, "2en"), 800 + kill);
    lost += std::max(0, before + 10 - coins);
    again.quitAndWait();
    fs::remove_all(data);
  }
  report("summary flight", kills_, lost, "coins");
}

// A language picked in the dialog is the language of the next run, and the switch touches
// no coin.
TEST_F(KillCampaign, ALanguageSwitchIsKeptWhereverTheGameIsKilled) {
  const fs::path base = scratch_.path() / "base";
  settledStart(base);
  int switched = 0, lost = 0;
  for (int kill = 0; kill < kills_; ++kill) {
    const int steps = std::uniform_int_distribution<int>(0, 20)(random_);
    const fs::path data = scratch_.path() / ("language" + std::to_string(kill));
    copyState(base, data);
    int before = 0, best = 0;
    std::size_t games = 0;
    bool picked = false;
    {
      DriverProcess game(args(data));
      ASSERT_TRUE(game.started());
      before = prefOf(game, "game_coins");
      best = prefOf(game, "2en");
      games = historyOf(game).size();
      game.advance(0.5);
      ASSERT_TRUE(game.click("Flag"));
      game.advance(0.5);
      picked = game.click("ButtonFR");
      runThenKill(game, steps);
    }
    DriverProcess again(args(data));
    const int coins = prefOf(again, "game_coins");
    EXPECT_EQ(coins, before);
    // The best score and statistics of the language left behind stay where they were.
    EXPECT_EQ(prefOf(again, "2en"), best);
    EXPECT_EQ(historyOf(again).size(), games);
    const std::string language = stringPrefOf(again, "IDIOMA");
    if (picked) {
      EXPECT_EQ(language, "fr");
    }
    lost += coins != before || prefOf(again, "2en") != best || (picked && language != "fr");
    switched += picked ? 1 : 0;
    again.quitAndWait();
    fs::remove_all(data);
  }
  EXPECT_EQ(switched, kills_) << "the language dialog did not take the click";
  report("language switch", kills_, lost, "choices, coins or scores");
}

// A whole game of the true-or-false mode, killed during any question's reveal or the
// summary: a game whose tenth answer was graded is in the statistics with the score shown,
// a game cut short is not; the best score and the reward are there once the summary was
// shown, and nothing was paid or stored for a game that did not reach it.
TEST_F(KillCampaign, AWholeGameIsKeptAsShownWhereverTheGameIsKilled) {
  const fs::path base = scratch_.path() / "base";
  settledStart(base);
  int lost = 0;
  for (int kill = 0; kill < kills_; ++kill) {
    const int killQuestion = std::uniform_int_distribution<int>(1, 11)(random_);  // 11: summary
    const int steps = std::uniform_int_distribution<int>(0, 30)(random_);
    const fs::path data = scratch_.path() / ("game" + std::to_string(kill));
    copyState(base, data);
    int coins = 0, best = 0, games = 0, answered = 0;
    int shownScore = -1;  // the score on screen once all ten answers were revealed
    bool summary = false;
    {
      DriverProcess game(args(data));
      ASSERT_TRUE(game.started());
      coins = prefOf(game, "game_coins");
      best = std::max(0, prefOf(game, "6en"));
      games = static_cast<int>(historyOf(game).size());
      game.setInt("game_mode", 3);
      game.setInt("category", 0);
      ASSERT_EQ(game.load("GameSceneGame1"), "GameSceneGame1");
      for (int question = 1; question <= 10; ++question) {
        game.advance(0.7);
        ASSERT_TRUE(game.tryClick(question % 3 ? "b1MoreLess" : "b2MoreLess")) << question;
        answered = question;
        if (question == killQuestion) break;
        game.advance(1.1);
        if (question == 10) shownScore = std::stoi(game.text("textScore"));
        if (question < 10) {
          ASSERT_TRUE(game.tryClick("buttonNextFinish"));
        }
      }
      if (killQuestion == 11) {
        ASSERT_TRUE(game.tryClick("buttonNextFinish"));
        game.advance(0.05);
        summary = game.scene() == "FinishScene";
        EXPECT_TRUE(summary);
      }
      runThenKill(game, steps);
    }
    SCOPED_TRACE("killed " + std::to_string(steps * 0.05) + " s after answer " +
                 std::to_string(answered) + (summary ? " on the summary" : ""));
    DriverProcess again(args(data));
    const json history = historyOf(again);
    const bool finished = answered == 10;
    EXPECT_EQ(static_cast<int>(history.size()), games + (finished ? 1 : 0));
    if (finished && shownScore >= 0 && history.size() > static_cast<std::size_t>(games)) {
      EXPECT_EQ(history.back().value("score", -1), shownScore) << history.back().dump();
    }
    const int bestNow = std::max(0, prefOf(again, "6en"));
    const int coinsNow = prefOf(again, "game_coins");
    const int wantCoins = coins + (summary && shownScore >= 2 ? 10 : 0);
    if (summary) {
      EXPECT_EQ(bestNow, std::max(best, shownScore));
    }
    if (!finished) {
      EXPECT_EQ(bestNow, best);
    }
    EXPECT_EQ(coinsNow, wantCoins);
    const bool keptAll = static_cast<int>(history.size()) == games + (finished ? 1 : 0) &&
                         coinsNow == wantCoins &&
                         (!summary || bestNow == std::max(best, shownScore));
    lost += keptAll ? 0 : 1;
    again.quitAndWait();
    fs::remove_all(data);
  }
  report("whole game", kills_, lost, "games, scores or coins");
}

// The cloud save that the start screen makes when it signs in, killed at any moment of its
// work (a real-time delay after the start, not a frame count, so kills land inside the
// write too): the next run reads a whole saved game, the one before or the new one, and
// the player's coins, best score and statistics are as they were.
TEST_F(KillCampaign, ACloudSaveIsWholeWhereverTheGameIsKilled) {
  const fs::path settingsFile = scratch_.path() / "cloud.json";
  std::ofstream(settingsFile) << R"({"isSaveClound": true})";
  auto cloudArgs = [&](const fs::path& data, const char* now) {
    std::vector<std::string> a = args(data);
    for (std::size_t i = 0; i + 1 < a.size(); ++i) {
      if (a[i] == "--settings") a[i + 1] = settingsFile.string();
      if (a[i] == "--now") a[i + 1] = now;
    }
    return a;
  };
  const std::string name = "partida_guardada";
  auto saveOf = [&](const fs::path& data) {
    return valomir::SavedGamesFolder(data / "saved_games").load(name);
  };
  // The state every kill starts from: settled, with a first save made an hour earlier.
  const fs::path base = scratch_.path() / "base";
  {
    DriverProcess game(cloudArgs(base, "2024-03-01T09:00"));
    ASSERT_TRUE(game.started());
    game.advance(4);
    game.quitAndWait();
  }
  const std::optional<valomir::SavedGamesFolder::Entry> first = saveOf(base);
  ASSERT_TRUE(first) << "no save was written after sign-in";
  // How long a start takes to have saved, on this machine and build: the kills are spread
  // over a little more than that.
  std::chrono::microseconds untilSaved{};
  {
    const fs::path data = scratch_.path() / "timing";
    copyState(base, data);
    const auto start = std::chrono::steady_clock::now();
    DriverProcess game(cloudArgs(data, "2024-03-01T10:00"));
    game.advance(1);
    untilSaved = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    game.quitAndWait();
    const auto save = saveOf(data);
    ASSERT_TRUE(save && save->game.description != first->game.description) << "no new save";
    fs::remove_all(data);
  }
  int lost = 0, replaced = 0;
  for (int kill = 0; kill < kills_; ++kill) {
    const auto delayUs = std::uniform_int_distribution<long>(
        0, static_cast<long>(untilSaved.count() * 6 / 5))(random_);
    const fs::path data = scratch_.path() / ("cloud" + std::to_string(kill));
    copyState(base, data);
    {
      DriverProcess game(cloudArgs(data, "2024-03-01T10:00"));
      ASSERT_TRUE(game.started());
      ASSERT_TRUE(game.send({{"cmd", "advance"}, {"seconds", 1}}));
      usleep(static_cast<useconds_t>(delayUs));
      const int status = game.signalAndWait(SIGKILL, 5);
      ASSERT_TRUE(WIFSIGNALED(status));
    }
    SCOPED_TRACE("killed " + std::to_string(delayUs / 1000.0) + " ms after the start");
    const std::optional<valomir::SavedGamesFolder::Entry> save = saveOf(data);
    bool whole = save && save->data == first->data;
    if (save && !save->coverPng.empty())
      whole =
          whole && engine::decodeImage(std::string(save->coverPng.begin(), save->coverPng.end()));
    EXPECT_TRUE(whole) << "the saved game is missing or damaged";
    if (save && save->game.description != first->game.description) ++replaced;
    // Nothing else moved: the start screen's gifts of that day were had in the base.
    DriverProcess again(args(data));
    EXPECT_EQ(prefOf(again, "game_coins"), 260);
    EXPECT_EQ(prefOf(again, "2en"), -1);
    EXPECT_EQ(historyOf(again).size(), 0u);
    lost += whole ? 0 : 1;
    again.quitAndWait();
    fs::remove_all(data);
  }
  // The delays span the whole save: some kills come before it ends and some after.
  EXPECT_GT(replaced, 0) << "no kill came after the new save";
  EXPECT_LT(replaced, kills_) << "no kill came before the new save";
  std::printf("cloud save: %d replaced by the new save\n", replaced);
  report("cloud save", kills_, lost, "saved games");
}

// The signals a desktop sends to end a program end the game as closing it does: a clean
// exit with code 0, the store closed.
TEST_F(KillCampaign, TermIntAndHangUpQuitCleanly) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    const fs::path data = scratch_.path() / ("signal" + std::to_string(signal));
    DriverProcess game(args(data));
    ASSERT_TRUE(game.started());
    game.advance(0.5);
    game.setInt("game_coins", 4321);
    const int status = game.signalAndWait(signal, 5);
    ASSERT_NE(status, -1) << "still running 5 s after the signal";
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    DriverProcess again(args(data));
    EXPECT_EQ(prefOf(again, "game_coins"), 4321);
    again.quit();
  }
}

}  // namespace
