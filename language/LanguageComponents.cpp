// Registration of the language/ components that scene files create by type name.
#include "engine/ComponentRegistry.h"

namespace valomir {

void registerLanguageComponents(engine::ComponentRegistry& registry) {
  (void)registry;
}

}  // namespace valomir
