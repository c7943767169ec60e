// The preference store on disk. One row per key in WAL mode; each write (or each batch of
// writes that make one decision) is its own transaction. synchronous=NORMAL: a committed
// write is in the WAL file before the call returns, so a process killed a moment later
// loses nothing (only a power cut could drop the last commits); FULL would add an fsync
// per write and triple its cost for no gain against kills. When the disk refuses a write
// (read-only folder, full disk, another program holding the lock) the value stays pending
// in memory: reads see it, and every pending value is written in one transaction at the
// next write that succeeds, on a timer, and at exit. A locked store costs a frame at most
// the short busy time-out.
#include "engine/SqlitePrefStore.h"

#include <sqlite3.h>

#include <bit>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>

#include "engine/Log.h"

namespace engine {

namespace {

enum class Type : int { Int = 1, Float = 2, String = 3 };

struct Entry {
  Type type = Type::Int;
  std::int32_t i = 0;
  float f = 0;
  std::string s;
};

// Another program holding the store must not stall a frame: a write waits this long for
// the lock, then stays pending and is tried again later.
constexpr int kBusyTimeoutMs = 5;
// Opening and the last write at exit may wait longer: no frame is being drawn then.
constexpr int kOpenBusyTimeoutMs = 250;
constexpr double kRetrySeconds = 2;
// The rolling backup is written at most this often.
constexpr auto kBackupInterval = std::chrono::hours(24);

bool isCorruption(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A statement prepared once and reset after every use.
class Statement {
 public:
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(stmt_); }
  int prepare(sqlite3* db, const char* sql) {
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
  }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Resets and clears a statement however the caller leaves the scope.
class Use {
 public:
  explicit Use(const Statement& s) : stmt_(s.get()) {}
  ~Use() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  sqlite3_stmt* operator*() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_;
};

// Who the store is: an application id in the file's header and a schema version, set when
// the store is made and checked at every open, so that a file or a WAL that is not ours is
// never taken for the player's progress.
constexpr int kApplicationId = 0x56414C4F;  // "VALO"
constexpr int kSchemaVersion = 1;
// A result of openAndCheck beside SQLite's: the file is a sound database, but not ours.
constexpr int kNotOurs = -1;

int pragmaInt(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  int value = 0;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW)
    value = sqlite3_column_int(stmt, 0);
  sqlite3_finalize(stmt);
  return value;
}

// The random id this store was given when it was made; empty when it has none.
std::string storeId(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  std::string id;
  if (sqlite3_prepare_v2(db, "SELECT value FROM meta WHERE key = 'store_id'", -1, &stmt, nullptr) ==
          SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    if (text) id = text;
  }
  sqlite3_finalize(stmt);
  return id;
}

// Makes a new (or an earlier build's) store ours, or says that it is not: another
// program's database, or one of a newer version of the game.
int claim(sqlite3* db) {
  const int appId = pragmaInt(db, "PRAGMA application_id");
  const int version = pragmaInt(db, "PRAGMA user_version");
  if (appId == kApplicationId) {
    if (version > kSchemaVersion) return kNotOurs;
  } else if (appId != 0) {
    return kNotOurs;
  } else {
    // No id yet: a fresh file, or a store of a build from before the id; anything else
    // (tables of another program) is not ours.
    const int others = pragmaInt(db,
                                 "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND "
                                 "name NOT IN ('prefs', 'meta')");
    if (others > 0) return kNotOurs;
  }
  std::string sql =
      "BEGIN IMMEDIATE;"
      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type INTEGER, ivalue INTEGER, "
      "fvalue REAL, svalue TEXT);"
      "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT);"
      "INSERT OR IGNORE INTO meta(key, value) VALUES('store_id', lower(hex(randomblob(16))));";
  if (appId != kApplicationId || version != kSchemaVersion) {
    sql += "PRAGMA application_id = " + std::to_string(kApplicationId) + ";";
    sql += "PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";";
  }
  sql += "COMMIT;";
  // Already claimed stores need no write at open (another program may hold the lock).
  if (appId == kApplicationId && version == kSchemaVersion && !storeId(db).empty())
    return SQLITE_OK;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return rc;
}

// Opens `file` and makes sure it holds a usable store of ours. Returns the SQLite result
// code of the first step that failed, or kNotOurs (SQLITE_OK when the store is ready).
// The connection never folds its WAL into the file when it closes: a WAL found to be
// another store's must stay out of the player's file.
int openAndCheck(const std::filesystem::path& file, int flags, sqlite3** out) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_close(db);
    return rc;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);
  const bool readOnly = (flags & SQLITE_OPEN_READONLY) != 0;
  if (!readOnly) {
    rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
      rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  }
  if (rc == SQLITE_OK) {
    // integrity_check reports damage as rows of text rather than an error code.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) {
      rc = sqlite3_step(check);
      if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        rc = text != nullptr && std::string_view(text) == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
      } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
      }
    }
    sqlite3_finalize(check);
  }
  if (rc == SQLITE_OK && !readOnly) rc = claim(db);
  if (rc == SQLITE_OK && readOnly) {
    const int appId = pragmaInt(db, "PRAGMA application_id");
    if (appId != 0 && appId != kApplicationId) rc = kNotOurs;
  }
  if (rc != SQLITE_OK) {
    sqlite3_close(db);
    return rc;
  }
  *out = db;
  return SQLITE_OK;
}

