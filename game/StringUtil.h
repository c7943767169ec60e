// List helpers of the choice modes: the shuffle that orders the four prices of a question.
// Its draws come from one generator of its own, seeded once (from the engine's seeded
// random source, at the first shuffle), so the order of the buttons follows --seed too.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace valomir {

class StringUtil {
 public:
  // Shuffles `list` in place: for n from its length down to 2, swaps entry n - 1 with an
  // entry drawn uniformly from 0 to n - 1.
  static void Shuffle(std::vector<std::string>& list);
  // Forgets the generator, so that the next shuffle seeds it again (tests).
  static void reset();

 private:
  // The class-wide generator (kept in the session), seeded at the first use.
  static std::mt19937_64& generator();
};

}  // namespace valomir
