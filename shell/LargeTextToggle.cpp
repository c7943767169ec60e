/*
 * Passes the menu's reads and writes to LargeText, keeping no copy.
 */
#include "shell/LargeTextToggle.h"

#include "shell/LargeText.h"

namespace valomir {

bool LargeTextToggle::isOn() const {
  return LargeText::isOn();
}

void LargeTextToggle::setOn(bool on) {
  LargeText::setOn(on);
}

}  // namespace valomir
