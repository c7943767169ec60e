// The answer panel of the two-product game: two buttons, "the first costs more" (1) and "the
// second costs more" (2), pressed by pointer or by the keys 1/Left/Up and 2/Right/Down.
#pragma once

#include <string>

#include "game/Grading.h"

namespace valomir {

class CanvasGame2;

class ProductPairPanel {
 public:
  explicit ProductPairPanel(CanvasGame2& game) : game_(game) {}

  // The mode whose rule grades the answers.
  static constexpr int gradingMode() { return Grading::kTwoProducts; }
  // The answer of button `userAnswer` on the prices of the first and the second place.
  static Grading::Answer answer(int userAnswer, float first);
  // The answer keys; true when the key was taken.
  bool onKey(const std::string& key);
  // Shows the two prices (the price texts of the first and the second place) after an answer.
  void showPrices(const std::string& first, const std::string& second);
  // Hides them again, when the next product takes the second place.
  void hidePrices();

 private:
  CanvasGame2& game_;
};

}  // namespace valomir
