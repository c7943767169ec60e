// The high-contrast switch of the menu: turns the high-contrast palette on and off (the
// stored switch of HighContrast), titled after its state.
#pragma once

#include "shell/MenuSwitch.h"

namespace valomir {

class HighContrastToggle : public MenuSwitch {
 public:
  HighContrastToggle() : MenuSwitch("high_contrast_on", "high_contrast_off") {}
  const char* typeName() const override { return "HighContrastToggle"; }

 protected:
  bool isOn() const override;
  void setOn(bool on) override;
};

}  // namespace valomir
