/*
 * Supplies the preference tests with a fresh store for each call, either in memory or in SQLite.
 * The SQLite one is wrapped in a class that gives it a folder and a log of its own and passes
 * every read and write on to the real store.
 */
#include "PrefStoreFactory.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "engine/Log.h"
#include "engine/SqlitePrefStore.h"

namespace {

// A store on disk in its own folder, removed with the store.
class TempSqliteStore : public engine::PrefStore {
 public:
  TempSqliteStore() {
    // The process id keeps test programs running side by side apart, the counter the stores within
    // one program.
    static std::atomic<int> counter{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("valomir-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir_);
    log_.setStderrLevel(engine::LogLevel::Error);
    store_ = engine::SqlitePrefStore::open(dir_ / "prefs.sqlite", log_);
  }
  ~TempSqliteStore() override {
    // The database must be closed before its folder goes.
    store_.reset();
    std::filesystem::remove_all(dir_);
  }
  std::int32_t getInt(const std::string& k, std::int32_t d) override {
    return store_->getInt(k, d);
  }
  float getFloat(const std::string& k, float d) override { return store_->getFloat(k, d); }
  std::string getString(const std::string& k, const std::string& d) override {
    return store_->getString(k, d);
  }
  void setInt(const std::string& k, std::int32_t v) override { store_->setInt(k, v); }
  void setFloat(const std::string& k, float v) override { store_->setFloat(k, v); }
  void setString(const std::string& k, const std::string& v) override { store_->setString(k, v); }
  bool hasKey(const std::string& k) override { return store_->hasKey(k); }
  void deleteKey(const std::string& k) override { store_->deleteKey(k); }
  // A store that logged anything counts as not writable, so errors that the calls themselves do
  // not return still fail a test.
  bool writable() const override { return store_->writable() && log_.all().empty(); }

 private:
  std::filesystem::path dir_;
  engine::Log log_;
  std::unique_ptr<engine::SqlitePrefStore> store_;
};

}  // namespace

std::vector<StoreFactory> storeFactories() {
  return {
      {"Memory", [] { return std::make_unique<engine::MemoryPrefStore>(); }},
      {"Sqlite", [] { return std::make_unique<TempSqliteStore>(); }},
  };
}
