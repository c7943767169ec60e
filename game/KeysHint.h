// The small lines that tell a keyboard player which keys a screen takes. They are shown
// until the player taps or clicks, hidden from then on (a touch player has no keys), and
// shown again as soon as a key is pressed. The engine remembers the last kind of input
// across screens, so a touch player never sees them flash on the next screen.
#pragma once

#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"

namespace engine {
class GameObject;
}

namespace valomir {

class KeysHint : public engine::Component {
 public:
  // The hint lines this screen shows and hides.
  std::vector<engine::Handle<engine::GameObject>> hints;

  // Whether the hint lines show after input of this kind (before any input too).
  static bool visibleAfter(engine::InputKind last);

  const char* typeName() const override { return "KeysHint"; }
  // Field: hints.
  void fields(engine::FieldBinder& f) override;
  // Shows or hides the lines for the input so far, before the screen is first drawn.
  void onEnable() override;
  // Follows the player's input.
  void update(float deltaTime) override;

 private:
  void apply();
  std::optional<bool> shown_;
};

}  // namespace valomir
