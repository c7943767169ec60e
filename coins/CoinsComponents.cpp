// Registration of the coins/ components that scene files create by type name.
#include "coins/App.h"
#include "coins/CoinEffect.h"
#include "coins/CoinsEffect.h"
#include "coins/CoinsHelper.h"
#include "coins/DailyCoinsManager.h"
#include "engine/ComponentRegistry.h"

namespace valomir {

void registerCoinsComponents(engine::ComponentRegistry& registry) {
  registry.add<CoinsHelper>();
  registry.add<App>();
  registry.add<DailyCoinsManager>();
  registry.add<CoinEffect>();
  registry.add<CoinsEffect>();
}

}  // namespace valomir
