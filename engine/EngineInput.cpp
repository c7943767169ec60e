// Input dispatch: keys go to the live components in tree order until one takes them; the
// pointer is routed to the topmost live button (press, drag, release, hover states) or to
// the scroll view under it. Both stay inside the topmost modal layer when one is open
// (Focus: the layers, the ring, and the keys no component took). Each entry point runs its handlers
// inside Impl::Busy, so a scene switch asked for by a handler waits for the end of the next frame.
// Sections: keys, hit tests, pointer, direct clicks.
#include <cmath>

#include "engine/Engine.h"
#include "engine/EngineImpl.h"
#include "engine/Image.h"
#include "engine/Lifecycle.h"

namespace engine {

// ---- keys -----------------------------------------------------------------------------

void Engine::keyPressed(const KeyEvent& key) {
  // A phone's back key arrives as Escape too, so it says nothing about a keyboard.
  if (key.key != "Escape") lastInput_ = InputKind::Key;
  if (!scene_) return;
  Impl::Busy busy(*impl_);
  Focus& focus = impl_->focus;
  if (focus.keyBefore(key)) return;
  std::vector<Component*> comps;
  if (GameObject* scope = focus.scope()) liveComponents(*scope, comps);
  bool handled = false;
  for (Component* c : comps) {
    if (!c->enabledCalled_ || c->destroyRequested_) continue;
    Lifecycle::call(*c, "onKey", [&] { handled = c->onKey(key); });
    if (handled) break;
  }
  if (!handled) focus.keyAfter(key);
}

Focus& Engine::focus() {
  return impl_->focus;
}

// ---- hit tests ------------------------------------------------------------------------

namespace {

bool underButton(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p->getComponent<Button>()) return true;
  return false;
}

// The topmost thing under the point, walking in draw order (later draws on top). A plain
// picture that takes pointer events (a dialog's backdrop) hides what lies under it.
void hitWalk(GameObject& o, Vec2 p, Button*& best, bool& blocked) {
  if (!o.activeSelf() || o.destroyRequested()) return;
  if (o.parent()) {
    Button* b = o.getComponent<Button>();
    if (b && b->isActiveAndEnabled() && b->interactable() && o.containsPoint(p)) {
      best = b;
      blocked = false;
    } else if (!b) {
      Image* img = o.getComponent<Image>();
      if (img && img->raycastTarget() && img->isActiveAndEnabled() && !underButton(o) &&
          o.containsPoint(p)) {
        best = nullptr;
        blocked = true;
      }
    }
  }
  for (const auto& child : o.children()) hitWalk(*child, p, best, blocked);
}

void scrollWalk(GameObject& o, Vec2 p, ScrollRect*& best) {
  if (!o.activeSelf() || o.destroyRequested()) return;
  if (auto* s = o.getComponent<ScrollRect>())
    if (s->isActiveAndEnabled() && s->content && o.containsPoint(p)) best = s;
  for (const auto& child : o.children()) scrollWalk(*child, p, best);
}

}  // namespace

Button* Engine::buttonAt(Vec2 p) const {
  GameObject* scope = scene_ ? impl_->focus.scope() : nullptr;
  if (!scope) return nullptr;
  Button* best = nullptr;
  bool blocked = false;
  hitWalk(*scope, p, best, blocked);
  return blocked ? nullptr : best;
}

ScrollRect* Engine::scrollRectAt(Vec2 p) const {
  GameObject* scope = scene_ ? impl_->focus.scope() : nullptr;
  if (!scope) return nullptr;
  ScrollRect* best = nullptr;
  scrollWalk(*scope, p, best);
  return best;
}

// ---- pointer --------------------------------------------------------------------------
// The pressed and hovered buttons and the dragged view are handles: a click handler may
// close the dialog that holds them, and the next move must then find them gone.

namespace {
void setStateSafely(Button* b, ButtonState s) {
  if (b) Lifecycle::call(*b, "setState", [&] { b->setState(s); });
}
}  // namespace

