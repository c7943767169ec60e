// Seeded draws: ranges, empty ranges and repeatability.
#include <gtest/gtest.h>

#include <set>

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
