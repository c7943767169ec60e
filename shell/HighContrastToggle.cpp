#include "shell/HighContrastToggle.h"

#include "core/TextScript.h"
#include "engine/Button.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "shell/HighContrast.h"

namespace valomir {

void HighContrastToggle::fields(engine::FieldBinder& f) {
  f.field("tagOn", tagOn);
  f.field("tagOff", tagOff);
  f.method("toggle", [this](const std::string&) { toggle(); });
}

void HighContrastToggle::start() {
  auto* button = getComponent<engine::Button>();
  if (button && !wired_) {
    wired_ = true;
    button->addListener([this] { toggle(); });
  }
  refresh();
}

void HighContrastToggle::toggle() {
  HighContrast::setOn(!HighContrast::isOn());
  refresh();
}

void HighContrastToggle::refresh() {
  auto* script = getComponent<TextScript>();
  if (!script) script = &gameObject().add<TextScript>();
  script->setTagName(HighContrast::isOn() ? tagOn : tagOff);
}

}  // namespace valomir
