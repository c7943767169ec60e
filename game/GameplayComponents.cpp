// Registration of the game/ components that scene files create by type name.
#include "engine/ComponentRegistry.h"

namespace valomir {

void registerGameplayComponents(engine::ComponentRegistry& registry) {
  (void)registry;
}

}  // namespace valomir
