// Creates components by type name, for scene and template files. Each subsystem registers
// its components once at start (registerEngineComponents, registerGameComponents).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  // Registers T under its typeName(); a second registration of a name replaces the first.
  template <class T>
  void add() {
    add(T().typeName(), [] { return std::make_unique<T>(); });
  }
  void add(const std::string& typeName, Factory factory) {
    factories_[typeName] = std::move(factory);
  }
  // A new component of that type, or null when the name is unknown.
  std::unique_ptr<Component> create(const std::string& typeName) const;
  bool has(const std::string& typeName) const { return factories_.count(typeName) != 0; }
  std::vector<std::string> names() const;

 private:
  std::map<std::string, Factory> factories_;
};

// Registers the engine's own widgets and helpers (Text, Image, Button, LayoutGroup,
// Animation, SoundPlayer, ScrollRect, Camera).
void registerEngineComponents(ComponentRegistry& registry);

}  // namespace engine
