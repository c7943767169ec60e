#include "shell/LongPressEventTrigger.h"

#include "core/Logs.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneLoader.h"

namespace valomir {

void LongPressEventTrigger::fields(engine::FieldBinder& f) {
  f.field("durationThreshold", durationThreshold);
  f.field("onLongPress", onLongPress);
  f.field("isPointerDown", isPointerDown);
  f.field("longPressTriggered", longPressTriggered);
  f.field("timePressStarted", timePressStarted);
}

void LongPressEventTrigger::awake() {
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
    onPointerDown(ctx().gameClock->time() - held);
  } else if (!pressedHere && isPointerDown) {
    onPointerUp();
    waitingForRelease_ = held > 0;
  }
  if (isPointerDown && !longPressTriggered &&
      ctx().gameClock->time() - pressStart_ > durationThreshold) {
    longPressTriggered = true;
    fire();
  }
}

void LongPressEventTrigger::fire() {
  for (const std::string& action : onLongPress) {
    // "<object path>:<Component>.<method>[:<argument>]"
    const auto colon = action.find(':');
    const auto dot = colon == std::string::npos ? colon : action.find('.', colon);
    if (dot == std::string::npos) {
      Logs::error("LongPressEventTrigger: not an action: \"" + action + "\"");
      continue;
    }
    const auto argColon = action.find(':', dot);
    const std::string path = action.substr(0, colon);
    const std::string type = action.substr(colon + 1, dot - colon - 1);
    const std::string method = action.substr(
        dot + 1, argColon == std::string::npos ? std::string::npos : argColon - dot - 1);
    const std::string arg = argColon == std::string::npos ? "" : action.substr(argColon + 1);
    engine::Scene* scene = gameObject().scene();
    engine::GameObject* target = scene ? scene->find(path) : nullptr;
    engine::Component* component = nullptr;
    if (target)
      for (const auto& c : target->components())
        if (type == c->typeName()) component = c.get();
    if (!component || !engine::invokeMethod(*component, method, arg))
      Logs::error("LongPressEventTrigger: no " + type + "." + method + " on " + path);
  }
  for (const auto& listener : listeners_) listener();
}

}  // namespace valomir
