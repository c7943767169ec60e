// The game's class-wide values for one run: the running score, the loaded product list,
// the translation table, the debug switch and the like. Each class keeps its values in a
// small struct of its own and reaches it with session().get<TheStruct>(); the struct is
// made on first use, value-initialised, and lives as long as the session. A session
// belongs to its context, so a new context (every test fixture makes one) starts from
// the defaults and nothing leaks from one test, or one run, to the next.
#pragma once

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace engine {

class Session {
 public:
  Session() = default;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The values of type T in this session, made with T{} on first use. The reference stays
  // valid until reset() or the end of the session. Safe to call from any thread; what the
  // caller then does with the values is the caller's to guard.
  template <class T>
  T& get() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::shared_ptr<void>& slot = slots_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }

  // Back to the defaults: every value is dropped and made again on its next use.
  void reset() {
    std::unordered_map<std::type_index, std::shared_ptr<void>> old;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      old.swap(slots_);
    }
    // Destroyed outside the lock: a value's destructor may reach for the session.
  }

 private:
  std::mutex mutex_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> slots_;
};

}  // namespace engine
