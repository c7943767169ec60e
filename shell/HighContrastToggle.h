// The high-contrast switch of the menu: a button that turns the high-contrast palette on
// and off (the stored switch of HighContrast), titled after its state.
#pragma once

#include <string>

#include "engine/Component.h"

namespace valomir {

class HighContrastToggle : public engine::Component {
 public:
  // Title tag while high contrast is on, and while it is off.
  std::string tagOn = "high_contrast_on";
  std::string tagOff = "high_contrast_off";

  const char* typeName() const override { return "HighContrastToggle"; }
  // Fields: tagOn, tagOff; handler toggle.
  void fields(engine::FieldBinder& f) override;
  // Wires the button and shows the stored state.
  void start() override;

  // Flips the stored switch; the screen changes palette at once.
  void toggle();
  // Shows the stored state on the title.
  void refresh();

 private:
  bool wired_ = false;
};

}  // namespace valomir
