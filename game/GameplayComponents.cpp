// Registration of the game/ components that scene files create by type name.
#include "engine/ComponentRegistry.h"
#include "game/CanvasGame.h"
#include "game/DailyScreen.h"
#include "game/MoveEffect.h"
#include "game/StartScreenExtras.h"
#include "game/StatsScreen.h"
#include "game/Timer.h"

namespace valomir {

void registerGameplayComponents(engine::ComponentRegistry& registry) {
  registry.add<CanvasGame>();
  registry.add<Timer>();
  registry.add<MoveEffect>();
  registry.add<DailyScreen>();
  registry.add<StatsScreen>();
  registry.add<StartScreenExtras>();
}

}  // namespace valomir
