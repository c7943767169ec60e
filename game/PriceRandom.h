// Believable made-up prices: a price between a third of the real one and three times it,
// with one of the endings shops use (any cents, .99, whole tenths, tenths + 5, tenths + 9).
// The reveal flickers them and the choice modes offer them. Also the number formatting
// every price text of the game shares.
#pragma once

#include <string>

namespace engine {
class Random;
}

namespace valomir {

class PriceRandom {
 public:
  // One made-up price for the real price `preu`, as a text with two decimals. All
  // arithmetic in 32-bit floats. A negative or non-finite price is taken as 0.
  static std::string createPriceRandom(float preu, engine::Random& random);
  // The whole number nearest to x, a value exactly halfway going to the even one.
  static float roundHalfEven(float x);
  // Fixed-point text with `decimals` decimals and no grouping, rounded half away from zero
  // on the exact value of `value` (the "F2" / "F0" forms).
  static std::string formatFixed(float value, int decimals);
  // formatFixed(value, 2).
  static std::string formatF2(float value) { return formatFixed(value, 2); }
};

}  // namespace valomir
