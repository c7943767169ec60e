// A button: click listeners (code, or wired in the file to a component's method), an
// interactable switch, and four colour states applied as a tint on its target image.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Image;

enum class ButtonState { Normal, Highlighted, Pressed, Disabled };

class Button : public Component {
 public:
  const char* typeName() const override { return "Button"; }
  // interactable, normalColor, highlightedColor, pressedColor, disabledColor,
  // targetGraphic (path of an Image; default the Image on the same object), onClick (list)
  void fields(FieldBinder& f) override;
  void awake() override;
  void onDisable() override;

  bool interactable() const { return interactable_; }
  void setInteractable(bool on);
  // Adds a listener called on every click, in the order added, after the file's wiring.
  void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void removeAllListeners() { listeners_.clear(); }
  // Calls the file's wired handlers, then the code listeners (the engine calls this on a click).
  void click();
  ButtonState state() const { return state_; }
  // The engine's pointer routing moves the state; the tint of the target follows.
  void setState(ButtonState s);
  Image* targetGraphic() const { return target_; }
  void setTargetGraphic(Image* image);
  // Colours of the states.
  Color normalColor = Color::white();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // One wired handler of the file: a method of a component on an object.
  struct Wiring {
    GameObject* target = nullptr;
    std::string component;
    std::string method;
    std::string arg;
  };
  std::vector<Wiring>& wiring() { return wiring_; }

 private:
  void applyTint();
  bool interactable_ = true;
  ButtonState state_ = ButtonState::Normal;
  Image* target_ = nullptr;
  std::vector<Wiring> wiring_;
  std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
