// The button: its wiring from the file, its code listeners and its colour states.
#include "engine/Button.h"

#include "engine/Context.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Lifecycle.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"

namespace engine {

void Button::fields(FieldBinder& f) {
  f.field("interactable", interactable_);
  f.field("normalColor", normalColor);
  f.field("highlightedColor", highlightedColor);
  f.field("pressedColor", pressedColor);
  f.field("disabledColor", disabledColor);
  f.field("targetGraphic", target_);
}

void Button::awake() {
  if (!target_) target_ = getComponent<Image>();
  applyTint();
}

void Button::onDisable() {
  state_ = ButtonState::Normal;
  applyTint();
}

void Button::setInteractable(bool on) {
  if (on == interactable_) return;
  interactable_ = on;
  if (!on) state_ = ButtonState::Normal;
  applyTint();
  gameObject().markDirty();
}

void Button::click() {
  // Copies: a handler may rewire or clear this button.
  std::vector<Wiring> wiring = wiring_;
  for (const Wiring& w : wiring) {
    Component* handler = nullptr;
    if (w.target)
      for (const auto& c : w.target->components())
        if (c->typeName() == w.component) handler = c.get();
    if (!handler || !invokeMethod(*handler, w.method, w.arg))
      ctx().log->error(std::string("Button (") + gameObject().path() + "): no " + w.component +
                       "." + w.method + " on " + (w.target ? w.target->path() : "?"));
  }
  std::vector<std::function<void()>> listeners = listeners_;
  for (auto& listener : listeners) Lifecycle::call(*this, "click listener", listener);
}

void Button::setState(ButtonState s) {
  if (s == state_) return;
  state_ = s;
  applyTint();
}

void Button::setTargetGraphic(Image* image) {
  target_ = image;
  applyTint();
}

void Button::applyTint() {
  if (!target_) return;
  Color c = normalColor;
  if (!interactable_)
    c = disabledColor;
  else if (state_ == ButtonState::Highlighted)
    c = highlightedColor;
  else if (state_ == ButtonState::Pressed)
    c = pressedColor;
  target_->setTint(c);
}

}  // namespace engine
