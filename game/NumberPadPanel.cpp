/*
 * Turns typed keys into calls of the game's button handlers, and leaves them untaken while the pad
 * is hidden.
 */
#include "game/NumberPadPanel.h"

#include "core/GamePref.h"
#include "game/CanvasGame.h"
#include "game/Widgets.h"

namespace valomir {

int NumberPadPanel::gradingMode() const {
  return GamePref::TEMA_JOC_1_NUMBERS;
}

void NumberPadPanel::open() {
  widgets::show(game_.canvasNumbers, true);
}

bool NumberPadPanel::onKey(const std::string& k) {
  const bool padShown = widgets::shown(game_.canvasNumbers);
  if (k.size() == 1 && ((k[0] >= '0' && k[0] <= '9') || k[0] == '.')) {
    if (!padShown) return false;
    game_.buttonClick(k);
    return true;
  }
  if (k == "Backspace") {
    if (!padShown) return false;
    game_.buttonClickDeleteOne();
    return true;
  }
  // Once the question is answered, Return is not taken here, so the key cannot submit a second
  // time.
  if (k == "Return" && !game_.isValidate && padShown) {
    game_.buttonClickValidate();
    return true;
  }
  return false;
}

}  // namespace valomir