const char* describe(int rc) {
  return rc == kNotOurs ? "not a store of this game" : sqlite3_errstr(rc);
}

std::string nowSeconds() {
  return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count());
}

// A free name beside `base`: base itself, or base-1, base-2...
std::string freeName(const std::string& base) {
  std::error_code ec;
  std::string name = base;
  for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(name, ec)); ++n)
    name = base + "-" + std::to_string(n);
  return name;
}

bool isRegularOrAbsent(const std::filesystem::path& file) {
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(file, ec);
  return !std::filesystem::exists(status) || std::filesystem::is_regular_file(status);
}

// The store id recorded in the file itself, leaving out its WAL: read from a copy of the
// file with no WAL beside it. Empty when the copy cannot be read or holds no id.
std::string storeIdWithoutWal(const std::filesystem::path& file) {
  std::error_code ec;
  const std::filesystem::path copy = file.string() + ".idcheck";
  std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing, ec);
  std::string id;
  if (!ec) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) ==
        SQLITE_OK)
      id = storeId(db);
    sqlite3_close(db);
  }
  for (const char* suffix : {"", "-wal", "-shm"})
    std::filesystem::remove(copy.string() + suffix, ec);
  return id;
}

// "file:<path>?immutable=1", with the characters a URI gives meaning to escaped.
std::filesystem::path immutableUri(const std::filesystem::path& file) {
  static const char* hex = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : std::filesystem::absolute(file).string()) {
    if (c == '%' || c == '?' || c == '#' || c <= 0x20 || c >= 0x7f) {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri + "?immutable=1";
}

// Moves a damaged store and its journal files out of the way; false when the folder refuses.
bool moveAside(const std::filesystem::path& file, std::filesystem::path& movedTo) {
  const std::string base = freeName(file.string() + ".corrupt-" + nowSeconds());
  std::error_code ec;
  std::filesystem::rename(file, base, ec);
  if (ec) return false;
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path side = file.string() + suffix;
    if (std::filesystem::exists(std::filesystem::symlink_status(side, ec)))
      std::filesystem::rename(side, base + suffix, ec);
  }
  movedTo = base;
  return true;
}

// Puts the store's -wal and -shm aside (a WAL of another store); the name of the WAL's new
// place, or empty when the folder refuses.
std::string moveWalAside(const std::filesystem::path& file) {
  std::string base = freeName(file.string() + "-wal.foreign-" + nowSeconds());
  std::error_code ec;
  std::filesystem::rename(file.string() + "-wal", base, ec);
  if (ec) return {};
  std::filesystem::remove(file.string() + "-shm", ec);
  return base;
}

// The rolling backup beside the store.
std::filesystem::path backupFileOf(const std::filesystem::path& file) {
  return file.string() + ".backup";
}

// Closes the database; declared before the statements so that it is destroyed after them.
struct Database {
  sqlite3* db = nullptr;
  ~Database() { sqlite3_close(db); }
};

