// Large text: the player's switch (preference "large_text", 0 or 1) that draws every text
// of every screen 1.25 times its size. The renderer lays texts out at the context's text
// scale, and a text that would then overflow its box shrinks back to fit it, so a screen
// keeps its layout. Put the component on one object of each scene: it applies the stored
// switch when the scene starts.
#pragma once

#include "engine/Component.h"

namespace valomir {

class LargeText : public engine::Component {
 public:
  // The stored switch: 1 on, 0 (or absent) off.
  static constexpr const char* kPrefKey = "large_text";
  // How much larger every text is drawn while the switch is on.
  static constexpr float kScale = 1.25f;

  const char* typeName() const override { return "LargeText"; }
  // Applies the stored switch to the context's text scale.
  void start() override;

  // Whether large text is on (the stored switch).
  static bool isOn();
  // Stores the switch and redraws the screen on show at the new size.
  static void setOn(bool on);
  // Sets the context's text scale from the stored switch.
  static void applyStored();
};

}  // namespace valomir
