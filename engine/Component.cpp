// A component's own switches and its routines. The lifecycle calls themselves are made by
// Lifecycle (shared with GameObject and Engine) so that every path follows one order.
#include "engine/Component.h"

#include <cstdio>
#include <cstdlib>

#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Lifecycle.h"
#include "engine/Scene.h"

namespace engine {

Component::~Component() = default;

Context& Component::ctx() const {
  if (object_ && object_->scene()) return object_->scene()->engine().ctx();
  return context();
}

Engine& Component::engine() const {
  if (object_ && object_->scene()) return object_->scene()->engine();
  Context& c = context();
  if (!c.engine) {
    std::fprintf(stderr, "engine: %s is not in a scene and no engine is current\n", typeName());
    std::abort();
  }
  return *c.engine;
}

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!object_) return;
  object_->markDirty();
  Lifecycle::sync(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && object_ && Lifecycle::isLive(*object_) && object_->activeInHierarchy();
}

void Component::startRoutine(Task task) {
  if (!task.handle() || task.done()) return;
  if (!isActiveAndEnabled() || destroyRequested_) return;  // dropped with `task`
  Running& node = routines_.emplace_back();
  node.task = std::move(task);
  Lifecycle::begin(*this, node);
  Lifecycle::sweep(*this);
}

void Component::stopAllRoutines() {
  for (Running& node : routines_) {
    node.ended = true;
    // A frame that is running right now is destroyed by its resumer once it suspends.
    if (!node.resuming) node.task = Task{};
  }
  Lifecycle::sweep(*this);
}

}  // namespace engine
