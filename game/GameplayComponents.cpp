// Registration of the game/ components that scene files create by type name.
#include "engine/ComponentRegistry.h"
#include "game/CanvasFinish.h"
#include "game/CanvasGame.h"
#include "game/CanvasGame2.h"
#include "game/CanvasSelectcategory.h"
#include "game/CategoryKeys.h"
#include "game/DailyScreen.h"
#include "game/DialogLiveOffer.h"
#include "game/KeyButton.h"
#include "game/KeysHint.h"
#include "game/MoveEffect.h"
#include "game/MuteKey.h"
#include "game/SpokenChoices.h"
#include "game/StartScreenExtras.h"
#include "game/StatsScreen.h"
#include "game/Timer.h"
#include "game/buttonCategory.h"

namespace valomir {

// Adds the component types one by one to the registry it is given and keeps no state of its own. A
// type is named here at compile time, so a new component needs both its header included above and
// its own add line; without that line this function leaves it unknown to the registry, though the
// program still builds.
void registerGameplayComponents(engine::ComponentRegistry& registry) {
  registry.add<CanvasGame>();
  registry.add<CanvasGame2>();
  registry.add<Timer>();
  registry.add<MoveEffect>();
  registry.add<CanvasSelectcategory>();
  registry.add<buttonCategory>();
  registry.add<CanvasFinish>();
  registry.add<DailyScreen>();
  registry.add<StatsScreen>();
  registry.add<StartScreenExtras>();
  registry.add<KeysHint>();
  registry.add<KeyButton>();
  registry.add<MuteKey>();
  registry.add<CategoryKeys>();
  registry.add<SpokenChoices>();
  registry.add<DialogLiveOffer>();
}

}  // namespace valomir