void Engine::pointerDown(Vec2 p) {
  lastInput_ = InputKind::Pointer;
  Impl& m = *impl_;
  Impl::Busy busy(m);
  if (scene_ && m.focus.anyOpen()) {
    // Inside the top layer is anything of it under the point: a button or its own panels.
    Button* best = nullptr;
    bool blocked = false;
    hitWalk(*m.focus.scope(), p, best, blocked);
    if (m.focus.pointerDownOutside(best || blocked)) {
      m.down = true;  // the release that follows presses nothing
      m.downTime = ctx_.gameClock->time();
      m.pressed = nullptr;
      m.dragScroll = nullptr;
      m.dragging = false;
      return;
    }
  } else {
    m.focus.pointerDownOutside(true);
  }
  m.down = true;
  m.downTime = ctx_.gameClock->time();
  m.lastPoint = p;
  m.dragDistance = 0;
  m.dragging = false;
  m.dragScroll = scrollRectAt(p);
  Button* b = buttonAt(p);
  if (Button* was = m.hovered.get(); was && was != b) setStateSafely(was, ButtonState::Normal);
  m.hovered = b;
  m.pressed = b;
  setStateSafely(b, ButtonState::Pressed);
}

void Engine::pointerMove(Vec2 p) {
  Impl& m = *impl_;
  Impl::Busy busy(m);
  if (m.down && m.dragScroll) {
    float dy = p.y - m.lastPoint.y;
    m.dragDistance += std::fabs(dy);
    // A drag of a few units turns a press into a scroll of the view under it.
    if (!m.dragging && m.dragDistance > 12) {
      m.dragging = true;
      setStateSafely(m.pressed.get(), ButtonState::Normal);
      m.pressed = nullptr;
    }
    if (m.dragging) {
      ScrollRect* s = m.dragScroll.get();
      Lifecycle::call(*s, "scroll", [&] { s->scrollBy(dy); });
    }
  }
  m.lastPoint = p;
  if (m.dragging) return;
  Button* b = buttonAt(p);
  if (m.down) {
    if (Button* pressed = m.pressed.get())
      setStateSafely(pressed, b == pressed ? ButtonState::Pressed : ButtonState::Normal);
    return;
  }
  if (m.hovered != b) {
    setStateSafely(m.hovered.get(), ButtonState::Normal);
    setStateSafely(b, ButtonState::Highlighted);
    m.hovered = b;
  }
}

void Engine::pointerUp(Vec2 p) {
  Impl& m = *impl_;
  Impl::Busy busy(m);
  Button* b = m.dragging ? nullptr : buttonAt(p);
  Button* pressed = m.pressed.get();
  m.down = false;
  m.dragging = false;
  m.dragScroll = nullptr;
  m.pressed = nullptr;
  if (pressed && pressed == b) {
    setStateSafely(pressed, ButtonState::Highlighted);
    m.hovered = pressed;
    Lifecycle::call(*pressed, "click", [&] { pressed->click(); });
    return;
  }
  setStateSafely(pressed, ButtonState::Normal);
  if (m.hovered != b) setStateSafely(m.hovered.get(), ButtonState::Normal);
  setStateSafely(b, ButtonState::Highlighted);
  m.hovered = b;
}

void Engine::scroll(Vec2 p, float delta) {
  Impl::Busy busy(*impl_);
  if (ScrollRect* s = scrollRectAt(p)) Lifecycle::call(*s, "scroll", [&] { s->scrollBy(delta); });
}

// ---- direct clicks ----------------------------------------------------------------------

bool Engine::click(GameObject& object, std::string* whyNot) {
  auto refuse = [&](const char* why) {
    if (whyNot) *whyNot = why;
    return false;
  };
  Button* b = object.getComponent<Button>();
  if (!b) return refuse("no button");
  if (!object.activeInHierarchy() || !b->isActiveAndEnabled() || object.destroyRequested())
    return refuse("inactive");
  if (!b->interactable()) return refuse("not interactable");
  Impl::Busy busy(*impl_);
  setStateSafely(b, ButtonState::Pressed);
  Lifecycle::call(*b, "click", [&] { b->click(); });
  // The click may have destroyed or disabled the button; the state follows only when live.
  if (!b->destroyRequested()) setStateSafely(b, ButtonState::Normal);
  return true;
}

double Engine::pointerHeldSeconds() const {
  return impl_->down ? ctx_.gameClock->time() - impl_->downTime : 0.0;
}

}  // namespace engine
