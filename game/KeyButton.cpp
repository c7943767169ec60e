#include "game/KeyButton.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"

namespace valomir {

void KeyButton::fields(engine::FieldBinder& f) {
  f.field("key", key);
  f.field("button", button);
}

bool KeyButton::onKey(const engine::KeyEvent& event) {
  if (event.key != key || !button) return false;
  // engine().click refuses a hidden or disabled button; the key then goes on to others.
  return engine().click(button->gameObject());
}

}  // namespace valomir
