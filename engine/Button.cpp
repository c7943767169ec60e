// The button: its wiring from the file, its code listeners and its colour states.
#include "engine/Button.h"

#include "engine/Context.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Lifecycle.h"
#include "engine/Log.h"

namespace engine {

// Turns clicks into handler calls and the button's condition into a tint on its target image.
// click() runs the wired handlers first and the code listeners after them, each through
// Lifecycle::call. interactable_ and state_ together choose the colour, so the methods that change
// them call applyTint() afterwards.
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
  // Forgets a highlight or press, so enabling the button again does not bring the old one back.
  if (!on) state_ = ButtonState::Normal;
  applyTint();
  gameObject().markDirty();
}

bool Button::addWiring(Component& handler, const std::string& method, std::string arg) {
  // The method is looked up once, here; click() only runs the stored call.
  std::function<void(const std::string&)> call = findMethod(handler, method);
  if (!call) return false;
  wiring_.push_back({&handler.gameObject(), handler.typeName(), method, std::move(arg), &handler,
                     std::move(call)});
  return true;
}

void Button::click() {
  // Copies: a handler may rewire or clear this button.
  std::vector<Wiring> wiring = wiring_;
  for (const Wiring& w : wiring) {
    // Checked just before each call, since an earlier handler of the same click may have destroyed
    // this component.
    Component* handler = w.handler.get();
    if (!handler) {
      ctx().log->error(std::string("Button (") + gameObject().path() + "): no " + w.component +
                       "." + w.method + " on " + (w.target ? w.target->path() : "?"));
      continue;
    }
    Lifecycle::call(*handler, w.method.c_str(), [&] { w.call(w.arg); });
  }
  // Copied only after the wired handlers ran: a listener they add is called in this click, one
  // added by a listener waits for the next.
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
  Image* target = target_.get();
  if (!target) return;
  Color c = normalColor;
  // Being disabled outranks state_, whatever the pointer did.
  if (!interactable_)
    c = disabledColor;
  else if (state_ == ButtonState::Highlighted)
    c = highlightedColor;
  else if (state_ == ButtonState::Pressed)
    c = pressedColor;
  target->setTint(c);
}

}  // namespace engine
