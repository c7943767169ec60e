// Registration of the catalogue/ components that scene files create by type name.
#include "catalogue/ReadFromResources.h"
#include "engine/ComponentRegistry.h"

namespace valomir {

void registerCatalogueComponents(engine::ComponentRegistry& registry) {
  registry.add<ReadFromResources>();
}

}  // namespace valomir
