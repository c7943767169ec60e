// The data folder turned against the game: read-only, full, or holding a corrupt store.
// The game must play on, tell the player on the start screen that progress is not saved,
// and lose nothing that was saved before.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/faults/FaultRun.h"

namespace valomir::faults {
namespace {

namespace fs = std::filesystem;
using release::runChild;
using release::ScratchDir;

constexpr uid_t kNobody = 65534;

class StorageFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(data());
    // As root the permission bits do not bite: the game then runs as an ordinary user.
    if (::geteuid() == 0) {
      if (::chown(data().c_str(), kNobody, kNobody) != 0) GTEST_SKIP() << "cannot hand over";
      asPlayer_ = true;
    }
  }
  fs::path data() const { return scratch_.path() / "data"; }
  fs::path settings() const { return scratch_.path() / "none.json"; }
  ChildResult drive(const std::string& script, std::optional<rlim_t> fileLimit = std::nullopt) {
    ChildOptions o = driveOptions(driveArgs(data(), settings()), script, scratch_.path());
    if (asPlayer_) o.uid = o.gid = kNobody;
    o.fileSizeLimit = fileLimit;
    return runChild(VALOMIR_EXECUTABLE, o, scratch_.path());
  }
  // A first, healthy run that saves coins and a finished game.
  void saveSomeProgress() {
    const std::string script = request({{"cmd", "setpref"}, {"key", "game_coins"}, {"int", 777}}) +
                               request({{"cmd", "setpref"}, {"key", "keep_me"}, {"string", "yes"}});
    auto r = drive(script);
    expectCleanRun(r, requestCount(script) + 1);
    ASSERT_TRUE(fs::exists(data() / "prefs.sqlite"));
  }
  // The coins and the marker as a healthy run reads them.
  std::pair<json, json> savedValues() {
    const std::string script = request({{"cmd", "delpref"}, {"key", "nothing"}}) +
                               request({{"cmd", "pref"}, {"key", "game_coins"}}) +
                               request({{"cmd", "pref"}, {"key", "keep_me"}});
    auto r = drive(script);
    auto a = answersOf(r);
    if (a.size() < 3) return {};
    return {a[1]["int"], a[2]["string"]};
  }
  // Plays a whole game, comes back to the start screen and reads the notice there.
  std::string playAndLookForTheNotice(std::optional<rlim_t> fileLimit, json* notice) {
    const std::string script = request({{"cmd", "advance"}, {"seconds", 1}}) + wholeGame() +
                               request({{"cmd", "load"}, {"scene", "MainScene"}}) +
                               request({{"cmd", "advance"}, {"seconds", 1}}) +
                               request({{"cmd", "get"}, {"name", "TextProgressNotSaved"}}) +
                               request({{"cmd", "setpref"}, {"key", "game_coins"}, {"int", 1}});
    auto r = drive(script, fileLimit);
    expectCleanRun(r, requestCount(script) + 1);
    auto a = answersOf(r);
    // The answers: advance, the game, then load, advance, get, setpref and quit.
    const std::size_t gameEnd = requestCount(wholeGame());
    if (a.size() != gameEnd + 6) return "answers missing: " + r.out + r.err;
    *notice = a[gameEnd + 3];
    return a[gameEnd].value("scene", "");
  }

  ScratchDir scratch_;
  bool asPlayer_ = false;
};

TEST_F(StorageFaultTest, AReadOnlyFolderPlaysOnSaysSoAndKeepsWhatWasSaved) {
  saveSomeProgress();
  fs::permissions(data() / "prefs.sqlite",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(data(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  json notice;
  EXPECT_EQ(playAndLookForTheNotice(std::nullopt, &notice), "FinishScene");
  EXPECT_EQ(notice.value("ok", false), true) << notice;
  EXPECT_EQ(notice.value("active", false), true);
  EXPECT_EQ(notice.value("text", ""), "Your progress is not being saved right now");

  fs::permissions(data(), fs::perms::owner_all, fs::perm_options::add);
  fs::permissions(data() / "prefs.sqlite", fs::perms::owner_write, fs::perm_options::add);
  auto [coins, marker] = savedValues();
  EXPECT_EQ(coins, 777) << "a coin count saved before the folder went read-only";
  EXPECT_EQ(marker, "yes");
}

TEST_F(StorageFaultTest, AFullDiskPlaysOnSaysSoAndKeepsWhatWasSaved) {
  saveSomeProgress();
  json notice;
  // No file may grow by a byte: every write of the store fails as on a full disk.
  EXPECT_EQ(playAndLookForTheNotice(rlim_t{0}, &notice), "FinishScene");
  EXPECT_EQ(notice.value("active", false), true) << notice;
  EXPECT_EQ(notice.value("text", ""), "Your progress is not being saved right now");

  auto [coins, marker] = savedValues();
  EXPECT_EQ(coins, 777);
  EXPECT_EQ(marker, "yes");
  for (const auto& entry : fs::directory_iterator(data()))
    EXPECT_THAT(entry.path().filename().string(), ::testing::Not(::testing::HasSubstr("corrupt")))
        << "the store was taken for corrupt";
}

TEST_F(StorageFaultTest, AHealthyFolderShowsNoNotice) {
  json notice;
  EXPECT_EQ(playAndLookForTheNotice(std::nullopt, &notice), "FinishScene");
  EXPECT_EQ(notice.value("ok", true), false) << "no notice when progress is saved: " << notice;
}

TEST_F(StorageFaultTest, ACorruptStoreIsSetAsideAndTheGameStartsFresh) {
  {
    std::ofstream junk(data() / "prefs.sqlite", std::ios::binary);
    for (int i = 0; i < 500; ++i) junk << "this is no database " << i << '\n';
  }
  if (asPlayer_) {
    ASSERT_EQ(::chown((data() / "prefs.sqlite").c_str(), kNobody, kNobody), 0);
  }
  const std::string script = wholeGame() + request({{"cmd", "pref"}, {"key", "game_coins"}}) +
                             request({{"cmd", "setpref"}, {"key", "keep_me"}, {"string", "fresh"}});
  auto r = drive(script);
  expectCleanRun(r, requestCount(script) + 1);
  auto a = answersOf(r);
  ASSERT_GE(a.size(), 4u);
  EXPECT_EQ(lastScene(a), "FinishScene");
  EXPECT_TRUE(a[a.size() - 3]["int"].is_number())
      << "coins of the fresh store: " << a[a.size() - 3];

  bool setAside = false;
  for (const auto& entry : fs::directory_iterator(data()))
    if (entry.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0) {
      setAside = true;
      EXPECT_THAT(release::slurp(entry.path()), ::testing::StartsWith("this is no database 0\n"))
          << "the old file is kept as it was";
    }
  EXPECT_TRUE(setAside);
  // The fresh store keeps what the run saved.
  EXPECT_EQ(savedValues().second, "fresh");
}

}  // namespace
}  // namespace valomir::faults
