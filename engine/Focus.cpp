// Modal layers and the focus ring. Sections: layers, keys, the pointer, the ring.
#include "engine/Focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"

namespace engine {

namespace {

constexpr const char* kRingName = "FocusRing";
// The ring: a bright band outside the button and a dark line inside it, so it reads on
// light and dark buttons alike (canvas units).
constexpr float kBand = 6;
constexpr float kLine = 2;
const Color kBandColour{0.96f, 0.65f, 0.14f, 1};
const Color kLineColour{0.08f, 0.08f, 0.1f, 1};

struct Box {
  float x0, y0, x1, y1;
  Vec2 centre() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
};

// The canvas-space bounds of an object's rect (rotation taken as its bounding box).
Box worldBox(const GameObject& o) {
  const Affine2 m = o.worldMatrix();
  const Vec2 h{o.transform().size.x / 2, o.transform().size.y / 2};
  Box b{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
        std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
  for (Vec2 corner : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{-h.x, h.y}, Vec2{h.x, h.y}}) {
    const Vec2 p = m.apply(corner);
    b.x0 = std::min(b.x0, p.x);
    b.y0 = std::min(b.y0, p.y);
    b.x1 = std::max(b.x1, p.x);
    b.y1 = std::max(b.y1, p.y);
  }
  return b;
}

// Whether a player can see the button: its centre on the canvas and inside every clipping
// picture above it (a scrolled list hides the rows outside its view).
bool onView(const GameObject& o) {
  const Vec2 c = worldBox(o).centre();
  if (std::fabs(c.x) > Engine::kCanvasWidth / 2 || std::fabs(c.y) > Engine::kCanvasHeight / 2)
    return false;
  for (const GameObject* p = o.parent(); p && p->parent(); p = p->parent()) {
    const Image* img = p->getComponent<Image>();
    if (img && img->mask() && !p->containsPoint(c)) return false;
  }
  return true;
}

void collectButtons(const GameObject& o, std::vector<Button*>& out) {
  if (!o.activeSelf() || o.destroyRequested() || o.name() == kRingName) return;
  if (Button* b = o.getComponent<Button>())
    if (b->isActiveAndEnabled() && b->interactable() && !b->destroyRequested() && onView(o))
      out.push_back(b);
  for (const auto& child : o.children()) collectButtons(*child, out);
}

bool isDescendant(const GameObject& o, const GameObject& root) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p == &root) return true;
  return false;
}

}  // namespace

Focus::Focus(Engine& engine) : engine_(engine) {}

// ---- layers ---------------------------------------------------------------------------

void Focus::open(Component& owner, LayerKind kind, std::function<void()> close,
                 Button* defaultButton) {
  resolvePending();  // the layer below gets its place first, to be given back later
  prune();
  Handle<Button> saved = focused_;
  for (auto it = layers_.begin(); it != layers_.end(); ++it) {
    if (it->owner == &owner) {
      saved = it->savedFocus;
      layers_.erase(it);
      break;
    }
  }
  layers_.push_back(
      {Handle<Component>(owner), kind, std::move(close), Handle<Button>(defaultButton), saved});
  // A keyboard player lands on the layer's default button (or its first); a pointer player
  // sees no ring until a key asks for it.
  focused_ = nullptr;
  pendingFocus_ = true;
}

void Focus::close(Component& owner) {
  prune();
  for (auto it = layers_.begin(); it != layers_.end(); ++it) {
    if (it->owner != &owner) continue;
    const bool wasTop = std::next(it) == layers_.end();
    Button* saved = it->savedFocus.get();
    layers_.erase(it);
    if (wasTop) {
      focused_ = saved && inScope(*saved) ? saved : nullptr;
      pendingFocus_ = false;
      // A keyboard player sees the ring again where it was.
      if (focused_ && engine_.lastInput() == InputKind::Key) {
        shown_ = true;
        placeRing();
      } else {
        hideRing();
      }
    }
    return;
  }
}

GameObject* Focus::topRoot() const {
  prune();
  return layers_.empty() ? nullptr : &layers_.back().owner->gameObject();
}

