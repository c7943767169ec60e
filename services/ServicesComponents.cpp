// Registration of the services/ components that scene files create by type name.
#include "engine/ComponentRegistry.h"

namespace valomir {

void registerServicesComponents(engine::ComponentRegistry& registry) {
  (void)registry;
}

}  // namespace valomir