// Reads a row into `out`; false when the key is absent or the read failed (see `rc`).
bool readRow(sqlite3_stmt* select, const std::string& key, Entry& out, int& rc) {
  sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  rc = sqlite3_step(select);
  if (rc != SQLITE_ROW) return false;
  out.type = static_cast<Type>(sqlite3_column_int(select, 0));
  switch (out.type) {
    case Type::Int:
      out.i = static_cast<std::int32_t>(sqlite3_column_int64(select, 1));
      return true;
    case Type::Float: {
      // REAL holds every float exactly, except that SQLite folds -0.0 into 0 and NaN into
      // NULL; the float's bits kept in ivalue restore those two.
      const bool null = sqlite3_column_type(select, 2) == SQLITE_NULL;
      out.f = static_cast<float>(sqlite3_column_double(select, 2));
      if (null || out.f == 0.0f)
        out.f = std::bit_cast<float>(static_cast<std::uint32_t>(sqlite3_column_int64(select, 1)));
      return true;
    }
    case Type::String: {
      const auto* text = static_cast<const char*>(sqlite3_column_blob(select, 3));
      out.s.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 3)));
      return true;
    }
  }
  return false;  // a row written by something else: treated as absent
}

}  // namespace

struct SqlitePrefStore::Impl {
  Database database;
  Statement select, upsert, remove, begin, commit, rollback, touch;
  std::filesystem::path file;
  bool readOnly = false;
  bool reportedReadError = false;
  bool failing = false;  // the last attempt to write failed; told once until one succeeds
  bool locked = false;   // another program held the store at open; cleared by a write
  int batchDepth = 0;
  // Values written but not on disk yet; nullopt marks a key deleted in memory only. Kept
  // until one transaction writes them all.
  std::map<std::string, std::optional<Entry>, std::less<>> pending;
  // On the clock of retryPending(): the last time it was called, and when to try again.
  double clockNow = 0;
  double nextRetry = 0;
  std::mutex mutex;

  std::optional<Entry> get(const std::string& key, Log& log) {
    std::lock_guard lock(mutex);
    if (auto it = pending.find(key); it != pending.end()) return it->second;
    if (select.get() == nullptr) return std::nullopt;
    Use use(select);
    Entry entry;
    int rc = SQLITE_OK;
    if (readRow(*use, key, entry, rc)) return entry;
    if (rc != SQLITE_DONE && rc != SQLITE_ROW && !reportedReadError) {
      reportedReadError = true;
      log.error("prefs " + file.string() + ": read failed (" + sqlite3_errstr(rc) +
                "); using defaults");
    }
    return std::nullopt;
  }

  int writeRow(const std::string& key, const std::optional<Entry>& entry) {
    const Statement& statement = entry ? upsert : remove;
    Use use(statement);
    sqlite3_stmt* stmt = *use;
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (entry) {
      sqlite3_bind_int(stmt, 2, static_cast<int>(entry->type));
      switch (entry->type) {
        case Type::Int:
          sqlite3_bind_int64(stmt, 3, entry->i);
          break;
        case Type::Float:
          sqlite3_bind_int64(stmt, 3, std::bit_cast<std::uint32_t>(entry->f));
          sqlite3_bind_double(stmt, 4, static_cast<double>(entry->f));
          break;
        case Type::String:
          sqlite3_bind_text(stmt, 5, entry->s.data(), static_cast<int>(entry->s.size()),
                            SQLITE_STATIC);
          break;
      }
    }
    return sqlite3_step(stmt);
  }

  static int step(const Statement& statement) {
    Use use(statement);
    return sqlite3_step(*use);
  }