LayerKind Focus::topKind() const {
  prune();
  return layers_.empty() ? LayerKind::Dialog : layers_.back().kind;
}

GameObject* Focus::scope() const {
  if (GameObject* top = topRoot()) return top;
  Scene* scene = engine_.scene();
  return scene ? &scene->root() : nullptr;
}

std::vector<Button*> Focus::focusable() const {
  std::vector<Button*> out;
  if (GameObject* root = scope()) collectButtons(*root, out);
  return out;
}

bool Focus::inScope(const Button& b) const {
  GameObject* root = scope();
  if (!root || !isDescendant(b.gameObject(), *root)) return false;
  const auto all = focusable();
  return std::find(all.begin(), all.end(), &b) != all.end();
}

void Focus::prune() const {
  std::erase_if(layers_, [](const Layer& l) { return !l.owner; });
}

void Focus::reset() {
  layers_.clear();
  focused_ = nullptr;
  shown_ = false;
  pendingFocus_ = false;
  ring_ = nullptr;
}

// ---- keys -----------------------------------------------------------------------------

void Focus::resolvePending() {
  if (!pendingFocus_) return;
  pendingFocus_ = false;
  const auto all = focusable();
  if (all.empty()) return;
  prune();
  Button* wanted = layers_.empty() ? nullptr : layers_.back().defaultButton.get();
  if (wanted && std::find(all.begin(), all.end(), wanted) == all.end()) {
    // Not in view yet (a menu still gliding in): try again after the next frame.
    pendingFocus_ = true;
    return;
  }
  focused_ =
      wanted && std::find(all.begin(), all.end(), wanted) != all.end() ? wanted : all.front();
  shown_ = engine_.lastInput() == InputKind::Key;
}

bool Focus::keyBefore(const KeyEvent& key) {
  resolvePending();
  if (key.key == "Tab") return move(+1);
  if (key.key == "Shift+Tab") return move(-1);
  if (key.key == "Return" && ringShown()) return pressFocused();
  return false;
}

bool Focus::keyAfter(const KeyEvent& key) {
  if (key.key == "Left") return moveTowards(-1, 0);
  if (key.key == "Right") return moveTowards(1, 0);
  if (key.key == "Up") return moveTowards(0, 1);
  if (key.key == "Down") return moveTowards(0, -1);
  prune();
  if (layers_.empty()) return false;
  if (key.key == "Escape") {
    closeTopLayer();
    return true;
  }
  if (key.key == "Return" && layers_.back().kind != LayerKind::Menu) {
    Button* b = layers_.back().defaultButton.get();
    if (!b) return false;
    std::string whyNot;
    return engine_.click(b->gameObject(), &whyNot);
  }
  return false;
}

bool Focus::pressFocused() {
  Button* b = focused_.get();
  if (!b) return false;
  std::string whyNot;
  engine_.click(b->gameObject(), &whyNot);
  return true;
}

bool Focus::move(int step) {
  const auto all = focusable();
  if (all.empty()) {
    hideRing();
    return true;
  }
  auto at = std::find(all.begin(), all.end(), focused_.get());
  if (at == all.end()) {
    focused_ = step > 0 ? all.front() : all.back();
  } else if (ringShown()) {
    const auto n = static_cast<long>(all.size());
    const long i = ((at - all.begin()) + step + n) % n;
    focused_ = all[static_cast<std::size_t>(i)];
  }
  shown_ = true;
  placeRing();
  return true;
}

bool Focus::moveTowards(float dx, float dy) {
  const auto all = focusable();
  if (all.empty()) return false;
  auto at = std::find(all.begin(), all.end(), focused_.get());
  if (at == all.end() || !ringShown()) {
    if (at == all.end()) focused_ = all.front();
    shown_ = true;
    placeRing();
    return true;
  }
  const Vec2 from = worldBox(focused_->gameObject()).centre();
  Button* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Button* b : all) {
    if (b == focused_.get()) continue;
    const Vec2 to = worldBox(b->gameObject()).centre();
    const float along = (to.x - from.x) * dx + (to.y - from.y) * dy;
    if (along < 1) continue;
    const float across = std::fabs((to.x - from.x) * dy - (to.y - from.y) * dx);
    // Straight ahead wins over a nearer button off to the side.
    const float score = along + 2 * across;
    if (score < bestScore) {
      bestScore = score;
      best = b;
    }
  }
  if (best) focused_ = best;
  placeRing();
  return true;
}

