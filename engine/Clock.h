// Time sources: the game clock (virtual game time that the loop advances), and the wall
// clock (local and UTC date and time), either the system's or a virtual one started at
// a chosen moment (--now) that moves with game time.
#pragma once

#include <cstdint>

namespace engine {

// Game time in seconds since the engine started; only the loop advances it.
class GameClock {
 public:
  // Seconds of game time since start.
  double time() const { return time_; }
  // Length of the current frame in seconds.
  float deltaTime() const { return delta_; }
  // Moves time on by one frame of `seconds`.
  void advance(double seconds) {
    time_ += seconds;
    delta_ = static_cast<float>(seconds);
  }
  // Number of frames advanced so far.
  std::uint64_t frameCount() const { return frames_; }
  void countFrame() { ++frames_; }

 private:
  double time_ = 0;
  float delta_ = 0;
  std::uint64_t frames_ = 0;
};

// A broken-down local date and time.
struct LocalDateTime {
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

class WallClock {
 public:
  virtual ~WallClock() = default;
  // Microseconds since 1970-01-01 00:00 UTC.
  virtual std::int64_t utcMicros() const = 0;
  // The local date and time now (the TZ rules of the process).
  LocalDateTime local() const;
  // Seconds since 1970-01-01 00:00 UTC, with fractions.
  double utcSeconds() const { return static_cast<double>(utcMicros()) / 1e6; }
  // 100-nanosecond ticks since 0001-01-01 00:00 of today's local midnight.
  std::int64_t localMidnightTicks() const;
};

// The system's clock.
class SystemWallClock : public WallClock {
 public:
  std::int64_t utcMicros() const override;
};

// A clock that starts at a chosen UTC moment and moves on with game time.
class VirtualWallClock : public WallClock {
 public:
  VirtualWallClock(std::int64_t startUtcMicros, const GameClock& game)
      : start_(startUtcMicros), game_(game) {}
  std::int64_t utcMicros() const override;
  // Jumps the clock (tests: the next day, a clock moved back).
  void setStart(std::int64_t startUtcMicros) { start_ = startUtcMicros; }

 private:
  std::int64_t start_;
  const GameClock& game_;
};

// Ticks (100 ns since 0001-01-01) of midnight of a civil date.
std::int64_t ticksOfDate(int year, int month, int day);
// Parses "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM[:SS]" as local time into UTC microseconds.
bool parseLocalDateTime(const char* text, std::int64_t& utcMicros);

}  // namespace engine
