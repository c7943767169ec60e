// The store on disk: values survive a reopen and a kill, a damaged file is moved aside,
// and a folder that refuses writes keeps the game going without losing what was saved.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

#include "engine/Log.h"
#include "engine/SqlitePrefStore.h"

namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own with the path of a store not yet created. Tests open
// the store themselves, often twice, because what counts is what a second open finds in the file.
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
    // A test may leave the folder without write permission, and then its entries could not be
    // removed.
    fs::permissions(dir_, fs::perms::owner_all);
    fs::remove_all(dir_);
  }
  std::vector<std::string> linesStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    // rfind with position 0 can match only at the start, so a prefix found later in a line does
    // not count.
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
    // The inner scope closes this store before the next open, so the values below come from the
    // file.
    auto store = engine::SqlitePrefStore::open(file_, log_);
    ASSERT_TRUE(store);
    store->setInt("game_coins", 260);
    // Compared for exact equality after the reopen: the float must come back unrounded.
    store->setFloat("FirtsLaunch", 1.7665e9f);
    store->setString("IDIOMA", "ca");
    store->setInt("gone", 1);
    // A deletion has to reach the disk as well, or the key would be back after the reopen.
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

// A child writes keys and sends one byte through a pipe after each write returns. The parent kills
// it partway, then checks that every write it got a byte for is in the file.
TEST_F(SqliteStore, NoReportedWriteIsLostWhenKilled) {
  constexpr int kKeys = 400;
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
      // The byte goes out only after setInt has returned, so n bytes received mean that key0 to
      // key(n-1) were reported as written.
      store->setInt("key" + std::to_string(i), i * 7);
      const char done = 1;
      if (write(pipeFds[1], &done, 1) != 1) _exit(3);
    }
    // A fast child may be done before the kill arrives; it waits for it.
    for (;;) pause();
  }
  // The parent must give up its own write end, or the second read loop would never see the end of
  // the pipe once the child is dead.
  close(pipeFds[1]);
  // The first loop stops at 400 / 3 = 133 bytes, well before the child runs out of keys.
  int reported = 0;
  char byte;
  while (reported < kKeys / 3 && read(pipeFds[0], &byte, 1) == 1) ++reported;
  // SIGKILL cannot be caught, so no destructor runs in the child and nothing gets a last chance to
  // be saved.
  kill(child, SIGKILL);
  // Writes reported while the kill is on its way count too.
  while (read(pipeFds[0], &byte, 1) == 1) ++reported;
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // The child waits in pause() after its last key, so an exit of its own would mean that it failed
  // early.
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child finished before it was killed";
  ASSERT_GT(reported, 0);
  ASSERT_LE(reported, kKeys);

  auto store = engine::SqlitePrefStore::open(file_, log_);
  ASSERT_TRUE(store);
  for (int i = 0; i < reported; ++i) {
    // The fallback -1 can equal no expected value, since i * 7 is never negative; a missing key
    // therefore fails.
    ASSERT_EQ(store->getInt("key" + std::to_string(i), -1), i * 7) << "write " << i << " lost";
  }
  EXPECT_TRUE(linesStartingWith("WARN").empty());
}

TEST_F(SqliteStore, CorruptFileIsMovedAsideAndAFreshStoreWorks) {
  std::string junk(8192, '\0');
  // The fixed seed gives the same junk on each run.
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
  // With the check above, this means the one warning is the only line logged.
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

  // Closed first, so that the next open reads the replacement from disk. The log count staying at
  // 1 shows that the fresh file is accepted without another complaint.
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
  // Leaves read and search rights only: existing files can be opened, but none can be created in
  // the folder, including those SQLite keeps beside a database.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
  const fs::path probe = dir_ / "probe";
  // Tries a real write instead of looking at the mode bits, because root is not bound by them and
  // the test would then prove nothing.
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
  // A deletion is also held in memory: the key is gone for this store, though its row stays in the
  // file.
  store->deleteKey("IDIOMA");
  EXPECT_FALSE(store->writable());
  EXPECT_EQ(store->getInt("game_coins"), 260);
  EXPECT_EQ(store->getString("dailyCoins"), "639335808000000000");
  EXPECT_FALSE(store->hasKey("IDIOMA"));
  // Three changes were refused, yet the error is logged once.
  EXPECT_EQ(linesStartingWith("ERROR prefs ").size(), 1u);
  store.reset();

  fs::permissions(dir_, fs::perms::owner_all);
  auto reopened = engine::SqlitePrefStore::open(file_, log_);
  ASSERT_TRUE(reopened);
  // The changes lived only in the closed store, so the values saved before the folder was locked
  // are back: 250, not 260.
  EXPECT_EQ(reopened->getInt("game_coins"), 250);
  EXPECT_EQ(reopened->getString("IDIOMA"), "fr");
}

TEST_F(SqliteStore, ImpossiblePathGivesNull) {
  // A plain file stands where a folder is needed, so the path cannot be created whatever the
  // permissions.
  std::ofstream(dir_ / "plainfile") << "x";
  EXPECT_EQ(engine::SqlitePrefStore::open(dir_ / "plainfile" / "prefs.sqlite", log_), nullptr);
  EXPECT_EQ(linesStartingWith("ERROR prefs ").size(), 1u);
}

