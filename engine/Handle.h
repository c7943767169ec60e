// Handles: references to a game object or a component that read as null once the target is
// destroyed. Every GameObject and Component takes a slot of the engine's slot table when it
// is made and gives it back when it is freed; giving it back moves the slot's generation
// on, so a handle made earlier (slot plus generation) no longer matches and reads as null.
// Anything kept beyond the current call (a field set by the scene, a registration, the
// button under the pointer) is held as a handle, never as a raw pointer.
//
//   engine::Handle<engine::Text> textScore;        // set by the scene file
//   if (textScore) textScore->setText("10");       // skipped once the widget is gone
//   engine::Handle<engine::GameObject> panel = &obj;
//
// The table belongs to the main thread, like the scene tree.
#pragma once

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The identity of one object or component: a slot and the generation the slot had when the
// target took it. Slot 0 means "nothing".
struct HandleId {
  std::uint32_t slot = 0;        // index in the slot table; 0 for no target
  std::uint32_t generation = 0;  // the slot's generation while the target lives
  friend bool operator==(HandleId, HandleId) = default;  // same slot and generation
  friend auto operator<=>(HandleId, HandleId) = default;  // an order, for sets and maps
};

// The engine's slot table: one generation per slot, and the slots free for reuse.
class SlotTable {
 public:
  // Takes a free slot (or a new one) for a target that is being made.
  static HandleId acquire();
  // Gives the slot back as its target is freed: every handle to it reads null from now on.
  static void release(HandleId id);
  // Whether `id` still names a live target.
  static bool alive(HandleId id) {
    return id.slot != 0 && id.slot < generations_.size() && generations_[id.slot] == id.generation;
  }
  // Number of slots in use (tests and leak checks).
  static std::size_t liveCount();

 private:
  static inline std::vector<std::uint32_t> generations_{0};  // slot 0 is never handed out
  static inline std::vector<std::uint32_t> free_;            // released slots, reused LIFO
};

// Gives its owner (GameObject, Component) a slot for as long as it lives. Not copyable:
// a copy would be a different target.
class HandleSlot {
 public:
  HandleSlot() : id_(SlotTable::acquire()) {}
  ~HandleSlot() { SlotTable::release(id_); }
  HandleSlot(const HandleSlot&) = delete;
  HandleSlot& operator=(const HandleSlot&) = delete;
  // The owner's identity.
  HandleId id() const { return id_; }
  // Lets go of the slot before the owner is freed (its handles read null during teardown).
  void releaseEarly() {
    SlotTable::release(id_);
    id_ = {};
  }

 private:
  HandleId id_;
};

// A target type: anything with a handleId() (GameObject and every Component).
template <class T>
concept Handled = requires(const T& t) {
  { t.handleId() } -> std::same_as<HandleId>;
};

// A reference to a T that reads as null once the T is destroyed. Two words and a pointer:
// cheap to copy and to keep in containers.
template <class T>
class Handle {
 public:
  // A null handle.
  Handle() = default;
  // A null handle, so that `handle = nullptr` resets.
  Handle(std::nullptr_t) {}
  // A handle to `target` (null when `target` is null).
  Handle(T* target) : target_(target), id_(target ? idOf(*target) : HandleId{}) {}
  // A handle to `target`.
  Handle(T& target) : Handle(&target) {}
  // A handle to a derived type converts to one of its base (Button to Component).
  template <class U>
  requires(std::convertible_to<U*, T*> && !std::same_as<U, T>) Handle(const Handle<U>& other)
      : Handle(static_cast<T*>(other.get())) {}

  // The target, or null once it was destroyed (or when never set).
  T* get() const { return SlotTable::alive(id_) ? target_ : nullptr; }
  // The target; calling through a null handle is a programming error and aborts loudly.
  T* operator->() const { return checked(); }
  // The target, with the same check.
  T& operator*() const { return *checked(); }
  // Whether the target still lives.
  explicit operator bool() const { return SlotTable::alive(id_); }
  // Lets go of the target.
  void reset() { *this = Handle(); }
  // The target's identity as it was taken (stays set after the target goes).
  HandleId id() const { return id_; }

  // Equal when both reach the same live target, or both reach nothing.
  template <class U>
  bool operator==(const Handle<U>& other) const {
    return get() == other.get();
  }
  // Equal when the handle reaches `target` (a null pointer equals a dead handle).
  bool operator==(const T* target) const { return get() == target; }

 private:
  static HandleId idOf(const T& target) {
    static_assert(Handled<T>, "handles refer to GameObjects and Components");
    return target.handleId();
  }
  T* checked() const;
  T* target_ = nullptr;
  HandleId id_;
};

// Reports a call through a null handle and aborts (never returns).
[[noreturn]] void handleMisuse();

template <class T>
T* Handle<T>::checked() const {
  if (!SlotTable::alive(id_)) handleMisuse();
  return target_;
}

class GameObject;
// The handle to a game object.
using ObjectHandle = Handle<GameObject>;

// Handles to every element of a list of pointers.
template <class T>
std::vector<Handle<T>> handlesOf(const std::vector<T*>& targets) {
  return std::vector<Handle<T>>(targets.begin(), targets.end());
}

}  // namespace engine
