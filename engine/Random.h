// Seeded random numbers: every draw of the game goes through one of these, so a seed
// (--seed) makes a whole game repeatable.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
  // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int range(int minInclusive, int maxExclusive);
  // Uniform float in [minInclusive, maxInclusive].
  float range(float minInclusive, float maxInclusive);
  // Uniform double in [0, 1).
  double value();
  // Uniform integer in [0, bound) from raw 64-bit output, unbiased (multiply and reject);
  // 0 when bound is 0. Library independent, unlike std::uniform_int_distribution.
  static std::uint64_t below(std::mt19937_64& gen, std::uint64_t bound);
  std::uint64_t below(std::uint64_t bound) { return below(gen_, bound); }
  // Reseeds the generator.
  void seed(std::uint64_t s) { gen_.seed(s); }
  // The underlying generator, for std algorithms.
  std::mt19937_64& generator() { return gen_; }

 private:
  std::mt19937_64 gen_;
};

}  // namespace engine