  // Writes every pending value in one transaction; false (and all of them still pending)
  // when the disk or another program refused. Called with the mutex held.
  bool flushLocked(Log& log) {
    if (pending.empty() && !locked) return true;
    int rc = readOnly ? SQLITE_READONLY : step(begin);
    if (rc == SQLITE_DONE) {
      // Every transaction rewrites the row of the store's id, so a WAL always carries it
      // and a WAL of another store is told apart at open.
      rc = step(touch);
      for (const auto& [key, entry] : pending) {
        if (rc != SQLITE_DONE) break;
        rc = writeRow(key, entry);
        if (rc != SQLITE_DONE) break;
      }
      if (rc == SQLITE_DONE) rc = step(commit);
      if (rc != SQLITE_DONE) step(rollback);
    }
    if (rc == SQLITE_DONE) {
      if (failing) {
        log.info("prefs " + file.string() + ": saved again (" + std::to_string(pending.size()) +
                 " values that had waited)");
      }
      failing = false;
      locked = false;
      pending.clear();
      return true;
    }
    nextRetry = clockNow + kRetrySeconds;
    if (!failing) {
      failing = true;
      log.error("prefs " + file.string() + ": cannot save (" + sqlite3_errstr(rc) +
                "); kept in memory and tried again");
    }
    return false;
  }

  void put(const std::string& key, std::optional<Entry> entry, Log& log) {
    std::lock_guard lock(mutex);
    pending[key] = std::move(entry);
    if (batchDepth == 0) flushLocked(log);
  }
};

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::open(const std::filesystem::path& file,
                                                       Log& log) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::vector<std::string> setAside;

  // Only regular files are opened: a FIFO would block the start for good, a folder or a
  // device is no store. They are moved aside like a damaged store.
  for (const std::string& name : {file.string(), file.string() + "-wal", file.string() + "-shm"}) {
    if (isRegularOrAbsent(name)) continue;
    const std::string to = freeName(name + ".not-a-file-" + nowSeconds());
    std::filesystem::rename(name, to, ec);
    if (ec) {
      log.error("prefs " + name + ": not a regular file and cannot be moved aside");
      return nullptr;
    }
    log.warn("prefs " + name + ": not a regular file; moved aside to " + to);
    setAside.push_back(to);
  }

  // A WAL left by a kill is folded in at open; it must be this store's own. The file's
  // id, read without the WAL, must be the id the WAL leaves (every write touches it).
  std::string idInFile;
  const std::filesystem::path wal = file.string() + "-wal";
  // An empty file with no WAL beside it is a store that lost everything (SQLite would take
  // it for a new one): it is set aside like a damaged one, so the backup can stand in.
  const bool walEmpty = std::filesystem::file_size(wal, ec) == 0 || ec;
  const bool emptied = std::filesystem::exists(file, ec) &&
                       std::filesystem::file_size(file, ec) == 0 && !ec && walEmpty;
  if (std::filesystem::exists(file, ec) && std::filesystem::file_size(wal, ec) > 0 && !ec)
    idInFile = storeIdWithoutWal(file);

  sqlite3* db = nullptr;
  const int rw = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  int rc = emptied ? SQLITE_CORRUPT : openAndCheck(file, rw, &db);
  if (!idInFile.empty() && (rc != SQLITE_OK || storeId(db) != idInFile)) {
    if (rc == SQLITE_OK) sqlite3_close(db);  // closes without folding the WAL in
    db = nullptr;
    const std::string to = moveWalAside(file);
    if (to.empty()) {
      log.error("prefs " + wal.string() + ": belongs to another store and cannot be moved aside");
      return nullptr;
    }
    log.warn("prefs " + wal.string() + ": belongs to another store; moved aside to " + to +
             ", the store is read without it");
    setAside.push_back(to);
    rc = openAndCheck(file, rw, &db);
  }
  if (isCorruption(rc) || rc == kNotOurs) {
    std::filesystem::path movedTo;
    if (!moveAside(file, movedTo)) {
      log.error("prefs " + file.string() + ": not a usable store and cannot be moved aside");
      return nullptr;
    }
    setAside.push_back(movedTo.string());
    // The rolling backup, when there is a sound one, takes the damaged store's place.
    const std::filesystem::path backup = backupFileOf(file);
    bool restored = false;
    if (std::filesystem::is_regular_file(backup, ec)) {
      std::filesystem::copy_file(backup, file, ec);
      restored = !ec && openAndCheck(file, rw, &db) == SQLITE_OK;
      if (!restored) {
        std::filesystem::remove(file, ec);
        for (const char* suffix : {"-wal", "-shm"})
          std::filesystem::remove(file.string() + suffix, ec);
      }
    }
    log.warn("prefs " + file.string() + ": not a usable store (" +
             (emptied ? std::string("empty") : describe(rc)) + "); moved aside to " +
             movedTo.string() +
             (restored ? ", restored from the backup " + backup.string() : ", starting fresh"));
    rc = restored ? SQLITE_OK : openAndCheck(file, rw, &db);
  }
  bool readOnly = false;
  if (rc != SQLITE_OK) {
    // A sound store in a folder that refuses writes: what was saved stays readable.
    int rc2 = openAndCheck(file, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, &db);
    if (rc2 != SQLITE_OK) {
      // A WAL store needs its -shm file even to read; where that cannot be created, the
      // file is read as immutable (nothing else can be writing to it there either).
      rc2 = openAndCheck(immutableUri(file),
                         SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, &db);
    }
    if (rc2 != SQLITE_OK) {
      log.error("prefs " + file.string() + ": cannot be opened (" + describe(rc) + ")");
      return nullptr;
    }
    readOnly = true;
  }
  // From here on the connection checkpoints as usual: the WAL is known to be ours.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  std::unique_ptr<SqlitePrefStore> store(new SqlitePrefStore(db, log));
  Impl& impl = *store->impl_;
  impl.file = file;
  impl.readOnly = readOnly;
  for (std::string& what : setAside) store->reportSetAside(std::move(what));
  // In a read-only file that never got its table there is nothing to select from: every
  // read gives the default.
  impl.select.prepare(db, "SELECT type, ivalue, fvalue, svalue FROM prefs WHERE key = ?1");
  if (!readOnly &&
      (impl.select.get() == nullptr ||
       impl.upsert.prepare(db,
                           "INSERT OR REPLACE INTO prefs(key, type, ivalue, fvalue, svalue) "
                           "VALUES(?1, ?2, ?3, ?4, ?5)") != SQLITE_OK ||
       impl.remove.prepare(db, "DELETE FROM prefs WHERE key = ?1") != SQLITE_OK ||
       impl.begin.prepare(db, "BEGIN IMMEDIATE") != SQLITE_OK ||
       impl.commit.prepare(db, "COMMIT") != SQLITE_OK ||
       impl.rollback.prepare(db, "ROLLBACK") != SQLITE_OK ||
       impl.touch.prepare(db, "UPDATE meta SET value = value WHERE key = 'store_id'") !=
           SQLITE_OK)) {
    log.error("prefs " + file.string() + ": cannot prepare statements (" + sqlite3_errmsg(db) +
              ")");
    return nullptr;
  }
  if (readOnly) {
    impl.failing = true;
    log.error("prefs " + file.string() + ": cannot be written (" + describe(rc) +
              "); progress of this session is kept in memory only");
  } else if (Impl::step(impl.begin) != SQLITE_DONE) {
    // Another program holds the store: found now, so the first screen says so.
    impl.locked = true;
    impl.failing = true;
    log.error("prefs " + file.string() +
              ": held by another program; progress is kept in memory and saved once it lets go");
  } else {
    Impl::step(impl.rollback);
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  return store;
}

