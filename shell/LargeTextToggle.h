// The large-text switch of the menu: turns large text on and off (the stored switch of
// LargeText), titled after its state.
#pragma once

#include "shell/MenuSwitch.h"

namespace valomir {

class LargeTextToggle : public MenuSwitch {
 public:
  LargeTextToggle() : MenuSwitch("large_text_on", "large_text_off") {}
  const char* typeName() const override { return "LargeTextToggle"; }

 protected:
  bool isOn() const override;
  void setOn(bool on) override;
};

}  // namespace valomir
