/*
 * Binds six menu entries in awake(), works out the two panel places in start(), and switches
 * between them in MovePanel(). The flag isOpen reads inversely: true means closed. It picks the
 * panel's place, the glide target in fixedUpdate() and whether syncLayer() opens or closes the
 * focus layer, so it has to be flipped before the layer is synced.
 */
#include "shell/ButtonDropdown.h"

#include <functional>
#include <string>

#include "core/TextScript.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/FieldBinder.h"
#include "engine/Focus.h"
#include "engine/GameObject.h"
#include "shell/DialogDefault.h"
#include "shell/SmoothDamp.h"
#include "shell/Util.h"

namespace valomir {

void ButtonDropdown::fields(engine::FieldBinder& f) {
  f.field("panelDropdown", panelDropdown);
  f.field("isMoviment", isMoviment);
  f.field("downPosY", downPosY);
  f.field("UpPosY", UpPosY);
  f.field("isOpen", isOpen);
  f.field("upPos", upPos);
  f.field("downPos", downPos);
  f.field("delay", delay);
  f.field("move", move);
  f.field("smoothTime", smoothTime);
  f.field("velocity", velocity);
  f.field("ButtonShare", ButtonShare);
  f.field("ButtonRate", ButtonRate);
  f.field("ButtonSendMail", ButtonSendMail);
  f.field("ButtonMyAPPs", ButtonMyAPPs);
  f.field("ButtonAbout", ButtonAbout);
  f.field("ButtonLanguage", ButtonLanguage);
  f.method("MovePanel", [this](const std::string&) { MovePanel(); });
  f.method("closeMenu", [this](const std::string&) { closeMenu(); });
}

void ButtonDropdown::awake() {
  struct Entry {
    // A reference to the member, so the loop below fills the component's own handles.
    engine::Handle<engine::Button>& field;
    const char* path;
    const char* tag;
    std::function<void()> action;
  };
  const Entry entries[] = {
      {ButtonShare, "VerticalLayout/ButtonShare", "share", [] { Util::share(); }},
      {ButtonRate, "VerticalLayout/ButtonRate", "rate_now", [] { Util::goToRateApp(); }},
      {ButtonSendMail, "VerticalLayout/ButtonSendMail", "send_bug", [] { Util::SendEmail(); }},
      {ButtonMyAPPs, "VerticalLayout/ButtonMyAPPs", "my_apps", [] { Util::goToMyAPPs(); }},
      {ButtonAbout, "VerticalLayout/ButtonAbout", "about",
       [] { DialogDefault::showDialog("DialogAbout"); }},
      {ButtonLanguage, "VerticalLayout/ButtonLanguage", "choose_language",
       [] { DialogDefault::showDialog("DialogChangeLanguage"); }},
  };
  for (const Entry& e : entries) {
    engine::GameObject* o = gameObject().find(e.path);
    // The lookup replaces whatever the field held before, and leaves it null when the object or
    // its button is absent.
    e.field = o ? o->getComponent<engine::Button>() : nullptr;
    if (!e.field) continue;  // a screen may leave an entry out
    auto* script = o->getComponent<TextScript>();
    if (!script) script = &o->add<TextScript>();
    script->setTagName(e.tag);
    // The action is copied into the listener because `entries` is gone once awake() returns. The
    // panel moves first, so an open menu has given up its layer before the action shows a dialog.
    e.field->addListener([this, action = e.action] {
      MovePanel();
      action();
    });
  }
}

void ButtonDropdown::start() {
  isOpen = true;
  // Both places share the panel's own x; only the height differs between open and closed.
  const float x = panelDropdown ? panelDropdown->transform().localPosition.x : 0;
  downPos = {x, static_cast<float>(downPosY)};
  upPos = {x, static_cast<float>(UpPosY)};
  // A gliding panel is left where it is until the first MovePanel() places it.
  if (!isMoviment) placePanel(upPos);
}

void ButtonDropdown::placePanel(engine::Vec2 p) {
  if (panelDropdown) panelDropdown->transform().localPosition = {p.x, p.y, 0};
}

void ButtonDropdown::MovePanel() {
  if (isMoviment) {
    // The glide begins from the place being left. With the default heights, opening puts the panel
    // at y 55; the flip below then makes y -725 the target.
    placePanel(isOpen ? upPos : downPos);
    startRoutine(startGlide());
  } else {
    placePanel(isOpen ? downPos : upPos);
    // A panel hidden by closeMenu() comes back when the menu opens again.
    if (isOpen && panelDropdown) panelDropdown->setActive(true);
  }
  // Flipped only after both branches have read the old state.
  isOpen = !isOpen;
  syncLayer();
}

void ButtonDropdown::syncLayer() {
  // A disabled menu must not open a layer; onDisable() has already closed the one it had.
  if (!isActiveAndEnabled()) return;
  if (isOpen) {
    engine().focus().close(*this);
    return;
  }
  // Closing only ever closes: closeMenu() would open a closed gliding menu.
  engine().focus().open(
      *this, engine::LayerKind::Menu,
      [this] {
        if (!isOpen) MovePanel();
      },
      ButtonShare.get());
}

void ButtonDropdown::onDisable() {
  engine().focus().close(*this);
}

bool ButtonDropdown::onKey(const engine::KeyEvent& key) {
  if (key.key != MENU_KEY && key.key != "Menu") return false;
  MovePanel();
  return true;
}

engine::Task ButtonDropdown::startGlide() {
  co_await engine::wait(delay);
  move = true;
}

void ButtonDropdown::closeMenu() {
  if (isMoviment) {
    MovePanel();
    return;
  }
  if (panelDropdown) panelDropdown->setActive(false);
  // Hidden is closed: the next MovePanel() opens the menu rather than closing it unseen.
  placePanel(upPos);
  // True stands for closed here, so syncLayer() closes the layer and the next MovePanel() takes
  // the opening path, which also shows the panel again.
  isOpen = true;
  syncLayer();
}

void ButtonDropdown::fixedUpdate(float) {
  if (!move || !panelDropdown) return;
  const engine::Vec3 p = panelDropdown->transform().localPosition;
  // Read on every step, so a move made in mid-glide turns the panel towards its new place.
  const engine::Vec2 target = isOpen ? upPos : downPos;
  // One step per fixed step, with a time step of 1: the speed limit is 50 units per step.
  engine::Vec2 next = SmoothDamp::step({p.x, p.y}, target, velocity, smoothTime, MAX_SPEED, 1.0f);
  SmoothDamp::settle(next, target, velocity);
  placePanel(next);
}

}  // namespace valomir
