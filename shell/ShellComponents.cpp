// Registration of the shell/ components that scene files create by type name.
#include "engine/ComponentRegistry.h"

namespace valomir {

void registerShellComponents(engine::ComponentRegistry& registry) {
  (void)registry;
}

}  // namespace valomir