namespace {

// Another program holding the store's write lock, as long as this lives.
class OtherWriter {
 public:
  explicit OtherWriter(const fs::path& file) {
    sqlite3_open(file.c_str(), &db_);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write and
    // block nobody.
    locked_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~OtherWriter() { release(), sqlite3_close(db_); }
  bool locked() const { return locked_; }
  // Gives the lock back without changing the file. Clearing locked_ makes a second call do
  // nothing, so the destructor may follow an explicit release.
  void release() {
    if (locked_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    locked_ = false;
  }

 private:
  sqlite3* db_ = nullptr;
  bool locked_ = false;
};

// What a fresh connection (another run of the game) finds on disk.
std::optional<std::int64_t> onDisk(const fs::path& file, const std::string& key) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  std::optional<std::int64_t> out;
  if (sqlite3_prepare_v2(db, "SELECT ivalue FROM prefs WHERE key = ?1", -1, &s, nullptr) ==
      SQLITE_OK) {
    sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(s) == SQLITE_ROW) out = sqlite3_column_int64(s, 0);
  }
  // Must come before the close, which refuses while a statement is open. After a failed prepare s
  // is null, and finalizing null does nothing.
  sqlite3_finalize(s);
  sqlite3_close(db);
  return out;
}

}  // namespace

// A store another program holds: the write costs the frame a few milliseconds, the game
// sees its value, and the value reaches the disk with the next write that gets through.
TEST_F(SqliteStore, AWriteToALockedStoreIsKeptAndWrittenWithTheNextOne) {
  auto store = engine::SqlitePrefStore::open(file_, log_);
  ASSERT_NE(store, nullptr);
  store->setInt("game_coins", 500);
  OtherWriter other(file_);
  ASSERT_TRUE(other.locked());
  const auto start = std::chrono::steady_clock::now();
  store->setInt("game_coins", 777);
  const auto blocked = std::chrono::steady_clock::now() - start;
  EXPECT_LT(blocked, std::chrono::milliseconds(50)) << "a frame waited on the lock";
  EXPECT_EQ(store->getInt("game_coins"), 777);
  EXPECT_FALSE(store->writable());
  EXPECT_EQ(store->pendingCount(), 1u);
  // Asking outright does not help while the lock is held: the call reports failure and the value
  // stays pending.
  EXPECT_FALSE(store->flushPending());
  other.release();
  store->setInt("launches", 2);  // the next write that gets through takes the earlier one
  EXPECT_TRUE(store->writable());
  EXPECT_EQ(store->pendingCount(), 0u);
  EXPECT_EQ(onDisk(file_, "game_coins"), 777);
  EXPECT_EQ(onDisk(file_, "launches"), 2);
}

// Without another write, the pending value is written by the retry, or at the latest when
// the store closes at exit.
TEST_F(SqliteStore, PendingValuesAreWrittenByTheRetryAndAtExit) {
  auto store = engine::SqlitePrefStore::open(file_, log_);
  ASSERT_NE(store, nullptr);
  // Time is passed in by the caller, so the test moves the retry clock by hand and need not sleep.
  store->retryPending(0.0);
  {
    OtherWriter other(file_);
    store->setInt("game_coins", 777);
    store->retryPending(1.0);  // still locked
    EXPECT_EQ(store->pendingCount(), 1u);
  }
  // The lock is free, so a value still pending here shows that the retry waited for its time, not
  // that it failed.
  store->retryPending(1.5);  // free now, but the retry is not due yet
  EXPECT_EQ(store->pendingCount(), 1u);
  store->retryPending(3.5);
  EXPECT_EQ(store->pendingCount(), 0u);
  EXPECT_EQ(onDisk(file_, "game_coins"), 777);

  {
    OtherWriter other(file_);
    store->setInt("game_coins", 778);
  }
  // The other writer is gone by now, and no retry has run since the write, so closing the store is
  // what saves 778.
  store.reset();  // the run ends
  EXPECT_EQ(onDisk(file_, "game_coins"), 778);
}

// The writes of one decision reach the disk together or not at all.
TEST_F(SqliteStore, ABatchIsOneTransaction) {
  auto store = engine::SqlitePrefStore::open(file_, log_);
  ASSERT_NE(store, nullptr);
  {
    // The batch ends with its scope, and the writes are committed then. It is given a bare
    // pointer, so the store has to outlive it.
    engine::PrefBatch batch(store.get());
    store->setInt("game_coins", 260);
    EXPECT_EQ(onDisk(file_, "game_coins"), std::nullopt) << "written before the batch ended";
    store->setString("dailyCoins", "638000000000000000");
    // The store already answers with the new value while the other connection still finds no row.
    EXPECT_EQ(store->getInt("game_coins"), 260);
  }
  EXPECT_EQ(onDisk(file_, "game_coins"), 260);
  // Locked only after the first batch is on disk, so the second one fails as a whole when it ends.
  OtherWriter other(file_);
  {
    engine::PrefBatch batch(store.get());
    store->setInt("game_coins", 270);
    store->setInt("game_coins2", 1);
  }
  // Both writes are kept for later. On disk game_coins is still 260 and game_coins2 has no row, so
  // no half of the batch got through.
  EXPECT_EQ(store->pendingCount(), 2u);
  EXPECT_EQ(onDisk(file_, "game_coins"), 260);
  EXPECT_EQ(onDisk(file_, "game_coins2"), std::nullopt);
}
