// A component: behaviour attached to a GameObject, called by the engine in this order:
// awake (created), onEnable, start (once, before its first frame, after the whole scene
// was created), update (every frame), fixedUpdate (every 0.02 s of game time), onDisable,
// onDestroy (at the end of the frame of the destroy request). Failures never escape a
// handler into the loop: the engine catches and logs them.
#pragma once

#include <list>
#include <string>

#include "engine/Handle.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;
class FieldBinder;
struct Context;
class Engine;

// A key press that reaches the screen: "Escape", "Return", "Backspace", "Tab", "Shift+Tab",
// "Menu", "0".."9", "." (also typed by the comma keys),
// "Left", "Right", "Up", "Down", or an upper-case letter "A".."Z".
struct KeyEvent {
  std::string key;
};

class Component {
 public:
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // The type name under which the registry creates this component ("CanvasGame").
  virtual const char* typeName() const = 0;
  // The fields and handlers that scene files, the driver and button wiring see.
  virtual void fields(FieldBinder& /*binder*/) {}

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update(float /*deltaTime*/) {}
  virtual void fixedUpdate(float /*fixedDeltaTime*/) {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  // A key press while this component is live; return true to stop it reaching later components.
  virtual bool onKey(const KeyEvent& /*key*/) { return false; }

  // The object this component is attached to.
  GameObject& gameObject() const { return *object_; }
  // The engine context (services) of the object's scene.
  Context& ctx() const;
  // The engine that runs the scene.
  Engine& engine() const;
  // The component's own switch; a disabled component gets no calls and runs no routines.
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;
  // Whether destruction was requested (it happens at the end of the frame).
  bool destroyRequested() const { return destroyRequested_; }
  // This component's identity in the slot table (what a Handle keeps).
  HandleId handleId() const { return slot_.id(); }

  // Starts a routine owned by this component; it runs at once up to its first wait. Ignored
  // (and the routine dropped) when the component is not active and enabled.
  void startRoutine(Task task);
  // Ends every routine of this component.
  void stopAllRoutines();
  // Number of routines still running (tests).
  std::size_t routineCount() const { return routines_.size(); }

  // Convenience lookups on the same object.
  template <class T>
  T* getComponent() const;

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Engine;
  friend struct RoutineRunner;
  friend struct Lifecycle;
  struct Running {
    Task task;
    detail::RoutineRoot root;
    bool resuming = false;  // inside resume(): its frame must not be destroyed yet
    bool ended = false;     // finished or stopped; the node is dropped once not resuming
  };
  HandleSlot slot_;
  GameObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // onEnable ran without a matching onDisable
  bool destroyRequested_ = false;
  std::list<Running> routines_;
};

}  // namespace engine