// ---- the pointer ----------------------------------------------------------------------

bool Focus::pointerDownOutside(bool insideLayer) {
  hideRing();
  prune();
  if (layers_.empty() || insideLayer) return false;
  if (layers_.back().kind == LayerKind::Menu) closeTopLayer();
  return true;
}

void Focus::closeTopLayer() {
  Layer& top = layers_.back();
  // Copies: the close may change the stack.
  Handle<Component> owner = top.owner;
  std::function<void()> closeIt = top.close;
  if (closeIt) closeIt();
  // A close that leaves the layer open (or none given) still ends the modal state.
  if (Component* o = owner.get()) close(*o);
}

// ---- the ring -------------------------------------------------------------------------

void Focus::focus(Button& button) {
  focused_ = &button;
  pendingFocus_ = false;
  shown_ = true;
  placeRing();
}

void Focus::hideRing() {
  shown_ = false;
  if (GameObject* ring = ring_.get(); ring && ring->activeSelf()) ring->setActive(false);
}

void Focus::placeRing() {
  Scene* scene = engine_.scene();
  if (!scene) return;
  if (!ringShown()) {
    hideRing();
    return;
  }
  if (!ring_) {
    GameObject& ring = scene->root().addChild(kRingName);
    // Drawn over everything it frames, and skipped by input.
    // Four bands and four lines: left, right, bottom, top.
    for (int i = 0; i < 8; ++i) {
      GameObject& bar = ring.addChild(i < 4 ? "Band" : "Line");
      Image& img = bar.add<Image>();
      img.setColor(i < 4 ? kBandColour : kLineColour);
      img.setRaycastTarget(false);
    }
    ring_ = &ring;
  }
  GameObject* ringObject = ring_.get();
  const Box b = worldBox(focused_->gameObject());
  if (ringObject->activeSelf() && b.x0 == placed_[0] && b.y0 == placed_[1] && b.x1 == placed_[2] &&
      b.y1 == placed_[3])
    return;
  placed_[0] = b.x0;
  placed_[1] = b.y0;
  placed_[2] = b.x1;
  placed_[3] = b.y1;
  const float w = b.x1 - b.x0, h = b.y1 - b.y0;
  ringObject->transform().localPosition = {(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2, 0};
  ringObject->transform().size = {w, h};
  auto place = [](GameObject& bar, float x, float y, float bw, float bh) {
    bar.transform().localPosition = {x, y, 0};
    bar.transform().size = {bw, bh};
    bar.markDirty();
  };
  const auto& bars = ringObject->children();
  for (int i = 0; i < 2; ++i) {
    // The band just outside the rect, the line just inside it.
    const float t = i == 0 ? kBand : kLine;
    const float off = i == 0 ? t / 2 : -t / 2;
    const int base = i * 4;
    place(*bars[base + 0], -w / 2 - off, 0, t, h + 2 * (i == 0 ? t : 0));
    place(*bars[base + 1], w / 2 + off, 0, t, h + 2 * (i == 0 ? t : 0));
    place(*bars[base + 2], 0, -h / 2 - off, w, t);
    place(*bars[base + 3], 0, h / 2 + off, w, t);
  }
  if (!ringObject->activeSelf()) ringObject->setActive(true);
  ringObject->markDirty();
}

void Focus::afterFrame() {
  prune();
  if (pendingFocus_ && !layers_.empty()) resolvePending();
  if (!ringShown()) {
    if (GameObject* ring = ring_.get(); ring && ring->activeSelf()) hideRing();
    return;
  }
  if (!inScope(*focused_)) {
    focused_ = nullptr;
    hideRing();
    return;
  }
  placeRing();
}

}  // namespace engine
