// The speech switch: a button that turns spoken texts on and off (the stored switch of
// TextToSpeechLumor), titled after its state, and that says so aloud when turned on.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Resources.h"

namespace valomir {

class SoundToggle : public engine::Component {
 public:
  // Title tag while speech is on, and while it is off.
  std::string tagOn = "sound_on";
  std::string tagOff = "sound_off";
  // Optional icons of the two states, shown on the image at `icon` (a child path).
  engine::SpritePtr spriteOn, spriteOff;
  std::string icon = "Icon";

  const char* typeName() const override { return "SoundToggle"; }
  // Fields: tagOn, tagOff, spriteOn, spriteOff, icon; handler toggle.
  void fields(engine::FieldBinder& f) override;
  // Wires the button and shows the stored state.
  void start() override;
  // Follows every other way of changing the switch (the mute key turns speech off too).
  void update(float deltaTime) override;

  // Flips the stored switch; turned on, speech starts in the game's language.
  void toggle();
  // Shows the stored state on the title and icon.
  void refresh();

 private:
  bool wired_ = false;
  int shown_ = -1;  // the state on the title: 1 on, 0 off, -1 not shown yet
};

}  // namespace valomir
