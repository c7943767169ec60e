// Opens a scene when the pointer is released over its widget (a press that started on it).
#pragma once

#include <string>

#include "engine/Component.h"

namespace valomir {

class ButtonPressEventTrigger : public engine::Component {
 public:
  // The scene to open.
  std::string SceneName;

  const char* typeName() const override { return "ButtonPressEventTrigger"; }
  // Fields: SceneName.
  void fields(engine::FieldBinder& f) override;
  // Makes the widget take presses (a button is added when it has none) and listens to them.
  void awake() override;
  // What a release over the widget does: SceneManagerLumor.openSceneStatic(SceneName).
  void onPointerUp();
};

}  // namespace valomir
