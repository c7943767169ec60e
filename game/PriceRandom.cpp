#include "game/PriceRandom.h"

#include <cmath>
#include <cstdio>

#include "core/Logs.h"
#include "engine/Random.h"

namespace valomir {

float PriceRandom::roundHalfEven(float x) {
  if (!std::isfinite(x)) return x;
  const float down = std::floor(x);
  const float diff = x - down;  // exact: both lie within one binade step of each other
  if (diff < 0.5f) return down;
  if (diff > 0.5f) return down + 1.0f;
  return std::fmod(down, 2.0f) == 0.0f ? down : down + 1.0f;
}

std::string PriceRandom::formatFixed(float value, int decimals) {
  if (decimals < 0) decimals = 0;
  if (!std::isfinite(value))
    return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
  // A float has at most 149 binary fraction digits, so 150 decimal digits spell its exact
  // value; rounding is then done on the digits, half away from zero.
  char buf[256];
  std::snprintf(buf, sizeof buf, "%.150f", std::fabs(static_cast<double>(value)));
  std::string digits(buf);
  const std::size_t point = digits.find('.');
  std::string whole = digits.substr(0, point);
  std::string frac = digits.substr(point + 1);
  const bool up = static_cast<std::size_t>(decimals) < frac.size() && frac[decimals] >= '5';
  std::string kept = whole + frac.substr(0, decimals);
  if (up) {
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0 && kept[i] == '9') kept[i--] = '0';
    if (i >= 0)
      ++kept[i];
    else
      kept.insert(kept.begin(), '1');
  }
  const std::size_t wholeLen = kept.size() - decimals;
  std::string out = kept.substr(0, wholeLen);
  if (decimals > 0) out += "." + kept.substr(wholeLen);
  const bool zero = out.find_first_not_of("0.") == std::string::npos;
  if (value < 0 && !zero) out.insert(out.begin(), '-');
  return out;
}

std::string PriceRandom::createPriceRandom(float preu, engine::Random& random) {
  if (!std::isfinite(preu) || preu < 0) {
    // Every other input ends: k = 3 and k = 4 always give at least 0.05.
    Logs::warn("createPriceRandom: price " + std::to_string(preu) + " taken as 0");
    preu = 0;
  }
  const float cent = 0.01f;
  float r = 0;
  do {
    r = random.range(preu / 3.0f, preu * 3.0f);
    switch (random.range(0, 5)) {
      case 0:
        break;
      case 1:
        r = roundHalfEven(r) - cent;
        break;
      case 2:
        r = roundHalfEven(r * 10.0f) / 10.0f;
        break;
      case 3:
        r = roundHalfEven(r * 10.0f) / 10.0f + 0.05f;
        break;
      default:
        r = roundHalfEven(r * 10.0f) / 10.0f + 0.09f;
        break;
    }
  } while (r < cent);
  return formatF2(r);
}

}  // namespace valomir