SqlitePrefStore::SqlitePrefStore(sqlite3* db, Log& log)
    : impl_(std::make_unique<Impl>()), log_(log) {
  impl_->database.db = db;
}

SqlitePrefStore::~SqlitePrefStore() {
  // The last chance for what is pending: at exit a longer wait for the lock costs no frame.
  std::lock_guard lock(impl_->mutex);
  if (impl_->pending.empty() || impl_->readOnly) {
    if (!impl_->pending.empty())
      log_.error("prefs " + impl_->file.string() + ": " + std::to_string(impl_->pending.size()) +
                 " values of this session could not be saved");
    return;
  }
  sqlite3_busy_timeout(impl_->database.db, kOpenBusyTimeoutMs * 4);
  if (!impl_->flushLocked(log_))
    log_.error("prefs " + impl_->file.string() + ": " + std::to_string(impl_->pending.size()) +
               " values of this session could not be saved");
}

bool SqlitePrefStore::backupIfDue() {
  std::lock_guard lock(impl_->mutex);
  if (impl_->readOnly) return false;
  const std::filesystem::path backup = backupFileOf(impl_->file);
  std::error_code ec;
  const auto written = std::filesystem::last_write_time(backup, ec);
  if (!ec && std::filesystem::file_time_type::clock::now() - written < kBackupInterval)
    return false;
  // VACUUM INTO writes a whole, compact copy of what is committed; the copy replaces the
  // last backup only once it is complete.
  const std::string fresh = backup.string() + "-new";
  std::filesystem::remove(fresh, ec);
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(impl_->database.db, "VACUUM INTO ?1", -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_bind_text(stmt, 1, fresh.c_str(), -1, SQLITE_TRANSIENT);
    rc = sqlite3_step(stmt);
  }
  sqlite3_finalize(stmt);
  if (rc == SQLITE_DONE) std::filesystem::rename(fresh, backup, ec);
  if (rc != SQLITE_DONE || ec) {
    std::filesystem::remove(fresh, ec);
    log_.warn("prefs " + impl_->file.string() + ": no backup written (" +
              (rc != SQLITE_DONE ? std::string(sqlite3_errstr(rc)) : ec.message()) + ")");
    return false;
  }
  log_.info("prefs " + impl_->file.string() + ": backup written to " + backup.string());
  return true;
}

