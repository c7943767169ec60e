// The drop-down menu of a screen: a panel of six entries (share, rate, problem report, the
// maker's other games, About, language) that the menu button moves between its closed place
// ("up") and its open place ("down"), either by a jump or by a glide on the fixed steps.
// Every entry first moves the panel back, then does its action.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace valomir {

class ButtonDropdown : public engine::Component {
 public:
  // Maximum glide speed in canvas units per step.
  static constexpr float MAX_SPEED = 500;

  // The panel that moves.
  engine::Handle<engine::GameObject> panelDropdown;
  // Glide (true) or jump (false) between the places.
  bool isMoviment = false;
  // Local height of the open place.
  int downPosY = -725;
  // Local height of the closed place.
  int UpPosY = 55;
  // True while the menu is closed; each move flips it.
  bool isOpen = true;
  // The closed and the open place, computed at start.
  engine::Vec2 upPos, downPos;
  // Seconds to wait before a glide starts.
  float delay = 0;
  // Gliding has started (it then stays set).
  bool move = false;
  // Smoothing time of the glide.
  float smoothTime = 0.1f;
  // Glide velocity kept between steps.
  engine::Vec2 velocity;
  // The entries, found under the menu's object.
  engine::Handle<engine::Button> ButtonShare;
  engine::Handle<engine::Button> ButtonRate;
  engine::Handle<engine::Button> ButtonSendMail;
  engine::Handle<engine::Button> ButtonMyAPPs;
  engine::Handle<engine::Button> ButtonAbout;
  engine::Handle<engine::Button> ButtonLanguage;

  const char* typeName() const override { return "ButtonDropdown"; }
  // Fields: panelDropdown, isMoviment, downPosY, UpPosY, isOpen, upPos, downPos, delay, move,
  // smoothTime, velocity, the six entries; handlers MovePanel, closeMenu.
  void fields(engine::FieldBinder& f) override;
  // Finds the entries, titles them and wires their actions.
  void awake() override;
  // Computes the two places; the menu starts closed.
  void start() override;
  // One glide step towards the place of the current state.
  void fixedUpdate(float fixedDeltaTime) override;
  // A screen that goes away takes its open menu's layer with it.
  void onDisable() override;
  // The menu key (MENU_KEY, or the keyboard's own menu key) opens and closes the menu.
  bool onKey(const engine::KeyEvent& key) override;

  // The key that opens and closes the menu.
  static constexpr const char* MENU_KEY = "O";

  // Opens a closed menu or closes an open one.
  void MovePanel();
  // Closes the menu (with the glide, a move; without, the panel is hidden).
  void closeMenu();

 private:
  engine::Task startGlide();
  void placePanel(engine::Vec2 p);
  // While open, the menu is the topmost modal layer.
  void syncLayer();
};

}  // namespace valomir
