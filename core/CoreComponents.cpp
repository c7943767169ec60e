// Registration of the core/ components that scene files create by type name.
#include "core/CoreComponents.h"

#include "core/Idioma.h"
#include "core/SceneManagerLumor.h"
#include "core/TextScript.h"
#include "engine/ComponentRegistry.h"

namespace valomir {

void registerCoreComponents(engine::ComponentRegistry& registry) {
  registry.add<Idioma>();
  registry.add<TextScript>();
  registry.add<SceneManagerLumor>();
}

}  // namespace valomir
