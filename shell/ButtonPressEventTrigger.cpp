#include "shell/ButtonPressEventTrigger.h"

#include "core/SceneManagerLumor.h"
#include "engine/Button.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"

namespace valomir {

void ButtonPressEventTrigger::fields(engine::FieldBinder& f) {
  f.field("SceneName", SceneName);
}

void ButtonPressEventTrigger::awake() {
  auto* button = gameObject().getComponent<engine::Button>();
  // Presses reach only widgets with a button; one without gets a plain one.
  if (!button) button = &gameObject().add<engine::Button>();
  button->addListener([this] { onPointerUp(); });
}

void ButtonPressEventTrigger::onPointerUp() {
  SceneManagerLumor::openSceneStatic(SceneName);
}

}  // namespace valomir
