// The store found in a bad way at start: another store's WAL beside it, a FIFO in its
// place, emptied or truncated with a backup at hand, held by another program. The game must
// start, keep what it can, tell the player on the start screen, and never take another
// store's data for the player's.
//
// VALOMIR_GAME_UNDER_TEST runs these against another build of the game.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/DriverProcess.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using testsupport::DriverProcess;
using testsupport::TempDataDir;

class DamagedStore : public testing::Test {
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
  fs::path dir(const std::string& name) {
    fs::create_directories(scratch_.path() / name);
    return scratch_.path() / name;
  }
  // A run that stores `coins` and ends cleanly.
  void saveCoins(const fs::path& data, int coins) {
    DriverProcess game(args(data));
    ASSERT_TRUE(game.started());
    game.setInt("game_coins", coins);
    game.quit();
  }
  static std::string textOf(DriverProcess& game, const std::string& name) {
    json answer = game.ask({{"cmd", "get"}, {"name", name}});
    return answer.value("ok", false) && answer["text"].is_string()
               ? answer["text"].get<std::string>()
               : "";
  }
  TempDataDir scratch_{"damaged"};
};

// Another store's WAL beside the player's (a copied folder, a restored file): the player's
// own progress is read, and the stranger is set aside and named on the start screen.
TEST_F(DamagedStore, AWalOfAnotherStoreIsSetAsideNotUsed) {
  const fs::path mine = dir("mine"), theirs = dir("theirs");
  saveCoins(mine, 170);
  {
    DriverProcess other(args(theirs));
    ASSERT_TRUE(other.started());
    other.setInt("game_coins", 1000259);
    other.setInt("2en", 9999);
    ASSERT_GT(fs::file_size(theirs / "prefs.sqlite-wal"), 0u);
    fs::copy_file(theirs / "prefs.sqlite-wal", mine / "prefs.sqlite-wal",
                  fs::copy_options::overwrite_existing);
    other.signalAndWait(SIGKILL, 5);
  }
  DriverProcess game(args(mine));
  ASSERT_TRUE(game.started());
  EXPECT_EQ(game.prefInt("game_coins", -1), 170);
  EXPECT_EQ(game.prefInt("2en", 0), 0);
  game.advance(0.5);
  const std::string notice = textOf(game, "TextDataSetAside");
  EXPECT_NE(notice.find("prefs.sqlite-wal.foreign-"), std::string::npos) << notice;
  bool kept = false;
  for (const auto& entry : fs::directory_iterator(mine))
    kept |= entry.path().filename().string().rfind("prefs.sqlite-wal.foreign-", 0) == 0;
  EXPECT_TRUE(kept) << "the foreign WAL is kept aside, not deleted";
  game.quit();
}

// A FIFO where the store should be would block the start for good.
TEST_F(DamagedStore, AFifoInPlaceOfTheStoreDoesNotHangTheGame) {
  const fs::path data = dir("fifo");
  ASSERT_EQ(::mkfifo((data / "prefs.sqlite").c_str(), 0600), 0);
  DriverProcess game(args(data));
  ASSERT_TRUE(game.started());
  game.setInt("game_coins", 42);
  EXPECT_EQ(game.prefInt("game_coins", -1), 42);
  game.quit();
  EXPECT_TRUE(fs::is_regular_file(data / "prefs.sqlite"));
}

// A store emptied or cut short: the day's backup, written after a game, stands in for it,
// and the start screen says what was set aside.
TEST_F(DamagedStore, ADamagedStoreIsRestoredFromTheBackupAndTheScreenSaysSo) {
  for (const bool truncate : {false, true}) {
    SCOPED_TRACE(truncate ? "truncated" : "emptied");
    const fs::path data = dir(truncate ? "truncated" : "emptied");
    {
      DriverProcess game(args(data));
      ASSERT_TRUE(game.started());
      game.setInt("game_coins", 555);
      game.setInt("game_mode", 1);
      game.setInt("POINTS_TEMA_GAME1en", 640);
      game.ok({{"cmd", "load"}, {"scene", "FinishScene"}});
      game.advance(3);
      game.quit();
    }
    ASSERT_TRUE(fs::exists(data / "prefs.sqlite.backup")) << "no backup after a game";
    if (truncate)
      fs::resize_file(data / "prefs.sqlite", fs::file_size(data / "prefs.sqlite") / 3);
    else
      fs::resize_file(data / "prefs.sqlite", 0);
    DriverProcess game(args(data));
    ASSERT_TRUE(game.started());
    EXPECT_EQ(game.prefInt("game_coins", -1), 565);
    EXPECT_EQ(game.prefInt("2en", -1), 640);
    game.advance(0.5);
    const std::string notice = textOf(game, "TextDataSetAside");
    EXPECT_NE(notice.find("prefs.sqlite.corrupt-"), std::string::npos) << notice;
    game.quit();
  }
}

// Another program holding the store, from the start or from the middle of a session when
// a write comes: the start screen says progress is not being saved while the write waits,
// and says so when it is saved again.
TEST_F(DamagedStore, AHeldStoreIsToldOnTheStartScreenAndSavedOnceFree) {
  for (const bool fromStart : {true, false}) {
    SCOPED_TRACE(fromStart ? "held from the start" : "held when a write comes");
    const fs::path data = dir(fromStart ? "held" : "held-later");
    saveCoins(data, 300);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((data / "prefs.sqlite").c_str(), &other), SQLITE_OK);
    auto hold = [&] {
      ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    };
    if (fromStart) hold();
    DriverProcess game(args(data));
    ASSERT_TRUE(game.started());
    game.advance(0.3);
    if (!fromStart) {
      const json line = game.ask({{"cmd", "get"}, {"name", "TextProgressNotSaved"}});
      EXPECT_FALSE(line.value("ok", false) && line.value("active", false)) << "nothing waits yet";
      hold();
    }
    game.setInt("game_coins", 301);
    game.advance(0.3);
    EXPECT_EQ(textOf(game, "TextProgressNotSaved"), "Your progress is not being saved right now");
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    game.advance(3);  // the retry comes within two seconds
    EXPECT_EQ(textOf(game, "TextProgressNotSaved"), "Your progress is being saved again");
    const int status = game.signalAndWait(SIGKILL, 5);
    ASSERT_TRUE(WIFSIGNALED(status));
    DriverProcess again(args(data));
    EXPECT_EQ(again.prefInt("game_coins", -1), 301) << "written by the retry, before the kill";
    again.quit();
  }
}

}  // namespace
