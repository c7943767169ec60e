/*
 * Turns the engine's pointer state, polled each frame, into a single long-press event. update()
 * compares the button's state with isPointerDown to notice a press beginning or ending, and calls
 * fire() once the press has lasted long enough. awake() has resolveActions() bind the textual
 * actions to components; fire() runs those bindings first and the listeners added from code after
 * them.
 */
#include "shell/LongPressEventTrigger.h"

#include "core/Logs.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace valomir {

void LongPressEventTrigger::fields(engine::FieldBinder& f) {
  f.field("durationThreshold", durationThreshold);
  f.field("onLongPress", onLongPress);
  f.field("isPointerDown", isPointerDown);
  f.field("longPressTriggered", longPressTriggered);
  f.field("timePressStarted", timePressStarted);
}

void LongPressEventTrigger::awake() {
  resolveActions();
  button_ = gameObject().getComponent<engine::Button>();
  // The engine routes presses to buttons; a widget without one gets a plain one.
  if (!button_) button_ = &gameObject().add<engine::Button>();
}

void LongPressEventTrigger::onPointerDown(double time) {
  pressStart_ = time;
  timePressStarted = static_cast<float>(time);
  isPointerDown = true;
  longPressTriggered = false;
}

void LongPressEventTrigger::onPointerUp() {
  isPointerDown = false;
}

void LongPressEventTrigger::update(float) {
  // The button shows Pressed exactly while the pointer that went down on it is over it.
  const double held = engine().pointerHeldSeconds();
  const bool pressedHere = button_ && held > 0 && button_->state() == engine::ButtonState::Pressed;
  if (held <= 0) waitingForRelease_ = false;
  if (pressedHere && !isPointerDown && !waitingForRelease_) {
    // The start is dated back by the time already held, so the threshold counts from the real
    // touch: at game time 10.0 with 0.02 held, the press starts at 9.98 and fires once the clock
    // passes 10.48.
    onPointerDown(ctx().gameClock->time() - held);
  } else if (!pressedHere && isPointerDown) {
    onPointerUp();
    waitingForRelease_ = held > 0;
  }
  if (isPointerDown && !longPressTriggered &&
      ctx().gameClock->time() - pressStart_ > durationThreshold) {
    // Set before the actions run, so the press counts as fired even if one of them throws.
    longPressTriggered = true;
    fire();
  }
}

void LongPressEventTrigger::resolveActions() {
  actions_.clear();
  resolvedFrom_ = onLongPress;
  engine::Scene* scene = gameObject().scene();
  for (const std::string& text : onLongPress) {
    Action& action = actions_.emplace_back();
    // "<object path>:<Component>.<method>[:<argument>]"
    const auto colon = text.find(':');
    // The dot is searched for after the colon, so dots inside the object path do not count.
    // Without a colon the result is npos too, and one test covers both malformed cases.
    const auto dot = colon == std::string::npos ? colon : text.find('.', colon);
    if (dot == std::string::npos) {
      action.path = text;  // reported as not an action when it fires
      continue;
    }
    action.wellFormed = true;
    const auto argColon = text.find(':', dot);
    action.path = text.substr(0, colon);
    action.type = text.substr(colon + 1, dot - colon - 1);
    // In "Canvas/Menu:ButtonDropdown.MovePanel" the colon is at 11 and the dot at 26: the type is
    // the 14 characters from 12, the method runs from 27 to the end, and the argument is empty.
    action.method = text.substr(
        dot + 1, argColon == std::string::npos ? std::string::npos : argColon - dot - 1);
    action.arg = argColon == std::string::npos ? "" : text.substr(argColon + 1);
    engine::GameObject* target = scene ? scene->find(action.path) : nullptr;
    engine::Component* component = nullptr;
    if (target)
      for (const auto& c : target->components())
        if (action.type == c->typeName()) component = c.get();
    if (!component) continue;
    action.call = engine::findMethod(*component, action.method);
    if (action.call) action.handler = component;
  }
}

void LongPressEventTrigger::fire() {
  if (resolvedFrom_ != onLongPress) resolveActions();
  // A copy: an action may change this trigger.
  const std::vector<Action> actions = actions_;
  for (const Action& action : actions) {
    if (!action.wellFormed) {
      Logs::error("LongPressEventTrigger: not an action: \"" + action.path + "\"");
      continue;
    }
    engine::Component* handler = action.handler.get();
    // An action that could not be bound is reported at each long press, and the ones after it
    // still run.
    if (!handler || !action.call) {
      Logs::error("LongPressEventTrigger: no " + action.type + "." + action.method + " on " +
                  action.path);
      continue;
    }
    engine::callMethod(*handler, action.method, action.call, action.arg);
  }
  for (const auto& listener : listeners_) listener();
}

}  // namespace valomir
