// How long the live catalogue waits before its next request after the service refused one
// or could not be reached: exponential back-off with jitter (0.5 s, doubling, at most 60 s),
// and never sooner than the service's own Retry-After. One per run, shared by every draw,
// so a draw that fails and the next one started at once keep the same pace. A success ends
// the streak.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stop_token>

namespace valomir {

class LiveBackoff {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr double kFirstDelaySeconds = 0.5;  // after the first failure of a streak
  static constexpr double kMaxDelaySeconds = 60;     // the doubling stops here
  static constexpr double kJitter = 0.25;            // each wait is up to 25 % longer
  // A Retry-After is honoured up to this; a longer one from a confused service is cut.
  static constexpr double kMaxRetryAfterSeconds = 15 * 60;

  // The wait after the `streak`-th failure in a row (from 1), for `jitter01` in [0, 1)
  // and the service's Retry-After in seconds (none or negative: not given).
  static double delaySeconds(int streak, double jitter01, std::optional<double> retryAfter);

  // A request failed: the next one waits delaySeconds(streak, ...) from now.
  void failed(double jitter01, std::optional<double> retryAfter);
  // A request was answered: the next one may go at once.
  void succeeded();
  // Failures in a row so far.
  int streak() const;
  // How long from `now` until the next request may go (zero when it may go now).
  Clock::duration remaining(Clock::time_point now = Clock::now()) const;
  // Sleeps until the next request may go; false at once when `stop` is requested.
  bool waitTurn(const std::stop_token& stop);
  // Forgets the streak (tests, and a new run).
  void reset();

 private:
  mutable std::mutex mutex_;
  std::condition_variable_any changed_;
  int streak_ = 0;
  Clock::time_point notBefore_{};
};

}  // namespace valomir
