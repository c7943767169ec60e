// The store on disk: values survive a reopen and a kill, a damaged file is moved aside,
// and a folder that refuses writes keeps the game going without losing what was saved.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/Log.h"
#include "engine/SqlitePrefStore.h"

namespace {

namespace fs = std::filesystem;

class SqliteStore : public testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        fs::temp_directory_path() / ("valomir-sqlite-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = dir_ / "prefs.sqlite";
    log_.setStderrLevel(engine::LogLevel::Error);
  }
  void TearDown() override {
    fs::permissions(dir_, fs::perms::owner_all);
    fs::remove_all(dir_);
  }
  std::vector<std::string> linesStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& line : log_.all())
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
  }
  fs::path dir_;
  fs::path file_;
  engine::Log log_;
};

}  // namespace

TEST_F(SqliteStore, ValuesSurviveReopen) {
  {
    auto store = engine::SqlitePrefStore::open(file_, log_);
    ASSERT_TRUE(store);
    store->setInt("game_coins", 260);
    store->setFloat("FirtsLaunch", 1.7665e9f);
    store->setString("IDIOMA", "ca");
    store->setInt("gone", 1);
    store->deleteKey("gone");
  }
  auto store = engine::SqlitePrefStore::open(file_, log_);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->getInt("game_coins"), 260);
  EXPECT_EQ(store->getFloat("FirtsLaunch"), 1.7665e9f);
  EXPECT_EQ(store->getString("IDIOMA"), "ca");
  EXPECT_FALSE(store->hasKey("gone"));
  EXPECT_TRUE(store->writable());
  EXPECT_TRUE(log_.all().empty());
}

TEST_F(SqliteStore, NoReportedWriteIsLostWhenKilled) {
  // Enough writes that the child is still writing when the kill lands, even on a loaded
  // machine where the parent is scheduled late (with 400 it sometimes finished first).
  constexpr int kKeys = 5000;
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    engine::Log log;
    log.setStderrLevel(engine::LogLevel::Error);
    auto store = engine::SqlitePrefStore::open(file_, log);
    if (!store) _exit(2);
    for (int i = 0; i < kKeys; ++i) {
      store->setInt("key" + std::to_string(i), i * 7);
      const char done = 1;
      if (write(pipeFds[1], &done, 1) != 1) _exit(3);
    }
    _exit(0);
  }
  close(pipeFds[1]);
  int reported = 0;
  char byte;
  while (reported < kKeys / 3 && read(pipeFds[0], &byte, 1) == 1) ++reported;
  kill(child, SIGKILL);
  // Writes reported while the kill is on its way count too.
  while (read(pipeFds[0], &byte, 1) == 1) ++reported;
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child finished before it was killed";
  ASSERT_GT(reported, 0);
  ASSERT_LT(reported, kKeys);

  auto store = engine::SqlitePrefStore::open(file_, log_);
  ASSERT_TRUE(store);
  for (int i = 0; i < reported; ++i) {
    ASSERT_EQ(store->getInt("key" + std::to_string(i), -1), i * 7) << "write " << i << " lost";
  }
  EXPECT_TRUE(linesStartingWith("WARN").empty());
}

TEST_F(SqliteStore, CorruptFileIsMovedAsideAndAFreshStoreWorks) {
  std::string junk(8192, '\0');
  std::mt19937 gen(3);
  for (auto& c : junk) c = static_cast<char>(gen());
  std::ofstream(file_, std::ios::binary) << junk;

  auto store = engine::SqlitePrefStore::open(file_, log_);
  ASSERT_TRUE(store);
  EXPECT_TRUE(store->writable());
  store->setInt("game_coins", 250);
  EXPECT_EQ(store->getInt("game_coins"), 250);

  const auto warnings = linesStartingWith("WARN prefs ");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(log_.all().size(), 1u);
  int moved = 0;
  for (const auto& entry : fs::directory_iterator(dir_)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("prefs.sqlite.corrupt-", 0) != 0) continue;
    ++moved;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, junk) << "the damaged file must be kept as it was";
  }
  EXPECT_EQ(moved, 1);

  store.reset();
  auto again = engine::SqlitePrefStore::open(file_, log_);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->getInt("game_coins"), 250);
  EXPECT_EQ(log_.all().size(), 1u);
}

TEST_F(SqliteStore, ReadOnlyFolderKeepsValuesInMemoryAndSavedOnesReadable) {
  {
    auto store = engine::SqlitePrefStore::open(file_, log_);
    ASSERT_TRUE(store);
    store->setInt("game_coins", 250);
    store->setString("IDIOMA", "fr");
  }
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
  const fs::path probe = dir_ / "probe";
  const int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY, 0600);
  if (fd >= 0) {
    ::close(fd);
    GTEST_SKIP() << "folder permissions do not bind this user (root?)";
  }

  auto store = engine::SqlitePrefStore::open(file_, log_);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->getInt("game_coins"), 250);
  EXPECT_EQ(store->getString("IDIOMA"), "fr");
  store->setInt("game_coins", 260);
  store->setString("dailyCoins", "639335808000000000");
  store->deleteKey("IDIOMA");
  EXPECT_FALSE(store->writable());
  EXPECT_EQ(store->getInt("game_coins"), 260);
  EXPECT_EQ(store->getString("dailyCoins"), "639335808000000000");
  EXPECT_FALSE(store->hasKey("IDIOMA"));
  EXPECT_EQ(linesStartingWith("ERROR prefs ").size(), 1u);
  store.reset();

  fs::permissions(dir_, fs::perms::owner_all);
  auto reopened = engine::SqlitePrefStore::open(file_, log_);
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->getInt("game_coins"), 250);
  EXPECT_EQ(reopened->getString("IDIOMA"), "fr");
}

TEST_F(SqliteStore, ImpossiblePathGivesNull) {
  std::ofstream(dir_ / "plainfile") << "x";
  EXPECT_EQ(engine::SqlitePrefStore::open(dir_ / "plainfile" / "prefs.sqlite", log_), nullptr);
  EXPECT_EQ(linesStartingWith("ERROR prefs ").size(), 1u);
}
