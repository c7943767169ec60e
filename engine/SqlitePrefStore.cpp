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
constexpr auto kRetryInterval = std::chrono::seconds(2);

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

// Opens `file` and makes sure it holds a usable store. Returns the SQLite result code of
// the first step that failed (SQLITE_OK when the store is ready).
int openAndCheck(const std::filesystem::path& file, int flags, sqlite3** out) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_close(db);
    return rc;
  }
  sqlite3_extended_result_codes(db, 1);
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
  if (rc == SQLITE_OK && !readOnly) {
    rc = sqlite3_exec(db,
                      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type INTEGER, "
                      "ivalue INTEGER, fvalue REAL, svalue TEXT)",
                      nullptr, nullptr, nullptr);
  }
  if (rc != SQLITE_OK) {
    sqlite3_close(db);
    return rc;
  }
  *out = db;
  return SQLITE_OK;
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
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
  std::string base = file.string() + ".corrupt-" + std::to_string(seconds);
  std::error_code ec;
  for (int n = 1; std::filesystem::exists(base, ec); ++n)
    base = file.string() + ".corrupt-" + std::to_string(seconds) + "-" + std::to_string(n);
  std::filesystem::rename(file, base, ec);
  if (ec) return false;
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path side = file.string() + suffix;
    if (std::filesystem::exists(side, ec)) std::filesystem::rename(side, base + suffix, ec);
  }
  movedTo = base;
  return true;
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
  Statement select, upsert, remove, begin, commit, rollback;
  std::filesystem::path file;
  bool readOnly = false;
  bool reportedReadError = false;
  bool failing = false;  // the last attempt to write failed; told once until one succeeds
  int batchDepth = 0;
  // Values written but not on disk yet; nullopt marks a key deleted in memory only. Kept
  // until one transaction writes them all.
  std::map<std::string, std::optional<Entry>, std::less<>> pending;
  std::chrono::steady_clock::time_point nextRetry{};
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
    if (pending.empty()) return true;
    int rc = readOnly ? SQLITE_READONLY : step(begin);
    if (rc == SQLITE_DONE) {
      for (const auto& [key, entry] : pending) {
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
      pending.clear();
      return true;
    }
    nextRetry = std::chrono::steady_clock::now() + kRetryInterval;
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

  sqlite3* db = nullptr;
  const int rw = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  int rc = openAndCheck(file, rw, &db);
  if (isCorruption(rc)) {
    std::filesystem::path movedTo;
    if (!moveAside(file, movedTo)) {
      log.error("prefs " + file.string() + ": not a usable store and cannot be moved aside");
      return nullptr;
    }
    log.warn("prefs " + file.string() + ": not a usable store (" + sqlite3_errstr(rc) +
             "); moved aside to " + movedTo.string() + ", starting fresh");
    rc = openAndCheck(file, rw, &db);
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
      log.error("prefs " + file.string() + ": cannot be opened (" + sqlite3_errstr(rc) + ")");
      return nullptr;
    }
    readOnly = true;
  }

  std::unique_ptr<SqlitePrefStore> store(new SqlitePrefStore(db, log));
  Impl& impl = *store->impl_;
  impl.file = file;
  impl.readOnly = readOnly;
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
       impl.rollback.prepare(db, "ROLLBACK") != SQLITE_OK)) {
    log.error("prefs " + file.string() + ": cannot prepare statements (" + sqlite3_errmsg(db) +
              ")");
    return nullptr;
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  if (readOnly) {
    impl.failing = true;
    log.error("prefs " + file.string() + ": cannot be written (" + sqlite3_errstr(rc) +
              "); progress of this session is kept in memory only");
  }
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

bool SqlitePrefStore::writable() const {
  std::lock_guard lock(impl_->mutex);
  return !impl_->readOnly && impl_->pending.empty();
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

void SqlitePrefStore::retryPending() {
  std::unique_lock lock(impl_->mutex, std::try_to_lock);
  if (!lock || impl_->pending.empty() || impl_->readOnly || impl_->batchDepth > 0) return;
  if (std::chrono::steady_clock::now() < impl_->nextRetry) return;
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
  return entry && entry->type == Type::String ? std::move(entry->s) : def;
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
