/*
 * Chooses the identifier that a store link carries: the numeric id replaces the package only on an
 * Apple platform, for the running app's own package, and when the setting is usable.
 */
#include "shell/IphoneId.h"

#include <algorithm>

#include "core/Logs.h"
#include "engine/AppInfo.h"
#include "engine/Context.h"
#include "engine/Settings.h"
#include "shell/Platform.h"

namespace valomir {

std::string IphoneId::gameIdStatic() {
  if (!engine::hasContext() || engine::context().settings == nullptr) return {};
  std::string id = engine::context().settings->getString(GAME_ID_SETTING);
  // The id ends up inside store links, so anything but digits is a broken build setting.
  const bool digits =
      std::all_of(id.begin(), id.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
  // An empty id passes the digit check, because all_of holds for no characters, so an unset id
  // comes back empty without a warning.
  if (!digits) {
    Logs::warn("gameIdStatic is not a number; Apple store links fall back to the package");
    return {};
  }
  return id;
}

std::string IphoneId::getIphoneId(const std::string& pakage) {
  if (!Platform::isIPhone()) return pakage;
  if (!engine::hasContext() || engine::context().app == nullptr) return pakage;
  if (pakage != engine::context().app->identifier) return pakage;
  std::string id = gameIdStatic();
  return id.empty() ? pakage : id;
}

}  // namespace valomir
