/*
 * Waits out `seconds` in a routine begun by start(), then destroys this component, passing itself
 * rather than its game object.
 */
#include "shell/Destroy.h"

#include "engine/Engine.h"
#include "engine/FieldBinder.h"

namespace valomir {

void Destroy::fields(engine::FieldBinder& f) {
  f.field("seconds", seconds);
}

void Destroy::start() {
  startRoutine(removeLater());
}

engine::Task Destroy::removeLater() {
  co_await engine::wait(seconds);
  engine().destroy(*this);
}

}  // namespace valomir
