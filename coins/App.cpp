#include "coins/App.h"

#include "coins/AppParams.h"
#include "coins/CoinsHelper.h"
#include "core/Idioma.h"
#include "core/Logs.h"
#include "engine/Context.h"
#include "engine/FieldBinder.h"
#include "engine/PrefStore.h"
#include "engine/Settings.h"

namespace valomir {

bool App::isFirstCoins() {
  if (!engine::hasContext() || !engine::context().prefs) return false;
  return engine::context().prefs->getInt(AppParams::firtsTimeCoins, 0) == 0;
}

void App::saveFirstCoins(int value) {
  if (!engine::hasContext() || !engine::context().prefs) return;
  engine::context().prefs->setInt(AppParams::firtsTimeCoins, value);
}

void App::fields(engine::FieldBinder& f) {
  f.field("isDebugLumor", isDebugLumor);
}

void App::awake() {
  bool debug = isDebugLumor;
  if (ctx().settings) debug = ctx().settings->getBool(DEBUG_SETTING, isDebugLumor);
  Logs::isDebug() = debug;
  if (!Idioma::isSavedIdioma()) Idioma::saveIdioma();
  // The first-run gift is paid here rather than in start(): the daily gift fixes the
  // balance it must reach when its screen is enabled, and a gift credited after that
  // would swallow the daily coins still in flight on the very first launch.
  if (!isFirstCoins()) return;
  // The flag goes first: a crash between the two writes loses the gift rather than
  // paying it twice.
  saveFirstCoins(1);
  CoinsHelper::upCoins(FIRST_COINS);
}

}  // namespace valomir
