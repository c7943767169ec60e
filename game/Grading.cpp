#include "game/Grading.h"

#include "core/GamePref.h"
#include "game/PriceRandom.h"

namespace valomir {

namespace {

using Result = Grading::Result;
using Phrase = Grading::Phrase;

// A typed price: the share of the real price it reaches decides the phrase; below the real
// price it earns that share of the time points even when it is graded wrong.
Result typedPrice(float a, float p, int timePoints) {
  if (a == p) return {true, timePoints, "100%", Phrase::Exact};
  if (a > p) return {false, 0, "", Phrase::Pasado};
  const float q = a / p * 100.0f;
  const int points = static_cast<int>(a / p * static_cast<float>(timePoints));
  const std::string closeness = PriceRandom::formatFixed(q, 0) + "%";
  if (q >= 85.0f) return {true, points, closeness, Phrase::MuyBien};
  if (q >= 70.0f) return {true, points, closeness, Phrase::Bien};
  if (q >= 50.0f) return {true, points, closeness, Phrase::Regular};
  return {false, points, closeness, Phrase::Poco};
}

// A choice: right or wrong, and a right one earns the time points scaled by the shown price
// against the real one (a price of 0 has no ratio to give, so it earns the time points).
Result choice(bool right, float a, float p, int timePoints) {
  if (!right) return {false, 0, "", Phrase::Incorrecto};
  const int points = p > 0 ? static_cast<int>(a / p * static_cast<float>(timePoints)) : timePoints;
  return {true, points, "", Phrase::Correcto};
}

}  // namespace

int Grading::timePoints(int seconds, int clockSeconds, int maxPoints) {
  const int full = clockSeconds < 1 ? 1 : clockSeconds;
  const int step = maxPoints / full;
  const int p = maxPoints - seconds * step;
  const double floor = maxPoints * 0.05;
  return p >= floor ? p : static_cast<int>(floor);
}

Grading::Result Grading::grade(int mode, float price, const Answer& answer, int seconds,
                               int clockSeconds) {
  const float a = answer.price;
  const float p = price;
  const int t = timePoints(seconds, clockSeconds);
  switch (mode) {
    case GamePref::TEMA_JOC_2_4ANWSERS:
      return choice(a == p, a, p, t);
    case GamePref::TEMA_JOC_3_TRUE_FALSE:
      return choice(answer.trueButton ? a == p : a != p, a, p, t);
    case GamePref::TEMA_JOC_4_MORE_OR_LESS:
      // Equal prices make both buttons right.
      return choice(answer.trueButton ? p >= a : p <= a, a, p, t);
    case kTwoProducts: {
      // A right answer earns the time points whatever the prices.
      const bool right = answer.trueButton ? a >= p : p >= a;
      return right ? Result{true, t, "", Phrase::Correcto}
                   : Result{false, 0, "", Phrase::Incorrecto};
    }
    default:
      return typedPrice(a, p, t);
  }
}

}  // namespace valomir
