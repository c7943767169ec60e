// Registration of the services/ components that scene files create by type name.
#include "engine/ComponentRegistry.h"
#include "services/DialogNotification.h"
#include "services/DialogRateUs.h"
#include "services/PlayGames.h"

namespace valomir {

void registerServicesComponents(engine::ComponentRegistry& registry) {
  registry.add<PlayGames>();
  registry.add<DialogNotification>();
  registry.add<DialogRateUs>();
}

}  // namespace valomir
