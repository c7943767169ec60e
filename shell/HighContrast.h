// High contrast: the player's switch (preference "high_contrast", 0 or 1) and the palette
// swap it drives. The palette file ("palette") names each screen colour twice, its default
// and its high-contrast twin; with the switch on, every Image, Text, Button and Camera
// colour of a screen that is a default colour shows its twin instead, every picture that the
// palette's "highContrastPictures" names shows its stand-in (plain backgrounds for the
// gradients, right and wrong marks that differ in shape), and turning the switch off gives
// each widget back exactly the colour and picture it had. Put the component on one object of
// each scene: it applies the stored switch once the scene is built. Colours that code picks
// while playing ask right() and wrong(), which follow the switch.
#pragma once

#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Resources.h"

namespace engine {
class GameObject;
}

namespace valomir {

class HighContrast : public engine::Component {
 public:
  // The stored switch: 1 on, 0 (or absent) off.
  static constexpr const char* kPrefKey = "high_contrast";

  const char* typeName() const override { return "HighContrast"; }
  // Applies the stored switch to the whole scene, after every object of it was created.
  void start() override;

  // Whether high contrast is on (the stored switch).
  static bool isOn();
  // Stores the switch and applies it at once to the scene on screen, when there is one.
  static void setOn(bool on);
  // The palette colour `name` ("right", "wrong", "text", ...) of the set in use; `fallback`
  // when the palette has no such colour.
  static engine::Color color(const std::string& name, engine::Color fallback);
  // The colour of a right answer in the set in use.
  static engine::Color right();
  // The colour of a wrong answer in the set in use.
  static engine::Color wrong();
  // The high-contrast twin of a default colour, or nothing when the colour is none of them.
  static std::optional<engine::Color> twin(engine::Color c);
  // The picture to show for `own` in the set in use: its high-contrast stand-in while the
  // switch is on and the palette names one, else `own`.
  static engine::SpritePtr picture(const engine::SpritePtr& own);
  // Gives every widget at or below `root` its high-contrast colours (on) or its own ones back
  // (off); applying the same state twice changes nothing.
  static void apply(engine::GameObject& root, bool on);
  // Forgets the loaded palette, so that the next lookup reads it again (new resources).
  static void clearPalette();
};

}  // namespace valomir
