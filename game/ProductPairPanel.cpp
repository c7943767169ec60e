/*
 * Turns keys into button numbers, button numbers into answers that can be graded, and shows or
 * hides the two price labels.
 */
#include "game/ProductPairPanel.h"

#include "engine/GameObject.h"
#include "engine/Text.h"
#include "game/CanvasGame2.h"
#include "game/Widgets.h"

namespace valomir {

Grading::Answer ProductPairPanel::answer(int userAnswer, float first) {
  // With 12 in the first place against 15, button 1 is graded as 12 >= 15, wrong, and button 2 as
  // 15 >= 12, right.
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

namespace {

// A price label sits on a band of its own, which shows and hides with it.
void showPrice(engine::Text* label, const std::string* price) {
  if (!label) return;
  if (price) label->setText(*price);
  engine::GameObject* band = label->gameObject().parent();
  // A null price hides the band and leaves the old text in place; a label without a parent is
  // switched itself.
  widgets::show(band ? band : &label->gameObject(), price != nullptr);
}

}  // namespace

void ProductPairPanel::showPrices(const std::string& first, const std::string& second) {
  showPrice(game_.textPriceFirst.get(), &first);
  showPrice(game_.textPriceSecond.get(), &second);
}

void ProductPairPanel::hidePrices() {
  showPrice(game_.textPriceFirst.get(), nullptr);
  showPrice(game_.textPriceSecond.get(), nullptr);
}

}  // namespace valomir
