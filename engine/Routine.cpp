// Routine frames and their awaitables. A routine tree shares one RoutineRoot: whichever
// frame suspends records there what it waits for, and the engine resumes that frame when
// the wait is over. Children run by symmetric transfer, so nesting costs no stack.
#include "engine/Routine.h"

#include <cmath>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/Context.h"

namespace engine {

Task& Task::operator=(Task&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(o.handle_, {});
  }
  return *this;
}

Task::~Task() {
  if (handle_) handle_.destroy();
}

bool Task::done() const {
  return !handle_ || handle_.done();
}

std::coroutine_handle<> Task::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
  auto& child = handle_.promise();
  child.root = parent.promise().root;
  child.continuation = parent;
  return handle_;
}

namespace detail {

std::coroutine_handle<> TaskPromise::FinalAwaiter::await_suspend(
    std::coroutine_handle<TaskPromise> h) noexcept {
  TaskPromise& p = h.promise();
  if (p.exception) {
    // The whole routine ends: the parent is not resumed, the owner logs the failure.
    if (p.root && !p.root->exception) p.root->exception = p.exception;
    return std::noop_coroutine();
  }
  if (p.continuation) return p.continuation;
  return std::noop_coroutine();
}

namespace {

// Records the wait on the routine's root. The frame number is kept for every kind, so a
// routine is never resumed in the same frame in which it suspended.
RoutineRoot* prepare(std::coroutine_handle<TaskPromise> h, WaitKind kind) {
  RoutineRoot* root = h.promise().root;
  if (!root) return nullptr;
  root->leaf = h;
  root->kind = kind;
  root->predicate = nullptr;
  GameClock* clock = root->owner ? root->owner->ctx().gameClock : nullptr;
  root->frameAfter = clock ? clock->frameCount() : 0;
  root->resumeAt = clock ? clock->time() : 0;
  return root;
}

}  // namespace
}  // namespace detail

void WaitSeconds::await_suspend(std::coroutine_handle<detail::TaskPromise> h) const {
  if (seconds <= 0) {
    detail::prepare(h, detail::WaitKind::Frame);
    return;
  }
  // Rounded to the microsecond: wait(0.3f) means 0.3 s, not 0.30000001192 s, so that it
  // ends on the frame a player would expect.
  if (auto* root = detail::prepare(h, detail::WaitKind::Time))
    root->resumeAt += std::round(static_cast<double>(seconds) * 1e6) / 1e6;
}

void NextFrame::await_suspend(std::coroutine_handle<detail::TaskPromise> h) const {
  detail::prepare(h, detail::WaitKind::Frame);
}

void Until::await_suspend(std::coroutine_handle<detail::TaskPromise> h) const {
  if (auto* root = detail::prepare(h, detail::WaitKind::Until)) root->predicate = predicate;
}

}  // namespace engine
