// The spring step shared by the menu glide and the slide-in, against values worked by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "shell/SmoothDamp.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using valomir::SmoothDamp;

TEST(SmoothDamp, MenuStepsAreCappedAtFiftyUnits) {
  // S 0.1, M 500, D 1: w = 20, k = 1 / (1 + 20 + 192 + 1880) = 1 / 2093; the change of 780 is
  // capped to M * S = 50.
  Vec2 v;
  Vec2 p = SmoothDamp::step({0, 55}, {0, -725}, v, 0.1f, 500, 1);
  // T' = 5, t = 1000, P = 5 + 1050 / 2093, V = -20000 / 2093.
  EXPECT_NEAR(p.y, 5.501672f, 1e-4);
  EXPECT_NEAR(v.y, -9.555662f, 1e-4);
  EXPECT_FLOAT_EQ(p.x, 0);
  // Second step: G 50 again, t = 1000 - 9.555662, P = -44.498328 + 1040.444338 / 2093.
  p = SmoothDamp::step(p, {0, -725}, v, 0.1f, 500, 1);
  EXPECT_NEAR(p.y, -44.001221f, 1e-3);
  EXPECT_NEAR(v.y, -9.468917f, 1e-4);
}

TEST(SmoothDamp, UncappedStepStartsSlowly) {
  // S 1, D 0.1: w = 2, x = 0.2, k = 1 / 1.22108; G = -10, t = -2, V = 4k, P = 10 - 12k.
  Vec3 v;
  Vec3 p = SmoothDamp::step({0, 0, 0}, {10, 0, 0}, v, 1, SmoothDamp::INFINITE_SPEED, 0.1f);
  EXPECT_NEAR(p.x, 0.172634f, 1e-4);
  EXPECT_NEAR(v.x, 3.275789f, 1e-4);
  EXPECT_FLOAT_EQ(p.y, 0);
}

TEST(SmoothDamp, AStepThatWouldPassTheTargetStopsOnIt) {
  // From 9.9 with a speed of 100 the spring would land near 18: it stops at 10, at rest.
  Vec3 v{100, 0, 0};
  Vec3 p = SmoothDamp::step({9.9f, 0, 0}, {10, 0, 0}, v, 1, SmoothDamp::INFINITE_SPEED, 0.1f);
  EXPECT_EQ(p, (Vec3{10, 0, 0}));
  EXPECT_EQ(v, (Vec3{}));
}

TEST(SmoothDamp, TheCapActsOnTheLengthNotOnEachAxis) {
  // A change of (300, 400) is 500 long; capped to 50 it keeps its direction, (30, 40).
  Vec2 v;
  SmoothDamp::step({300, 400}, {0, 0}, v, 0.1f, 500, 1);
  EXPECT_NEAR(v.x / v.y, 0.75f, 1e-5);
}

TEST(SmoothDamp, AZeroSmoothingTimeIsTreatedAsTheSmallestOne) {
  Vec3 v;
  Vec3 p = SmoothDamp::step({0, 0, 0}, {1, 0, 0}, v, 0, SmoothDamp::INFINITE_SPEED, 0.02f);
  EXPECT_TRUE(std::isfinite(p.x));
  EXPECT_LE(p.x, 1.0f);
  EXPECT_GT(p.x, 0.99f);
}

TEST(SmoothDamp, SettleSnapsOnlyWithinAHundredthOfAUnit) {
  Vec3 v{0.5f, 0, 0};
  Vec3 p{99.995f, 0, 0};
  EXPECT_TRUE(SmoothDamp::settle(p, {100, 0, 0}, v));
  EXPECT_EQ(p, (Vec3{100, 0, 0}));
  EXPECT_EQ(v, (Vec3{}));
  Vec3 far{99.98f, 0, 0}, v2{0.5f, 0, 0};
  EXPECT_FALSE(SmoothDamp::settle(far, {100, 0, 0}, v2));
  EXPECT_EQ(far.x, 99.98f);
  EXPECT_EQ(v2.x, 0.5f);
}

}  // namespace
