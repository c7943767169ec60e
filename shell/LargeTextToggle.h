// The large-text switch of the menu: a button that turns large text on and off (the stored
// switch of LargeText), titled after its state.
#pragma once

#include <string>

#include "engine/Component.h"

namespace valomir {

class LargeTextToggle : public engine::Component {
 public:
  // Title tag while large text is on, and while it is off.
  std::string tagOn = "large_text_on";
  std::string tagOff = "large_text_off";

  const char* typeName() const override { return "LargeTextToggle"; }
  // Fields: tagOn, tagOff; handler toggle.
  void fields(engine::FieldBinder& f) override;
  // Wires the button and shows the stored state.
  void start() override;

  // Flips the stored switch; every text changes size at once.
  void toggle();
  // Shows the stored state on the title.
  void refresh();

 private:
  bool wired_ = false;
};

}  // namespace valomir
