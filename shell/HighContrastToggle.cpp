/*
 * Both overrides forward to HighContrast, which owns the stored switch; nothing is cached here.
 */
#include "shell/HighContrastToggle.h"

#include "shell/HighContrast.h"

namespace valomir {

bool HighContrastToggle::isOn() const {
  return HighContrast::isOn();
}

void HighContrastToggle::setOn(bool on) {
  HighContrast::setOn(on);
}

}  // namespace valomir
