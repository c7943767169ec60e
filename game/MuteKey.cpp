/*
 * Keeps no mute state itself; opening a screen and pressing M both go through StartScreenExtras.
 */
#include "game/MuteKey.h"

#include "game/StartScreenExtras.h"

namespace valomir {

void MuteKey::start() {
  StartScreenExtras::applyMute();
}

bool MuteKey::onKey(const engine::KeyEvent& key) {
  if (key.key != "M") return false;
  StartScreenExtras::toggleMute();
  return true;
}

}  // namespace valomir
