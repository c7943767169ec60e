// One key that presses one of the screen's buttons, as a tap on it would: Return plays
// again on the summary. A hidden or switched-off button is not pressed, so the key never
// reaches what the player could not tap.
#pragma once

#include <string>

#include "engine/Component.h"

namespace engine {
class Button;
}

namespace valomir {

class KeyButton : public engine::Component {
 public:
  // The key, by the engine's name ("Return", "S").
  std::string key = "Return";
  // The button it presses.
  engine::Handle<engine::Button> button;

  const char* typeName() const override { return "KeyButton"; }
  // Fields: key, button.
  void fields(engine::FieldBinder& f) override;
  // Presses the button for its key.
  bool onKey(const engine::KeyEvent& event) override;
};

}  // namespace valomir
