// Registration of the catalogue/ components that scene files create by type name.
#include "engine/ComponentRegistry.h"

namespace valomir {

void registerCatalogueComponents(engine::ComponentRegistry& registry) {
  (void)registry;
}

}  // namespace valomir
