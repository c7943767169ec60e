// A named node of the scene tree with a rect transform (local position in canvas units,
// origin at the centre of the parent, y up), size, scale, z rotation, an active flag, an
// optional tag, an alpha multiplier for itself and its children, children and components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Scene;

struct RectTransform {
  Vec3 localPosition;   // centre relative to the parent's centre
  Vec2 size{100, 100};  // width and height in canvas units
  Vec3 scale{1, 1, 1};  // x and y scale the rect and its children
  float rotation = 0;   // degrees about z, counter-clockwise
};

class GameObject {
 public:
  explicit GameObject(std::string name, Scene* scene = nullptr);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }

  RectTransform& transform() { return transform_; }
  const RectTransform& transform() const { return transform_; }
  // Alpha multiplier applied to this object and everything below it (a fade).
  float alpha() const { return alpha_; }
  void setAlpha(float a);

  // Own flag; setting it calls onEnable/onDisable below as the hierarchy state changes.
  bool activeSelf() const { return active_; }
  void setActive(bool on);
  // Active and every ancestor active.
  bool activeInHierarchy() const;

  GameObject* parent() const { return parent_; }
  Scene* scene() const { return scene_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  // Creates a child named `name` at the end of the children (active, empty).
  GameObject& addChild(std::string name);
  // Moves `child` (owned elsewhere) under this object, at the end.
  GameObject& adoptChild(std::unique_ptr<GameObject> child);
  // Detaches a child and hands it back (used by the engine's deferred destroy).
  std::unique_ptr<GameObject> releaseChild(GameObject* child);
  // Index among the parent's children.
  int siblingIndex() const;
  // Moves this object to `index` among its parent's children (clamped), which changes what
  // is drawn over what.
  void setSiblingIndex(int index);
  // Slash path from the root of the scene or template ("Canvas/Body/ButtonOK").
  std::string path() const;

  // The descendant at a slash path relative to this object, or null.
  GameObject* find(std::string_view path) const;
  // The first descendant (depth first, tree order) named `name`, or null.
  GameObject* findByName(std::string_view name) const;

  // Adds a component of type T; awake/onEnable run at once when the object is already live.
  template <class T, class... Args>
  T& add(Args&&... args);
  // Adds a component made elsewhere (the registry), with the same rules.
  Component& addComponent(std::unique_ptr<Component> component);
  // The first component of type T on this object, or null.
  template <class T>
  T* getComponent() const;
  // The first component of type T on this object or a descendant (active or not), or null.
  template <class T>
  T* getComponentInChildren() const;
  // Every component of type T here and below, in tree order.
  template <class T>
  std::vector<T*> getComponentsInChildren() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Whether destruction was requested (it happens at the end of the frame).
  bool destroyRequested() const { return destroyRequested_; }
  // This object's identity in the slot table (what a Handle keeps).
  HandleId handleId() const { return slot_.id(); }

  // Increments whenever something drawn here changes (the renderer redraws on change).
  void markDirty();

  // Own transform: translate(position) * rotate(rotation) * scale(scale).
  Affine2 localMatrix() const;
  // Canvas transform (origin at the canvas centre, y up); the hidden root is the identity.
  Affine2 worldMatrix() const;
  // Whether a canvas point lies inside this object's rect (size centred at the origin of
  // worldMatrix(), so parent scale and rotation count).
  bool containsPoint(Vec2 canvasPoint) const;

 private:
  friend class Engine;
  friend struct Lifecycle;
  friend class Scene;
  void propagateActive(bool wasActive);
  void setScene(Scene* scene);
  HandleSlot slot_;
  std::string name_;
  std::string tag_;
  RectTransform transform_;
  float alpha_ = 1;
  bool active_ = true;
  bool destroyRequested_ = false;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T& GameObject::add(Args&&... args) {
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *c;
  addComponent(std::move(c));
  return ref;
}

template <class T>
T* GameObject::getComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
T* GameObject::getComponentInChildren() const {
  if (T* t = getComponent<T>()) return t;
  for (const auto& child : children_)
    if (T* t = child->getComponentInChildren<T>()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  for (const auto& child : children_) {
    auto more = child->getComponentsInChildren<T>();
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

template <class T>
T* Component::getComponent() const {
  return object_->getComponent<T>();
}

}  // namespace engine
