// The key-value preference store: typed 32-bit ints, 32-bit floats and texts per key.
// An absent key (or a key stored with another type) reads as the caller's default.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class PrefStore {
 public:
  virtual ~PrefStore() = default;
  // Reads an int; `def` when absent or stored as another type.
  virtual std::int32_t getInt(const std::string& key, std::int32_t def = 0) = 0;
  // Reads a float; `def` when absent or stored as another type.
  virtual float getFloat(const std::string& key, float def = 0.0f) = 0;
  // Reads a text; `def` when absent or stored as another type.
  virtual std::string getString(const std::string& key, const std::string& def = "") = 0;
  // Writes an int, replacing any value of any type under `key`; durable when it returns.
  virtual void setInt(const std::string& key, std::int32_t value) = 0;
  // Writes a float, replacing any value under `key`.
  virtual void setFloat(const std::string& key, float value) = 0;
  // Writes a text, replacing any value under `key`.
  virtual void setString(const std::string& key, const std::string& value) = 0;
  // Whether any value is stored under `key`.
  virtual bool hasKey(const std::string& key) = 0;
  // Removes `key`; absent keys are fine.
  virtual void deleteKey(const std::string& key) = 0;
  // False while some written value is not on disk yet (read-only folder, full disk, a store
  // locked by another program): progress is not being saved.
  virtual bool writable() const { return true; }

  // Writes between beginBatch() and the matching commitBatch() reach the disk together, in
  // one transaction, or not at all (then they stay pending). Batches nest; the outermost
  // commit writes. Use PrefBatch rather than calling these directly.
  virtual void beginBatch() {}
  virtual void commitBatch() {}
  // How many written values are kept in memory only, waiting to be retried.
  virtual std::size_t pendingCount() const { return 0; }
  // Tries at once to write every pending value, in one transaction; whether none is left.
  virtual bool flushPending() { return true; }
  // Retries the pending values when the retry time has come; cheap otherwise. The loop
  // calls it every frame with the game clock (`now`, seconds), so a replay retries at the
  // same moments as a play.
  virtual void retryPending(double /*now*/) {}
  // Writes the rolling backup when the last one is a day old or missing; whether it did.
  virtual bool backupIfDue() { return false; }

  // Damaged data set aside in this run (a store file moved away, an unreadable value
  // copied to another key), each in a few words that name where it now is.
  const std::vector<std::string>& setAside() const { return setAside_; }
  void reportSetAside(std::string what) { setAside_.push_back(std::move(what)); }
  // Counts the writes and deletes made through this store, so that a reader can tell
  // without a read that nothing changed since it last looked.
  std::uint64_t revision() const { return revision_; }

 protected:
  void changed() { ++revision_; }

 private:
  std::vector<std::string> setAside_;
  std::uint64_t revision_ = 0;
};

// The writes of one decision (a reward and the date that pays it) as one transaction.
class PrefBatch {
 public:
  explicit PrefBatch(PrefStore* store) : store_(store) {
    if (store_) store_->beginBatch();
  }
  PrefBatch(const PrefBatch&) = delete;
  PrefBatch& operator=(const PrefBatch&) = delete;
  ~PrefBatch() {
    if (store_) store_->commitBatch();
  }

 private:
  PrefStore* store_;
};

// A store in memory, for tests and as the fallback when no store file can be opened.
class MemoryPrefStore : public PrefStore {
 public:
  std::int32_t getInt(const std::string& key, std::int32_t def = 0) override;
  float getFloat(const std::string& key, float def = 0.0f) override;
  std::string getString(const std::string& key, const std::string& def = "") override;
  void setInt(const std::string& key, std::int32_t value) override;
  void setFloat(const std::string& key, float value) override;
  void setString(const std::string& key, const std::string& value) override;
  bool hasKey(const std::string& key) override;
  void deleteKey(const std::string& key) override;
  // A store in memory keeps nothing past the run: as the fallback for a store that could
  // not be opened it says so (writable() false), so the game tells the player.
  void setDurable(bool durable) { durable_ = durable; }
  bool writable() const override { return durable_; }

 private:
  bool durable_ = true;
  struct Value {
    enum class Type { Int, Float, String } type;
    std::int32_t i = 0;
    float f = 0;
    std::string s;
  };
  std::map<std::string, Value> values_;
};

}  // namespace engine
