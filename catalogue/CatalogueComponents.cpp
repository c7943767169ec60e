// Registration of the catalogue/ components that scene files create by type name.
#include "engine/ComponentRegistry.h"
#include "catalogue/ReadFromResources.h"

namespace valomir {

void registerCatalogueComponents(engine::ComponentRegistry& registry) {
  registry.add<ReadFromResources>();
}

}  // namespace valomir
