// Seeded draws. Every draw is built from the raw 64-bit output of the generator (whose
// sequence the standard fixes) rather than from std distributions (whose algorithms each
// library chooses), so a seed replays the same game on any standard library.
#include "engine/Random.h"

#include <algorithm>
#include <cstdint>

namespace engine {

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                               static_cast<std::int64_t>(minInclusive));
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                          static_cast<std::int64_t>(below(gen_, span)));
}

std::uint64_t Random::below(std::mt19937_64& gen, std::uint64_t bound) {
  if (bound == 0) return 0;
  // Lemire's method: the high half of x * bound is uniform in [0, bound) once the low
  // halves that would favour some results (fewer than bound of them) are drawn again.
  unsigned __int128 m = static_cast<unsigned __int128>(gen()) * bound;
  auto low = static_cast<std::uint64_t>(m);
  if (low < bound) {
    const std::uint64_t threshold = (0 - bound) % bound;
    while (low < threshold) {
      m = static_cast<unsigned __int128>(gen()) * bound;
      low = static_cast<std::uint64_t>(m);
    }
  }
  return static_cast<std::uint64_t>(m >> 64);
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
