// The lifecycle rules. Every call into a component goes through call(), so a throwing
// handler costs one log line and never the loop.
#include "engine/Lifecycle.h"

#include <cmath>
#include <cstdio>

#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {

bool Lifecycle::isLive(const GameObject& object) {
  return object.scene() && object.scene()->live();
}

// Compares the wanted state with what was already called and runs only the handlers for the
// difference, so a repeat call with nothing changed runs none.
void Lifecycle::sync(Component& c) {
  GameObject* o = c.object_;
  auto objectLive = [&] {
    return o && !c.destroyRequested_ && isLive(*o) && o->activeInHierarchy();
  };
  if (objectLive() && !c.awoken_) {
    // Set before the call, so a nested sync() from inside awake() does not run it twice; an
    // awake() that throws still counts as done.
    c.awoken_ = true;
    call(c, "awake", [&] { c.awake(); });
  }
  // The state is worked out afresh because awake() may have changed it: if it clears enabled_,
  // onEnable is not called.
  bool on = objectLive() && c.enabled_ && c.awoken_;
  if (on && !c.enabledCalled_) {
    c.enabledCalled_ = true;
    call(c, "onEnable", [&] { c.onEnable(); });
  } else if (!on && c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.stopAllRoutines();
    call(c, "onDisable", [&] { c.onDisable(); });
    // A routine started from onDisable cannot outlive the disable either.
    c.stopAllRoutines();
  }
}

void Lifecycle::collect(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (const auto& child : root.children_) collect(*child, out);
}

void Lifecycle::syncSubtree(GameObject& root) {
  // These are raw pointers, so the collected objects must stay allocated until the walk ends,
  // whatever the handlers do.
  std::vector<GameObject*> objects;
  collect(root, objects);
  std::vector<Component*> components;
  for (GameObject* o : objects) {
    components.clear();
    for (const auto& c : o->components_) components.push_back(c.get());
    for (Component* c : components) {
      // Skip a component that an earlier handler removed from this object.
      bool still = false;
      // Only addresses are compared, so `c` is not dereferenced until it is known to be owned
      // still.
      for (const auto& own : o->components_) still = still || own.get() == c;
      if (still) sync(*c);
    }
  }
}

// Runs no handlers; the component flag alone stops sync() from awaking or enabling anything here
// again.
void Lifecycle::markDoomed(GameObject& root) {
  root.destroyRequested_ = true;
  for (const auto& c : root.components_) c->destroyRequested_ = true;
  for (const auto& child : root.children_) markDoomed(*child);
}

void Lifecycle::teardown(Component& c) {
  // Set first, so a sync() triggered by the handlers below cannot awake or enable the component
  // again.
  c.destroyRequested_ = true;
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.stopAllRoutines();
    call(c, "onDisable", [&] { c.onDisable(); });
  }
  // Catches routines started from onDisable, and those of a component that was not enabled; the
  // last call does the same for onDestroy.
  c.stopAllRoutines();
  if (c.awoken_) {
    c.awoken_ = false;  // onDestroy once
    call(c, "onDestroy", [&] { c.onDestroy(); });
  }
  c.stopAllRoutines();
}

// A parent's components are still intact while its children's handlers run: for A with child B, B
// gets onDisable and onDestroy before A gets either.
void Lifecycle::teardownSubtree(GameObject& root) {
  // Children first; a snapshot, since handlers may add objects (which are doomed too).
  std::vector<GameObject*> children;
  for (const auto& child : root.children_) children.push_back(child.get());
  for (GameObject* child : children) teardownSubtree(*child);
  std::vector<Component*> components;
  for (const auto& c : root.components_) components.push_back(c.get());
  for (Component* c : components) teardown(*c);
}

