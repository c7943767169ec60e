// Seeded draws. The float and double draws are built from raw generator bits rather than
// std distributions so a seed replays the same game on any standard library.
#include "engine/Random.h"

#include <algorithm>

namespace engine {

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
  return dist(gen_);
}

float Random::range(float minInclusive, float maxInclusive) {
  if (!(maxInclusive > minInclusive)) return minInclusive;
  // 53 random bits over [0, 1], both ends reachable.
  const double u = static_cast<double>(gen_() >> 11) / 9007199254740991.0;
  const double v = minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * u;
  return std::clamp(static_cast<float>(v), minInclusive, maxInclusive);
}

double Random::value() {
  return static_cast<double>(gen_() >> 11) * 0x1.0p-53;
}

}  // namespace engine
