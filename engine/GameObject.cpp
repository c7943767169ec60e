// The scene tree's node. Structural changes (add, adopt, release, activate) keep the
// components' lifecycle in step through Lifecycle.
#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Lifecycle.h"
#include "engine/Scene.h"

namespace engine {

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {}

GameObject::~GameObject() {
  // Handles to this object and its components read null before anything below is freed.
  slot_.releaseEarly();
  for (const auto& c : components_) c->slot_.releaseEarly();
}

void GameObject::setAlpha(float a) {
  if (a == alpha_) return;
  alpha_ = a;
  markDirty();
}

// The hierarchy state is taken before and after the flag flips. Under an inactive ancestor it is
// false both times, so the flag is stored but no lifecycle work runs until that ancestor is
// switched on.
void GameObject::setActive(bool on) {
  if (active_ == on) return;
  bool wasActive = activeInHierarchy();
  active_ = on;
  markDirty();
  if (wasActive != activeInHierarchy()) propagateActive(wasActive);
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void GameObject::propagateActive(bool /*wasActive*/) {
  if (Lifecycle::isLive(*this)) Lifecycle::syncSubtree(*this);
}

void GameObject::setScene(Scene* scene) {
  scene_ = scene;
  for (const auto& child : children_) child->setScene(scene);
}

GameObject& GameObject::addChild(std::string name) {
  auto child = std::make_unique<GameObject>(std::move(name), scene_);
  child->parent_ = this;
  // A child added under an object awaiting destruction is doomed with it.
  child->destroyRequested_ = destroyRequested_;
  GameObject& ref = *child;
  children_.push_back(std::move(child));
  markDirty();
  return ref;
}

GameObject& GameObject::adoptChild(std::unique_ptr<GameObject> child) {
  GameObject& ref = *child;
  child->parent_ = this;
  // The parent link and the scene of the whole subtree are set before the sync below, so
  // components that wake there already see their new place in the tree.
  child->setScene(scene_);
  if (destroyRequested_) Lifecycle::markDoomed(*child);
  children_.push_back(std::move(child));
  markDirty();
  if (Lifecycle::isLive(ref)) Lifecycle::syncSubtree(ref);
  return ref;
}

// Looks at direct children only and returns null for anything else. The caller becomes the owner,
// so dropping the result destroys the subtree.
std::unique_ptr<GameObject> GameObject::releaseChild(GameObject* child) {
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if (it->get() != child) continue;
    std::unique_ptr<GameObject> out = std::move(*it);
    children_.erase(it);
    markDirty();
    // Liveness has to be read before the parent and scene are cleared, since the sync afterwards
    // is meant for objects that were live until now.
    bool wasLive = Lifecycle::isLive(*out);
    out->parent_ = nullptr;
    out->setScene(nullptr);
    // Components that leave the running scene get their onDisable.
    if (wasLive) Lifecycle::syncSubtree(*out);
    return out;
  }
  return nullptr;
}

int GameObject::siblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  for (std::size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return static_cast<int>(i);
  return -1;
}

void GameObject::setSiblingIndex(int index) {
  const int from = siblingIndex();
  // A parentless object reports index 0, so the parent needs its own check.
  if (!parent_ || from < 0) return;
  auto& siblings = parent_->children_;
  const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  if (to == from) return;
  auto moved = std::move(siblings[static_cast<std::size_t>(from)]);
  siblings.erase(siblings.begin() + from);
  // The index counts positions after the removal. Moving A to 2 in A, B, C, D first leaves B, C,
  // D, then gives B, C, A, D.
  siblings.insert(siblings.begin() + to, std::move(moved));
  parent_->markDirty();
}

std::string GameObject::path() const {
  // The parentless root (a scene's hidden root, a template's holder) is not part of a path.
  if (!parent_) return {};
  std::string up = parent_->path();
  return up.empty() ? name_ : up + "/" + name_;
}

// Follows the first child that matches each segment and never backtracks: if two siblings are both
// named "a", "a/b" fails when only the second has a "b". A path without any names gives null, not
// this object.
GameObject* GameObject::find(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (segment.empty()) continue;  // tolerate "a//b" and a trailing slash
    const GameObject* next = nullptr;
    for (const auto& child : at->children_) {
      if (child->name_ == segment) {
        next = child.get();
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
  }
  return at == this ? nullptr : const_cast<GameObject*>(at);
}

GameObject* GameObject::findByName(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->name_ == name) return child.get();
    // A child's whole subtree is searched before its next sibling, so a deep match can win over a
    // shallower one further on.
    if (GameObject* below = child->findByName(name)) return below;
  }
  return nullptr;
}

Component& GameObject::addComponent(std::unique_ptr<Component> component) {
  Component& ref = *component;
  // The back pointer must be in place before the sync, because awake and onEnable may use the
  // object.
  ref.object_ = this;
  if (destroyRequested_) ref.destroyRequested_ = true;
  components_.push_back(std::move(component));
  markDirty();
  if (Lifecycle::isLive(*this)) Lifecycle::sync(ref);
  return ref;
}

void GameObject::markDirty() {
  if (scene_) scene_->markDirty();
}

Affine2 GameObject::localMatrix() const {
  const RectTransform& t = transform_;
  float radians = t.rotation * std::numbers::pi_v<float> / 180.0f;
  float c = std::cos(radians), s = std::sin(radians);
  // Scale acts before rotation. With x scale 2 and a rotation of 90 degrees, the point (1, 0)
  // becomes (2, 0) and then (0, 2).
  return {c * t.scale.x, -s * t.scale.y,    s * t.scale.x,
          c * t.scale.y, t.localPosition.x, t.localPosition.y};
}

Affine2 GameObject::worldMatrix() const {
  // The root's own transform is ignored. The product is rebuilt up the parent chain on each call,
  // so there is no cached matrix to invalidate when a transform changes.
  if (!parent_) return {};
  return parent_->worldMatrix() * localMatrix();
}

bool GameObject::containsPoint(Vec2 p) const {
  Affine2 m = worldMatrix();
  float det = m.a * m.d - m.b * m.c;
  if (std::fabs(det) < 1e-12f) return false;  // scaled to nothing
  float dx = p.x - m.tx, dy = p.y - m.ty;
  // Applies the inverse matrix to bring the point into the rect's own units, where size is
  // unscaled. At scale 2 and size 100, a point 90 to the right of the centre becomes 45, within
  // the half width of 50. Points on the edge count as inside.
  float lx = (m.d * dx - m.b * dy) / det;
  float ly = (-m.c * dx + m.a * dy) / det;
  return std::fabs(lx) <= transform_.size.x / 2 && std::fabs(ly) <= transform_.size.y / 2;
}

}  // namespace engine
