// What every speech service shares, whichever engine speaks (espeak-ng on the desktop,
// the browser's speech synthesis in the browser build).
#include "engine/Speech.h"

namespace engine {

void Speech::initialize(const std::string& locale, const std::string& engineId) {
  locale_ = locale;
  engineId_ = engineId;
}

}  // namespace engine
