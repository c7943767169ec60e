// Modal focus: the stack of layers open over a screen (a dialog, the menu, an overlay, a
// picker), and the keyboard focus ring.
//
// The topmost layer takes every key and every press of the pointer: components outside it
// hear nothing, and the pointer reaches only the buttons inside it. A key that no component
// of the layer takes falls back here: Escape closes the layer, Return presses its default
// button. A press outside a menu closes the menu and presses nothing.
//
// The ring: Tab and Shift+Tab walk the live buttons of the top layer (or of the screen when
// no layer is open) in tree order, arrows move to the nearest button in their direction,
// Return presses the button under the ring. The ring shows after such a key and hides at the
// next press of the pointer. It is drawn by a few plain bars under the scene's root, last in
// the tree, so it sits above everything it frames.
//
// A layer is owned by a component (DialogDefault on a dialog's "Body", the menu's
// ButtonDropdown, a FocusLayer); every reference kept here is a handle, so a layer whose
// owner went is simply dropped and a ring whose button went hides.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/Math.h"

namespace engine {

class Button;
class Component;
class Engine;
class GameObject;
struct KeyEvent;

enum class LayerKind { Dialog, Menu, Overlay, Picker };

class Focus {
 public:
  explicit Focus(Engine& engine);

  // Opens (or raises) the layer owned by `owner`, covering the owner's object and its
  // subtree. `close` hides it (Escape, a press outside a menu); `defaultButton`, when given,
  // is where the ring starts, and what Return presses while no button is under the ring
  // (not in a menu, where Return without the ring presses nothing).
  void open(Component& owner, LayerKind kind, std::function<void()> close,
            Button* defaultButton = nullptr);
  // Removes the layer of `owner` (it closed itself); nothing when it has none.
  void close(Component& owner);
  // Whether any layer is open, and the topmost one's object (null when none).
  bool anyOpen() const {
    prune();
    return !layers_.empty();
  }
  GameObject* topRoot() const;
  // The kind of the topmost layer; Dialog when none is open (callers check anyOpen first).
  LayerKind topKind() const;
  // Number of open layers.
  std::size_t depth() const {
    prune();
    return layers_.size();
  }
  // The object whose subtree takes input now: the top layer's, else the scene's root.
  GameObject* scope() const;

  // Keys the ring takes before the components (Tab, Shift+Tab, Return on a ringed button).
  bool keyBefore(const KeyEvent& key);
  // Keys no component took (arrows move the ring, Escape closes the layer, Return presses
  // the layer's default button).
  bool keyAfter(const KeyEvent& key);
  // A press of the pointer; true when it is used up here (outside the top menu).
  bool pointerDownOutside(bool insideLayer);

  // The button under the ring (null when none) and whether the ring is shown.
  Button* focused() const { return focused_.get(); }
  bool ringShown() const { return shown_ && focused_; }
  // Puts the ring on `button` and shows it.
  void focus(Button& button);
  // Live, interactable buttons of the current scope in tree order.
  std::vector<Button*> focusable() const;

  // After each frame: the ring follows its button (or goes when the button does).
  void afterFrame();
  // The scene changes: every layer and the ring are dropped.
  void reset();

 private:
  struct Layer {
    Handle<Component> owner;
    LayerKind kind;
    std::function<void()> close;
    Handle<Button> defaultButton;
    Handle<Button> savedFocus;  // the ring's place below this layer, given back when it closes
  };
  // Drops the layers whose owner went without closing them.
  void prune() const;
  bool move(int step);
  bool moveTowards(float dx, float dy);
  void placeRing();
  void hideRing();
  // Runs the top layer's close, then ends its modal state even if that close left it open.
  void closeTopLayer();
  bool inScope(const Button& b) const;
  bool pressFocused();
  void resolvePending();

  Engine& engine_;
  mutable std::vector<Layer> layers_;
  Handle<Button> focused_;
  bool shown_ = false;
  bool pendingFocus_ = false;       // a layer opened: its first focus is chosen once it is live
  float placed_[4] = {0, 0, 0, 0};  // where the ring was last put (no redraw when unmoved)
  Handle<GameObject> ring_;         // made on demand under the scene root
};

}  // namespace engine
