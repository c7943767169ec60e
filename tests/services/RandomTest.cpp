// Seeded draws: ranges, empty ranges and repeatability.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "engine/Random.h"

TEST(Random, IntRangeStaysInsideAndReachesBothEnds) {
  engine::Random random(42);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = random.range(3, 8);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 8);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6, 7}));
}

TEST(Random, EmptyRangesGiveTheMinimum) {
  engine::Random random(1);
  EXPECT_EQ(random.range(5, 5), 5);
  EXPECT_EQ(random.range(5, 2), 5);
  EXPECT_EQ(random.range(2.5f, 2.5f), 2.5f);
  EXPECT_EQ(random.range(2.5f, 1.0f), 2.5f);
}

TEST(Random, FloatAndUnitDraws) {
  engine::Random random(7);
  float lo = 10, hi = 0;
  for (int i = 0; i < 5000; ++i) {
    const float f = random.range(0.5f, 1.5f);
    ASSERT_GE(f, 0.5f);
    ASSERT_LE(f, 1.5f);
    lo = std::min(lo, f);
    hi = std::max(hi, f);
    const double u = random.value();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
  }
  EXPECT_LT(lo, 0.51f);
  EXPECT_GT(hi, 1.49f);
}

TEST(Random, SameSeedSameSequence) {
  engine::Random a(99), b(99), c(100);
  bool differs = false;
  for (int i = 0; i < 50; ++i) {
    const int x = a.range(0, 1000);
    EXPECT_EQ(x, b.range(0, 1000));
    differs |= x != c.range(0, 1000);
  }
  EXPECT_TRUE(differs);
  a.seed(5);
  b.seed(5);
  EXPECT_EQ(a.value(), b.value());
}

// The draws of a fixed seed, worked out by hand from the generator's standard output and
// the multiply-and-reject rule. A different standard library must give these same values;
// a change of the draw algorithm shows here (and means every replay changes).
TEST(Random, FixedSeedGivesThePinnedSequence) {
  engine::Random random(2026);
  const std::vector<int> digits = {3, 6, 4, 7, 2, 6, 2, 9, 7, 0, 4, 3};
  for (std::size_t i = 0; i < digits.size(); ++i)
    EXPECT_EQ(random.range(0, 10), digits[i]) << "draw " << i;
  const std::vector<int> wide = {-411, -342, -971, 388, 316, 638};
  for (std::size_t i = 0; i < wide.size(); ++i)
    EXPECT_EQ(random.range(-1000, 1001), wide[i]) << "wide draw " << i;
  const std::vector<int> whole = {-575139781, -66347452, 345397199};
  for (std::size_t i = 0; i < whole.size(); ++i)
    EXPECT_EQ(random.range(INT32_MIN, INT32_MAX), whole[i]) << "whole-range draw " << i;
  EXPECT_DOUBLE_EQ(random.value(), 0.23182229539986732);
  EXPECT_DOUBLE_EQ(random.value(), 0.3710522733644893);
  EXPECT_DOUBLE_EQ(random.value(), 0.521340966998277);
}

TEST(Random, HugeBoundsRejectAndStayUnbiased) {
  // Bound just above 2^63: almost half of the raw values are drawn again.
  std::mt19937_64 gen(7);
  const std::uint64_t bound = (std::uint64_t{1} << 63) + 1;
  const std::vector<std::uint64_t> expected = {8755758169312616625ull, 8226447053392166523ull,
                                               1303000185656569710ull, 8307587821880615459ull};
  for (std::uint64_t want : expected) EXPECT_EQ(engine::Random::below(gen, bound), want);
  EXPECT_EQ(engine::Random::below(gen, 0), 0u);
  EXPECT_EQ(engine::Random::below(gen, 1), 0u);
  // The generator itself is the standard's: its first output for seed 7 is fixed.
  std::mt19937_64 raw(7);
  EXPECT_EQ(raw(), 13915952638675311015ull);
}
