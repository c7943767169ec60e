// Date ticks, local time of a virtual clock and parsing of --now values.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/Clock.h"

namespace {

// Runs a test in a fixed time zone and restores the previous one.
class FixedZone {
 public:
  explicit FixedZone(const char* tz) {
    // had_ tells a TZ that was set but empty from one that was absent, since old_ is empty in both
    // cases.
    if (const char* old = std::getenv("TZ")) old_ = old, had_ = true;
    setenv("TZ", tz, 1);
    // The C library caches the zone, so tzset makes it read the changed variable.
    tzset();
  }
  ~FixedZone() {
    if (had_)
      setenv("TZ", old_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::string old_;
  bool had_ = false;
};

}  // namespace

TEST(Clock, TicksOfDate) {
  struct Case {
    int y, m, d;
    std::int64_t ticks;
  };
  // One day is 864000000000 ticks, or 10,000,000 a second, counted from 1 January of year 1, which
  // is tick 0.
  const Case cases[] = {
      {1, 1, 1, 0},
      {1, 1, 2, 864000000000LL},
      {1970, 1, 1, 621355968000000000LL},
      {2000, 3, 1, 630874656000000000LL},
      {2026, 12, 23, 639335808000000000LL},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::ticksOfDate(c.y, c.m, c.d), c.ticks) << c.y << "-" << c.m << "-" << c.d;
  }
  // Consecutive days across a leap day differ by exactly one day.
  EXPECT_EQ(engine::ticksOfDate(2024, 3, 1) - engine::ticksOfDate(2024, 2, 29), 864000000000LL);
  EXPECT_EQ(engine::ticksOfDate(2024, 2, 29) - engine::ticksOfDate(2024, 2, 28), 864000000000LL);
}

TEST(Clock, VirtualClockMovesWithGameTimeAndGivesLocalMidnight) {
  FixedZone zone("UTC-2");  // POSIX sign: two hours east of UTC
  std::int64_t start = 0;
  ASSERT_TRUE(engine::parseLocalDateTime("2026-12-23T23:30", start));
  // 23:30 at UTC+2 is 21:30 UTC.
  EXPECT_EQ(start, 1798061400LL * 1'000'000LL);
  engine::GameClock game;
  // The clock takes its start in microseconds since 1970 and adds the time game has advanced, so
  // it stands still until advance is called.
  engine::VirtualWallClock clock(start, game);
  auto now = clock.local();
  EXPECT_EQ(now.year, 2026);
  EXPECT_EQ(now.day, 23);
  EXPECT_EQ(now.hour, 23);
  EXPECT_EQ(now.minute, 30);
  EXPECT_EQ(clock.localMidnightTicks(), engine::ticksOfDate(2026, 12, 23));
  // 31 minutes after 23:30 is 00:01 on the 24th in local time but only 22:01 UTC on the 23rd. A
  // midnight computed from UTC would therefore still give the 23rd and fail below.
  game.advance(31 * 60);  // past local midnight
  now = clock.local();
  EXPECT_EQ(now.day, 24);
  EXPECT_EQ(now.hour, 0);
  EXPECT_EQ(now.minute, 1);
  EXPECT_EQ(clock.localMidnightTicks(), engine::ticksOfDate(2026, 12, 24));
  EXPECT_DOUBLE_EQ(clock.utcSeconds(), 1798061400.0 + 31 * 60);
}

TEST(Clock, ParseLocalDateTime) {
  // With a zero offset, the local times in the table equal plain seconds since 1970.
  FixedZone zone("UTC0");
  struct Case {
    const char* text;
    bool ok;
    std::int64_t seconds;
  };
  // The refused rows pin a strict format: fixed digit counts, "T" as the separator and nothing
  // after the value. Impossible dates fail instead of rolling over, so 2026-02-30 does not become
  // 2 March.
  const Case cases[] = {
      {"1970-01-01", true, 0},
      {"2026-12-23", true, 1797984000},
      {"2026-12-23T10:15", true, 1797984000 + 10 * 3600 + 15 * 60},
      {"2026-12-23T10:15:30", true, 1797984000 + 10 * 3600 + 15 * 60 + 30},
      {"2024-02-29", true, 1709164800},
      {"2026-02-30", false, 0},
      {"2026-13-01", false, 0},
      {"2026-1-5", false, 0},
      {" 026-01-05", false, 0},
      {"2026-01-05x", false, 0},
      {"2026-01-05 10:15", false, 0},
      {"2026-01-05T24:00", false, 0},
      {"", false, 0},
  };
  for (const auto& c : cases) {
    std::int64_t micros = -1;
    EXPECT_EQ(engine::parseLocalDateTime(c.text, micros), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(micros, c.seconds * 1'000'000LL) << c.text;
    }
  }
  // A refused text must leave the output alone, so callers can keep a default in it.
  std::int64_t untouched = 7;
  EXPECT_FALSE(engine::parseLocalDateTime(nullptr, untouched));
  EXPECT_EQ(untouched, 7);
}

TEST(Clock, SystemClockIsNearTimeNow) {
  engine::SystemWallClock clock;
  const double now = static_cast<double>(std::time(nullptr));
  // std::time drops the fraction of a second, so the two readings can differ by almost one second
  // even when taken together.
  EXPECT_NEAR(clock.utcSeconds(), now, 2.0);
}
