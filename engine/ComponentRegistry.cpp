// Component creation by type name, and the registration of the engine's own widgets.
#include "engine/ComponentRegistry.h"

#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/FocusLayer.h"
#include "engine/Image.h"
#include "engine/LayoutGroup.h"
#include "engine/ScrollRect.h"
#include "engine/SoundPlayer.h"
#include "engine/Text.h"

namespace engine {

// Reads with find(), so asking for an unregistered name adds no entry and yields null, which the
// caller must check.
std::unique_ptr<Component> ComponentRegistry::create(const std::string& typeName) const {
  auto it = factories_.find(typeName);
  if (it == factories_.end()) return nullptr;
  return it->second();
}

// Names come out in ascending string order, since factories_ is a std::map, whatever the order of
// registration.
std::vector<std::string> ComponentRegistry::names() const {
  std::vector<std::string> out;
  out.reserve(factories_.size());
  for (const auto& [name, factory] : factories_) out.push_back(name);
  return out;
}

// add<T>() builds a throwaway T just to read its typeName(), so these default constructors must
// work with no object attached.
void registerEngineComponents(ComponentRegistry& registry) {
  registry.add<Text>();
  registry.add<Image>();
  registry.add<Button>();
  registry.add<LayoutGroup>();
  registry.add<Animation>();
  registry.add<SoundPlayer>();
  registry.add<ScrollRect>();
  registry.add<Camera>();
  registry.add<FocusLayer>();
}

}  // namespace engine