bool SqlitePrefStore::writable() const {
  std::lock_guard lock(impl_->mutex);
  return !impl_->readOnly && !impl_->locked && impl_->pending.empty();
}

void SqlitePrefStore::beginBatch() {
  std::lock_guard lock(impl_->mutex);
  ++impl_->batchDepth;
}

void SqlitePrefStore::commitBatch() {
  std::lock_guard lock(impl_->mutex);
  if (impl_->batchDepth > 0 && --impl_->batchDepth == 0) impl_->flushLocked(log_);
}

std::size_t SqlitePrefStore::pendingCount() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->pending.size();
}

bool SqlitePrefStore::flushPending() {
  std::lock_guard lock(impl_->mutex);
  if (impl_->batchDepth > 0) return impl_->pending.empty();
  return impl_->flushLocked(log_);
}

void SqlitePrefStore::retryPending(double now) {
  std::unique_lock lock(impl_->mutex, std::try_to_lock);
  if (!lock) return;
  // A clock that went back (a new virtual clock) starts the wait anew.
  if (now < impl_->clockNow) impl_->nextRetry = now + kRetrySeconds;
  impl_->clockNow = now;
  if ((impl_->pending.empty() && !impl_->locked) || impl_->readOnly || impl_->batchDepth > 0)
    return;
  if (now < impl_->nextRetry) return;
  impl_->flushLocked(log_);
}

std::int32_t SqlitePrefStore::getInt(const std::string& key, std::int32_t def) {
  const auto entry = impl_->get(key, log_);
  return entry && entry->type == Type::Int ? entry->i : def;
}

float SqlitePrefStore::getFloat(const std::string& key, float def) {
  const auto entry = impl_->get(key, log_);
  return entry && entry->type == Type::Float ? entry->f : def;
}

std::string SqlitePrefStore::getString(const std::string& key, const std::string& def) {
  auto entry = impl_->get(key, log_);
  if (entry && entry->type == Type::String) return std::move(entry->s);
  return def;
}

void SqlitePrefStore::setInt(const std::string& key, std::int32_t value) {
  changed();
  impl_->put(key, Entry{Type::Int, value, 0.0f, {}}, log_);
}

void SqlitePrefStore::setFloat(const std::string& key, float value) {
  changed();
  impl_->put(key, Entry{Type::Float, 0, value, {}}, log_);
}

void SqlitePrefStore::setString(const std::string& key, const std::string& value) {
  changed();
  impl_->put(key, Entry{Type::String, 0, 0.0f, value}, log_);
}

bool SqlitePrefStore::hasKey(const std::string& key) {
  return impl_->get(key, log_).has_value();
}

void SqlitePrefStore::deleteKey(const std::string& key) {
  changed();
  impl_->put(key, std::nullopt, log_);
}

}  // namespace engine