void Lifecycle::reportFailure(Component& c, const char* what, const std::string& message) {
  std::string line = std::string(c.typeName());
  if (c.object_) line += " (" + c.object_->path() + ")";
  line += ": ";
  line += what;
  line += " failed: ";
  line += message;
  Log* log = nullptr;
  // The component's own context is used only when its object is in a scene; otherwise the global
  // one serves, and stderr is the last resort.
  if (c.object_ && c.object_->scene())
    log = c.ctx().log;
  else if (hasContext())
    log = context().log;
  if (log)
    log->error(line);
  else
    std::fprintf(stderr, "%s\n", line.c_str());
}

// The promise is given the address of node.root, so the node must not move while its routine
// lives, and the link must exist before the first resume.
void Lifecycle::begin(Component& c, Component::Running& node) {
  node.root.owner = &c;
  node.task.handle().promise().root = &node.root;
  resume(c, node);
}

bool Lifecycle::ready(Component& c, Component::Running& node) {
  if (node.ended || node.resuming) return false;
  detail::RoutineRoot& r = node.root;
  GameClock* clock = c.ctx().gameClock;
  // Strictly later frames only: with frameAfter 10 the earliest resume is in frame 11. Without a
  // clock no wait ends.
  if (!clock || clock->frameCount() <= r.frameAfter) return false;
  switch (r.kind) {
    case detail::WaitKind::Time:
      // The tolerance absorbs rounding in the clock: a wait until 2.0 is over at 1.99999995.
      return clock->time() >= r.resumeAt - 1e-7;
    case detail::WaitKind::Frame:
      return true;
    case detail::WaitKind::Until: {
      bool ok = false;
      node.resuming = true;  // the predicate may stop this very routine
      try {
        // A missing predicate counts as met.
        ok = !r.predicate || r.predicate();
      } catch (const std::exception& e) {
        reportFailure(c, "routine", e.what());
        node.ended = true;
      } catch (...) {
        reportFailure(c, "routine", "unknown exception");
        node.ended = true;
      }
      node.resuming = false;
      // The frame is released only after the predicate has returned, whether it threw or stopped
      // the routine.
      if (node.ended) {
        node.task = Task{};
        return false;
      }
      return ok;
    }
    case detail::WaitKind::None:
      return false;
  }
  return false;
}

void Lifecycle::resume(Component& c, Component::Running& node) {
  detail::RoutineRoot& r = node.root;
  // `leaf` is the innermost suspended frame; when none is recorded, as on the first run, the
  // routine's outer frame is resumed.
  std::coroutine_handle<> h = r.leaf ? r.leaf : std::coroutine_handle<>(node.task.handle());
  // The old wait is cleared first, so whatever is found after the resume was set by this run; the
  // check for an empty leaf below relies on it.
  r.leaf = {};
  r.kind = detail::WaitKind::None;
  r.predicate = nullptr;
  // While this is set, ready() refuses the node and sweep() keeps it.
  node.resuming = true;
  h.resume();
  node.resuming = false;
  // Destroying a coroutine that is still running is undefined, so a stop from inside takes effect
  // here, once control is back.
  if (node.ended) {  // stopped from inside
    node.task = Task{};
    return;
  }
  if (r.exception) {
    std::string message = "unknown exception";
    // Rethrown only to read its message; nothing leaves this function.
    try {
      std::rethrow_exception(r.exception);
    } catch (const std::exception& e) {
      message = e.what();
    } catch (...) {
    }
    r.exception = nullptr;
    reportFailure(c, "routine", message);
    node.ended = true;
    node.task = Task{};
    return;
  }
  if (node.task.done()) {
    node.ended = true;
    return;
  }
  if (!r.leaf) {
    // Suspended on something that is not one of ours: nothing would ever resume it.
    reportFailure(c, "routine", "suspended on an awaitable the engine does not resume");
    node.ended = true;
    node.task = Task{};
  }
}

void Lifecycle::sweep(Component& c) {
  for (auto it = c.routines_.begin(); it != c.routines_.end();) {
    // A node that ended while being resumed stays for a later sweep, since resume() or ready()
    // still uses it.
    if (it->ended && !it->resuming)
      it = c.routines_.erase(it);
    else
      ++it;
  }
}

}  // namespace engine
