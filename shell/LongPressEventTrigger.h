// Fires a list of actions when its widget is held down for longer than a threshold. A press
// fires at most once; letting go, or sliding off the widget, ends it.
//
// The actions come from the scene file as "<object path>:<Component>.<method>[:<argument>]"
// ("Canvas/Menu:ButtonDropdown.MovePanel"), or from code with addListener(). The file's
// actions are resolved once, when the widget wakes (again only if the list is changed):
// a long press calls the bound methods without looking anything up.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {
class Button;
}

namespace valomir {

class LongPressEventTrigger : public engine::Component {
 public:
  // Seconds the press must last, strictly longer.
  float durationThreshold = 0.5f;
  // The actions, in order.
  std::vector<std::string> onLongPress;
  // The pointer is down on the widget.
  bool isPointerDown = false;
  // This press has fired.
  bool longPressTriggered = false;
  // Game time when the press started.
  float timePressStarted = 0;

  const char* typeName() const override { return "LongPressEventTrigger"; }
  // Fields: durationThreshold, onLongPress, isPointerDown, longPressTriggered, timePressStarted.
  void fields(engine::FieldBinder& f) override;
  // Makes the widget take presses (a button is added when it has none).
  void awake() override;
  // Follows the pointer and fires once the press is long enough.
  void update(float deltaTime) override;

  // The pointer went down on the widget at game time `time`.
  void onPointerDown(double time);
  // The pointer went up, or left the widget.
  void onPointerUp();
  // Adds an action run after the file's actions.
  void addListener(std::function<void()> action) { listeners_.push_back(std::move(action)); }

 private:
  // One file action, found and bound; `call` is empty when it named nothing.
  struct Action {
    std::string path, type, method, arg;
    engine::Handle<engine::Component> handler;
    std::function<void(const std::string&)> call;
    bool wellFormed = false;
  };
  void resolveActions();
  void fire();
  engine::Handle<engine::Button> button_;
  double pressStart_ = 0;
  // The pointer left the widget while still held: sliding back on is not a new press.
  bool waitingForRelease_ = false;
  std::vector<std::function<void()>> listeners_;
  std::vector<Action> actions_;
  std::vector<std::string> resolvedFrom_;  // the onLongPress list that actions_ was built from
};

}  // namespace valomir
