/*
 * Keeps a menu button's title in step with a stored setting. A press reaches toggle(), which
 * stores the opposite state through the subclass; refresh() then reads the state back, so the
 * title shows what was really stored.
 */
#include "shell/MenuSwitch.h"

#include "core/TextScript.h"
#include "engine/Button.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"

namespace valomir {

void MenuSwitch::fields(engine::FieldBinder& f) {
  f.field("tagOn", tagOn);
  f.field("tagOff", tagOff);
  f.method("toggle", [this](const std::string&) { toggle(); });
}

void MenuSwitch::start() {
  auto* button = getComponent<engine::Button>();
  if (button && !wired_) {
    // Without this guard a second start() would add another listener, and one press would toggle
    // twice.
    wired_ = true;
    button->addListener([this] { toggle(); });
  }
  refresh();
}

void MenuSwitch::toggle() {
  setOn(!isOn());
  refresh();
}

void MenuSwitch::refresh() {
  auto* script = getComponent<TextScript>();
  if (!script) script = &gameObject().add<TextScript>();
  script->setTagName(isOn() ? tagOn : tagOff);
}

}  // namespace valomir
