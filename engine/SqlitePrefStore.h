// The preference store on disk: SQLite in WAL mode, one row per key, every write
// committed at once, so a process killed at any moment loses no completed write.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/PrefStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Log;

class SqlitePrefStore : public PrefStore {
 public:
  // Opens (or creates) the store at `file`. A corrupt file, or one that is not a store of
  // this game, is moved aside as `file` + ".corrupt-<time>" and the rolling backup
  // (`file` + ".backup") takes its place, or a fresh store starts; a WAL of another store
  // is moved aside as `file` + "-wal.foreign-<time>"; what is not a regular file is moved
  // aside too. Each is logged and listed in setAside(). Returns null only when no store
  // can be made at all (the caller falls back to memory).
  static std::unique_ptr<SqlitePrefStore> open(const std::filesystem::path& file, Log& log);
  ~SqlitePrefStore() override;

  std::int32_t getInt(const std::string& key, std::int32_t def = 0) override;
  float getFloat(const std::string& key, float def = 0.0f) override;
  std::string getString(const std::string& key, const std::string& def = "") override;
  void setInt(const std::string& key, std::int32_t value) override;
  void setFloat(const std::string& key, float value) override;
  void setString(const std::string& key, const std::string& value) override;
  bool hasKey(const std::string& key) override;
  void deleteKey(const std::string& key) override;
  bool writable() const override;
  void beginBatch() override;
  void commitBatch() override;
  std::size_t pendingCount() const override;
  bool flushPending() override;
  void retryPending(double now) override;
  bool backupIfDue() override;

 private:
  SqlitePrefStore(sqlite3* db, Log& log);
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Log& log_;
};

}  // namespace engine
