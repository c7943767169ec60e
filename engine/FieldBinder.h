// One list of a component's fields serves the scene loader (JSON to fields), the driver and
// debugging (fields to JSON) and button wiring (named methods). A component writes
//   void fields(FieldBinder& f) override {
//     f.field("nivellMax", nivellMax);
//     f.field("textScore", textScore);          // a Handle<Text> found by path in the scene
//     f.field("sprites", sprites);              // a list of sprite resources
//     f.method("buttonClick", [this](const std::string& a) { buttonClick(a); });
//   }
#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Resources.h"

namespace engine {

class GameObject;
class Component;

class FieldBinder {
 public:
  virtual ~FieldBinder() = default;
  virtual void field(const char* name, int& value) = 0;
  virtual void field(const char* name, float& value) = 0;
  virtual void field(const char* name, bool& value) = 0;
  virtual void field(const char* name, std::string& value) = 0;
  virtual void field(const char* name, Vec2& value) = 0;
  virtual void field(const char* name, Vec3& value) = 0;
  virtual void field(const char* name, Color& value) = 0;      // "#RRGGBB[AA]" in files
  virtual void field(const char* name, SpritePtr& value) = 0;  // sprite resource name
  virtual void field(const char* name, SoundPtr& value) = 0;   // sound resource name
  virtual void field(const char* name, std::vector<std::string>& value) = 0;
  virtual void field(const char* name, std::vector<int>& value) = 0;
  virtual void field(const char* name, std::vector<SpritePtr>& value) = 0;
  // A reference to an object by path from the root of the file ("Canvas/Body/ButtonOK").
  virtual void field(const char* name, GameObject*& value) = 0;
  virtual void field(const char* name, std::vector<GameObject*>& value) = 0;
  // A named handler that buttons can be wired to; the text argument may be empty.
  virtual void method(const char* name, std::function<void(const std::string&)> handler) = 0;
  // A list of numbers ("viewport": [x, y, w, h]); binders that do not need it ignore it.
  virtual void field(const char* /*name*/, std::vector<float>& /*value*/) {}
  // Reports a value the component cannot take (an unknown choice name); the loader refuses it.
  virtual void invalid(const char* /*name*/, const std::string& /*message*/) {}

  // A reference to a component of type T on the object at a path.
  template <class T>
  requires std::derived_from<T, Component>
  void field(const char* name, T*& value);
  template <class T>
  requires std::derived_from<T, Component>
  void field(const char* name, std::vector<T*>& value);
  // The same references kept as handles (what a component keeps across frames).
  void field(const char* name, Handle<GameObject>& value);
  void field(const char* name, std::vector<Handle<GameObject>>& value);
  template <class T>
  requires std::derived_from<T, Component>
  void field(const char* name, Handle<T>& value);
  template <class T>
  requires std::derived_from<T, Component>
  void field(const char* name, std::vector<Handle<T>>& value);

 protected:
  // Reports that the object bound to `name` lacks a component of the wanted type.
  virtual void missingComponent(const char* name, const char* typeName) = 0;
};

// The handler that `component` lists as `name` in its fields(), or an empty function. Button
// wiring finds its methods with it once, when the scene is built.
std::function<void(const std::string&)> findMethod(Component& component, const std::string& name);
// Calls a method found with findMethod() on `component` with `arg`, logging what it throws
// under the component's type and the method's name instead of letting it escape.
void callMethod(Component& component, const std::string& name,
                const std::function<void(const std::string&)>& method, const std::string& arg);

}  // namespace engine

#include "engine/GameObject.h"

namespace engine {

template <class T>
requires std::derived_from<T, Component>
void FieldBinder::field(const char* name, T*& value) {
  GameObject* object = value ? &value->gameObject() : nullptr;
  GameObject* before = object;
  field(name, object);
  if (object == before) return;
  value = object ? object->getComponent<T>() : nullptr;
  if (object && !value) missingComponent(name, typeid(T).name());
}

template <class T>
requires std::derived_from<T, Component>
void FieldBinder::field(const char* name, std::vector<T*>& value) {
  std::vector<GameObject*> objects;
  objects.reserve(value.size());
  for (T* c : value) objects.push_back(c ? &c->gameObject() : nullptr);
  std::vector<GameObject*> before = objects;
  field(name, objects);
  if (objects == before) return;
  value.clear();
  for (GameObject* o : objects) {
    T* c = o ? o->getComponent<T>() : nullptr;
    if (o && !c) missingComponent(name, typeid(T).name());
    value.push_back(c);
  }
}

inline void FieldBinder::field(const char* name, Handle<GameObject>& value) {
  GameObject* object = value.get();
  field(name, object);
  value = object;
}

inline void FieldBinder::field(const char* name, std::vector<Handle<GameObject>>& value) {
  std::vector<GameObject*> objects;
  objects.reserve(value.size());
  for (const auto& h : value) objects.push_back(h.get());
  field(name, objects);
  value = handlesOf(objects);
}

template <class T>
requires std::derived_from<T, Component>
void FieldBinder::field(const char* name, Handle<T>& value) {
  T* target = value.get();
  field(name, target);
  value = target;
}

template <class T>
requires std::derived_from<T, Component>
void FieldBinder::field(const char* name, std::vector<Handle<T>>& value) {
  std::vector<T*> targets;
  targets.reserve(value.size());
  for (const auto& h : value) targets.push_back(h.get());
  field(name, targets);
  value = handlesOf(targets);
}

}  // namespace engine
