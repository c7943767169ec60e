/*
 * Keeps a modal layer open for as long as the component is enabled. Enabling turns the text
 * settings into a layer kind and a default button and hands them to the engine's focus stack with
 * a close callback; disabling takes the layer off again.
 */
#include "engine/FocusLayer.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/FieldBinder.h"
#include "engine/Focus.h"
#include "engine/GameObject.h"

namespace engine {

void FocusLayer::fields(FieldBinder& f) {
  f.field("kind", kind);
  f.field("closeButton", closeButton);
  f.field("defaultButton", defaultButton);
}

Button* FocusLayer::buttonAt(const std::string& path) const {
  if (path.empty()) return nullptr;
  GameObject* o = gameObject().find(path);
  return o ? o->getComponent<Button>() : nullptr;
}

void FocusLayer::onEnable() {
  // A text that matches none of the three below leaves an overlay.
  LayerKind k = LayerKind::Overlay;
  if (kind == "picker") k = LayerKind::Picker;
  if (kind == "dialog") k = LayerKind::Dialog;
  if (kind == "menu") k = LayerKind::Menu;
  engine().focus().open(
      *this, k,
      [this] {
        if (Button* close = buttonAt(closeButton)) {
          std::string whyNot;
          // A click that reports false falls through to hiding.
          if (engine().click(close->gameObject(), &whyNot)) return;
        }
        gameObject().setActive(false);
      },
      buttonAt(defaultButton));
}

void FocusLayer::onDisable() {
  engine().focus().close(*this);
}

}  // namespace engine
