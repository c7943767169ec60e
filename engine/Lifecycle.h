// Internal to the engine: the lifecycle rules that GameObject, Component and Engine share,
// so that every path (loading, activation, enabling, adoption, destruction) applies the
// same order and the same guards. Game code never includes this header.
#pragma once

#include <exception>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace engine {

struct Lifecycle {
  // Whether the object belongs to the engine's running scene.
  static bool isLive(const GameObject& object);
  // Brings one component's calls in line with its state: awake once its object is live and
  // active, onEnable/onDisable as "live, active and enabled" changes. Ending routines with
  // the disable.
  static void sync(Component& component);
  // sync() for every component at and below `root`, in tree order, over a snapshot (handlers
  // may change the tree while it is walked).
  static void syncSubtree(GameObject& root);
  // Flags `root`, everything below it and their components as going away.
  static void markDoomed(GameObject& root);
  // onDisable (when enabled) then onDestroy (when awoken), once.
  static void teardown(Component& component);
  // teardown() of every component below and at `root`, children first.
  static void teardownSubtree(GameObject& root);
  // Objects at and below `root` in tree order (pre-order), appended to `out`.
  static void collect(GameObject& root, std::vector<GameObject*>& out);

  // Runs a handler of `component`, logging anything it throws with the component's type.
  template <class F>
  static void call(Component& component, const char* what, F&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      reportFailure(component, what, e.what());
    } catch (...) {
      reportFailure(component, what, "unknown exception");
    }
  }
  // Writes the one error line for a failed handler or routine.
  static void reportFailure(Component& component, const char* what, const std::string& message);

  // Starts a routine node of `component`: binds the tree to its owner and runs it to its
  // first suspension.
  static void begin(Component& component, Component::Running& node);
  // Whether the routine's wait is over in the current frame.
  static bool ready(Component& component, Component::Running& node);
  // Resumes the innermost frame of a routine; marks the node ended when it finished or threw.
  static void resume(Component& component, Component::Running& node);
  // Drops routine nodes that ended and are not being resumed.
  static void sweep(Component& component);
};

}  // namespace engine
