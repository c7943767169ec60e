#include "shell/LargeTextToggle.h"

#include "core/TextScript.h"
#include "engine/Button.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "shell/LargeText.h"

namespace valomir {

void LargeTextToggle::fields(engine::FieldBinder& f) {
  f.field("tagOn", tagOn);
  f.field("tagOff", tagOff);
  f.method("toggle", [this](const std::string&) { toggle(); });
}

void LargeTextToggle::start() {
  auto* button = getComponent<engine::Button>();
  if (button && !wired_) {
    wired_ = true;
    button->addListener([this] { toggle(); });
  }
  refresh();
}

void LargeTextToggle::toggle() {
  LargeText::setOn(!LargeText::isOn());
  refresh();
}

void LargeTextToggle::refresh() {
  auto* script = getComponent<TextScript>();
  if (!script) script = &gameObject().add<TextScript>();
  script->setTagName(LargeText::isOn() ? tagOn : tagOff);
}

}  // namespace valomir
