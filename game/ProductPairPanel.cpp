#include "game/ProductPairPanel.h"

#include "game/CanvasGame2.h"

namespace valomir {

Grading::Answer ProductPairPanel::answer(int userAnswer, float first) {
  return {first, userAnswer == 1};
}

bool ProductPairPanel::onKey(const std::string& key) {
  if (key == "1" || key == "Left" || key == "Up") {
    game_.buttonClickValidate(1);
    return true;
  }
  if (key == "2" || key == "Right" || key == "Down") {
    game_.buttonClickValidate(2);
    return true;
  }
  return false;
}

}  // namespace valomir
