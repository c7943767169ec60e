/*
 * Passes one component registry through seven registration functions in turn, core's first. Six of
 * them are declared by hand below rather than included, so a signature that drifts from its
 * definition fails at link time.
 */
#include "app/GameSetup.h"

#include "core/CoreComponents.h"
#include "engine/ComponentRegistry.h"

namespace valomir {

// Each subsystem defines its own registration next to its components.
void registerGameplayComponents(engine::ComponentRegistry& registry);
void registerCatalogueComponents(engine::ComponentRegistry& registry);
void registerCoinsComponents(engine::ComponentRegistry& registry);
void registerLanguageComponents(engine::ComponentRegistry& registry);
void registerShellComponents(engine::ComponentRegistry& registry);
void registerServicesComponents(engine::ComponentRegistry& registry);

// A new subsystem needs a call here as well as a declaration; the declaration alone builds without
// complaint.
void registerGameComponents(engine::ComponentRegistry& registry) {
  registerCoreComponents(registry);
  registerGameplayComponents(registry);
  registerCatalogueComponents(registry);
  registerCoinsComponents(registry);
  registerLanguageComponents(registry);
  registerShellComponents(registry);
  registerServicesComponents(registry);
}

}  // namespace valomir
