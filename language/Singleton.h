// One instance of a component type per scene. Reading mInstance() gives the cached live
// instance, else the only active one in the scene, else (after destroying duplicates, which
// is a set-up error) a fresh one on a new object named after the type.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace valomir {

template <class T>
class Singleton : public engine::Component {
 public:
  // The cached instance (one per T); reads as null when none is cached or it was destroyed.
  static inline engine::Handle<T> _mInstance;

  // The scene's single instance, found or made; null only when no scene is running.
  static T* mInstance();
  // Caches `value` as the instance.
  static void mInstance(T* value) { _mInstance = value; }
};

template <class T>
T* Singleton<T>::mInstance() {
  // An instance that went with its scene reads as null, so the next read after a scene
  // change finds or makes the new scene's one.
  if (_mInstance && !_mInstance->destroyRequested()) return _mInstance.get();
  _mInstance = nullptr;
  engine::Engine* eng = engine::hasContext() ? engine::context().engine : nullptr;
  engine::Scene* scene = eng ? eng->scene() : nullptr;
  if (!scene) return nullptr;

  std::vector<T*> found;
  eng->forEachComponent([&](engine::Component& c) {
    auto* t = dynamic_cast<T*>(&c);
    if (t && !t->destroyRequested() && t->gameObject().activeInHierarchy()) found.push_back(t);
  });
  if (found.size() == 1) {
    _mInstance = found.front();
    return found.front();
  }

  auto fresh = std::make_unique<T>();
  const std::string name = fresh->typeName();
  if (found.size() > 1) {
    eng->ctx().log->error("You have more than one " + name +
                          " in the scene. You only need 1, it's a singleton!");
    for (T* t : found) eng->destroy(t->gameObject());
  }
  engine::GameObject& object = scene->root().addChild(name);
  T& made = static_cast<T&>(object.addComponent(std::move(fresh)));
  _mInstance = &made;
  return &made;
}

}  // namespace valomir
