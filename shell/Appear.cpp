/*
 * Takes the resting place in awake() and offsets the widget from it in onEnable(). A routine then
 * sets the flag that fixedUpdate() waits for before it damps the position back.
 */
#include "shell/Appear.h"

#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "shell/SmoothDamp.h"

namespace valomir {

void Appear::fields(engine::FieldBinder& f) {
  f.field("distance", distance);
  f.field("startPos", startPos);
  f.field("delay", delay);
  f.field("move", move);
  f.field("smoothTime", smoothTime);
  f.field("velocity", velocity);
}

void Appear::awake() {
  startPos = gameObject().transform().localPosition;
}

void Appear::onEnable() {
  // With a resting x of 100 and a distance x of 300, the widget starts at 400.
  gameObject().transform().localPosition = startPos + distance;
  startRoutine(startSlide());
}

engine::Task Appear::startSlide() {
  co_await engine::wait(delay);
  move = true;
}

void Appear::fixedUpdate(float fixedDeltaTime) {
  if (!move) return;
  engine::Vec3& p = gameObject().transform().localPosition;
  p = SmoothDamp::step(p, startPos, velocity, smoothTime, SmoothDamp::INFINITE_SPEED,
                       fixedDeltaTime);
  SmoothDamp::settle(p, startPos, velocity);
}

}  // namespace valomir
