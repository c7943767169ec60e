// Timed routines as C++20 coroutines. A routine is a `Task` started by a live component;
// it waits in game time and ends with its owner (when the component is disabled or
// destroyed). Inside a routine:
//   co_await wait(0.3f);            // seconds of game time
//   co_await nextFrame();           // the next frame
//   co_await until([&]{ return done; });
//   co_await otherTask();           // start another routine and wait for it to end
// Only the engine resumes a routine (once per frame at most, in the routines phase).
// Write routines as member functions (or functions taking their values as parameters): a
// capturing lambda dies at the end of the statement that starts it, before its routine ends.
// The predicate of until() captures by reference only: g++ 12 can destroy a temporary of a
// co_await expression twice, which is harmless for references and pointers but frees a
// captured shared_ptr early. To capture values, name the awaitable first:
//   auto ready = until([req] { return req->done(); });
//   co_await ready;
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Component;

namespace detail {
struct TaskPromise;
enum class WaitKind { None, Time, Frame, Until };
}  // namespace detail

// A routine's handle. Owns its coroutine frame: destroying the Task ends the routine.
class Task {
 public:
  using promise_type = detail::TaskPromise;
  Task() = default;
  explicit Task(std::coroutine_handle<promise_type> h) : handle_(h) {}
  Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Task& operator=(Task&& o) noexcept;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task();

  // Whether the routine ran to its end (or never existed).
  bool done() const;
  // Awaiting a Task runs it as a child of the awaiting routine, which resumes when it ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
  void await_resume() const noexcept {}

  std::coroutine_handle<promise_type> handle() const { return handle_; }

 private:
  std::coroutine_handle<promise_type> handle_;
};

namespace detail {

// Shared by every frame of one routine tree: what the innermost frame waits for.
struct RoutineRoot {
  Component* owner = nullptr;    // the component that runs it
  std::coroutine_handle<> leaf;  // the innermost suspended frame
  WaitKind kind = WaitKind::None;
  double resumeAt = 0;                // game time, for WaitKind::Time
  unsigned long long frameAfter = 0;  // frame number, for WaitKind::Frame
  std::function<bool()> predicate;    // for WaitKind::Until
  std::exception_ptr exception;       // set when any frame of the tree threw
};

struct TaskPromise {
  RoutineRoot* root = nullptr;
  std::coroutine_handle<> continuation;  // the parent frame, when started by co_await
  std::exception_ptr exception;

  Task get_return_object() { return Task(std::coroutine_handle<TaskPromise>::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<TaskPromise> h) noexcept;
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception() { exception = std::current_exception(); }
};

}  // namespace detail

// Awaitable: suspend for `seconds` of game time (0 or less: until the next frame).
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<detail::TaskPromise> h) const;
  void await_resume() const noexcept {}
};
// Awaitable: suspend until the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<detail::TaskPromise> h) const;
  void await_resume() const noexcept {}
};
// Awaitable: suspend until the predicate holds (checked once per frame, first in the next one).
struct Until {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate && predicate(); }
  void await_suspend(std::coroutine_handle<detail::TaskPromise> h) const;
  void await_resume() const noexcept {}
};

inline WaitSeconds wait(float seconds) {
  return {seconds};
}
inline NextFrame nextFrame() {
  return {};
}
inline Until until(std::function<bool()> predicate) {
  return {std::move(predicate)};
}

}  // namespace engine
