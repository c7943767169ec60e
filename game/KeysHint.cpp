#include "game/KeysHint.h"

#include "engine/FieldBinder.h"
#include "engine/GameObject.h"

namespace valomir {

void KeysHint::fields(engine::FieldBinder& f) {
  f.field("hints", hints);
}

bool KeysHint::visibleAfter(engine::InputKind last) {
  return last != engine::InputKind::Pointer;
}

void KeysHint::onEnable() {
  apply();
}

void KeysHint::update(float) {
  apply();
}

// Touches the lines only when the rule's answer changes, so an idle screen stays idle.
void KeysHint::apply() {
  const bool visible = visibleAfter(engine().lastInput());
  if (shown_ == visible) return;
  shown_ = visible;
  for (const engine::ObjectHandle& line : hints)
    if (line) line->setActive(visible);
}

}  // namespace valomir
