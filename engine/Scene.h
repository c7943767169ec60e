// A loaded scene: a name and a hidden root whose children are the scene's top objects.
#pragma once

#include <memory>
#include <string>

#include "engine/GameObject.h"

namespace engine {

class Engine;

class Scene {
 public:
  Scene(std::string name, Engine& engine);
  ~Scene();
  const std::string& name() const { return name_; }
  // The hidden root; its children are the top-level objects of the scene file.
  GameObject& root() { return *root_; }
  const GameObject& root() const { return *root_; }
  // The object at a slash path from the root ("Canvas/Body/ButtonOK"), or null.
  GameObject* find(std::string_view path) const { return root_->find(path); }
  // The first object named `name`, active in the hierarchy first, else any; null if none.
  GameObject* findByName(std::string_view name) const;
  Engine& engine() const { return engine_; }
  // Bumped by every change that alters what is drawn (GameObject::markDirty).
  unsigned long long version() const { return version_; }
  void markDirty() { ++version_; }
  // Whether this is the engine's running scene (false while it is built or torn down).
  bool live() const { return live_; }

 private:
  friend class Engine;
  bool live_ = false;
  std::string name_;
  Engine& engine_;
  std::unique_ptr<GameObject> root_;
  unsigned long long version_ = 0;
};

}  // namespace engine
