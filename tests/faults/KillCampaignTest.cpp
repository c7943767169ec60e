// The game killed (SIGKILL) at seeded random moments of the daily gift, the summary's coin
// flight and a language switch; after each kill the next run must find what the player
// was shown: the coins announced, the best score, the language picked. SIGTERM, SIGINT and
// SIGHUP end it cleanly instead.
//
// VALOMIR_KILLS sets the kills per scenario (default 34, so 102 in all); VALOMIR_KILL_SEED
// picks another sequence of moments; VALOMIR_GAME_UNDER_TEST runs the campaign against another
// build of the game (an older one, to see what it lost).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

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
    const char* other = std::getenv("VALOMIR_GAME_UNDER_TEST");
    return {other && *other ? other : VALOMIR_EXECUTABLE,
            "--headless",
            "--drive",
            "--data-dir",
            data.string(),
            "--settings",
            (data / "none.json").string(),
            "--lang",
            "en",
            "--seed",
            "5",
            "--now",
            "2024-03-01T10:00"};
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
  std::string stringPrefOf(DriverProcess& game, const std::string& key) {
    return game.ok({{"cmd", "pref"}, {"key", key}}).value("string", "<none>");
  }
  // Advances in 50 ms frames `steps` times, then kills the game outright.
  void runThenKill(DriverProcess& game, int steps) {
    for (int i = 0; i < steps; ++i) game.advance(0.05);
    const int status = game.signalAndWait(SIGKILL, 5);
    ASSERT_TRUE(WIFSIGNALED(status));
  }

  std::mt19937 random_{static_cast<unsigned>(envInt("VALOMIR_KILL_SEED", 17))};
  const int kills_ = envInt("VALOMIR_KILLS", 34);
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
  RecordProperty("daily_kills", kills_);
  RecordProperty("daily_coins_lost", lost);
  std::printf("daily gift: %d kills, %d coins lost\n", kills_, lost);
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
  std::printf("summary flight: %d kills, %d coins lost\n", kills_, lost);
}

// A language picked in the dialog is the language of the next run, and the switch touches
// no coin.
TEST_F(KillCampaign, ALanguageSwitchIsKeptWhereverTheGameIsKilled) {
  const fs::path base = scratch_.path() / "base";
  settledStart(base);
  int switched = 0;
  for (int kill = 0; kill < kills_; ++kill) {
    const int steps = std::uniform_int_distribution<int>(0, 20)(random_);
    const fs::path data = scratch_.path() / ("language" + std::to_string(kill));
    copyState(base, data);
    int before = 0;
    bool picked = false;
    {
      DriverProcess game(args(data));
      ASSERT_TRUE(game.started());
      before = prefOf(game, "game_coins");
      game.advance(0.5);
      ASSERT_TRUE(game.click("Flag"));
      game.advance(0.5);
      picked = game.click("ButtonFR");
      runThenKill(game, steps);
    }
    DriverProcess again(args(data));
    EXPECT_EQ(prefOf(again, "game_coins"), before);
    if (picked) EXPECT_EQ(stringPrefOf(again, "IDIOMA"), "fr");
    switched += picked ? 1 : 0;
    again.quitAndWait();
    fs::remove_all(data);
  }
  EXPECT_EQ(switched, kills_) << "the language dialog did not take the click";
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
    if (WIFEXITED(status)) EXPECT_EQ(WEXITSTATUS(status), 0);
    DriverProcess again(args(data));
    EXPECT_EQ(prefOf(again, "game_coins"), 4321);
    again.quit();
  }
}

}  // namespace
