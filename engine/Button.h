// A button: click listeners (code, or wired in the file to a component's method), an
// interactable switch, and four colour states applied as a tint on its target image.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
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
  Image* targetGraphic() const { return target_.get(); }
  void setTargetGraphic(Image* image);
  // Colours of the states.
  Color normalColor = Color::white();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // One wired handler of the file: a method of a component, found and bound once, when the
  // scene was built.
  struct Wiring {
    Handle<GameObject> target;  // the component's object
    std::string component;      // its type name, as the file names it
    std::string method;         // the method's name in its fields()
    std::string arg;            // the text argument, may be empty
    Handle<Component> handler;  // the component; a click finds it gone once it is destroyed
    std::function<void(const std::string&)> call;  // the method, bound to the component
  };
  // Wires clicks to the method `method` of `handler` with `arg`, after the wiring so far;
  // false, and nothing wired, when the component lists no such method.
  bool addWiring(Component& handler, const std::string& method, std::string arg);
  // The wiring, in the order it is called.
  const std::vector<Wiring>& wiring() const { return wiring_; }

 private:
  void applyTint();
  bool interactable_ = true;
  ButtonState state_ = ButtonState::Normal;
  Handle<Image> target_;
  std::vector<Wiring> wiring_;
  std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
