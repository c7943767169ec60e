// Registration of the coins/ components that scene files create by type name.
#include "engine/ComponentRegistry.h"

namespace valomir {

void registerCoinsComponents(engine::ComponentRegistry& registry) {
  (void)registry;
}

}  // namespace valomir
