#include "shell/Util.h"

#include "engine/Context.h"
#include "engine/Screen.h"

namespace valomir {

void Util::screenOn() {
  if (engine::Screen* screen = engine::context().screen) screen->setKeepAwake(true);
}

void Util::screenOff() {
  if (engine::Screen* screen = engine::context().screen) screen->setKeepAwake(false);
}

}  // namespace valomir
