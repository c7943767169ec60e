// Registration of the services/ components that scene files create by type name.
#include "engine/ComponentRegistry.h"
#include "services/PlayGames.h"

namespace valomir {

void registerServicesComponents(engine::ComponentRegistry& registry) {
  registry.add<PlayGames>();
}

}  // namespace valomir
