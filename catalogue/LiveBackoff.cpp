/*
 * Paces requests by keeping a failure streak and the earliest time the next request may go.
 * Failures push that time forward, a success clears it, and both wake the threads sleeping in
 * waitTurn(). One mutex guards both values.
 */
#include "catalogue/LiveBackoff.h"

#include <algorithm>
#include <cmath>

namespace valomir {

double LiveBackoff::delaySeconds(int streak, double jitter01, std::optional<double> retryAfter) {
  if (streak < 1) return 0;
  const double jitter = std::clamp(jitter01, 0.0, 1.0) * kJitter;
  // 0.5 s doubling; past 2^10 the cap has long been reached, so the power stays small.
  const double nominal = kFirstDelaySeconds * std::ldexp(1.0, std::min(streak, 16) - 1);
  // A streak of 3 with jitter01 0.5 gives 2 s * 1.125 = 2.25 s; a streak of 8 gives 64 s, cut to
  // 60.
  double delay = std::min(kMaxDelaySeconds, nominal * (1.0 + jitter));
  // Retry-After can only lengthen the wait: 120 s overrides the 60 s cap, while 3600 s is cut to
  // 900.
  if (retryAfter && *retryAfter > 0)
    delay = std::max(delay, std::min(*retryAfter, kMaxRetryAfterSeconds));
  return delay;
}

void LiveBackoff::failed(double jitter01, std::optional<double> retryAfter) {
  {
    std::lock_guard lock(mutex_);
    streak_ = std::min(streak_ + 1, 1000);
    const double delay = delaySeconds(streak_, jitter01, retryAfter);
    notBefore_ = Clock::now() +
                 std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delay));
  }
  changed_.notify_all();
}

void LiveBackoff::succeeded() {
  {
    std::lock_guard lock(mutex_);
    streak_ = 0;
    notBefore_ = {};
  }
  changed_.notify_all();
}

int LiveBackoff::streak() const {
  std::lock_guard lock(mutex_);
  return streak_;
}

LiveBackoff::Clock::duration LiveBackoff::remaining(Clock::time_point now) const {
  std::lock_guard lock(mutex_);
  return notBefore_ > now ? notBefore_ - now : Clock::duration::zero();
}

bool LiveBackoff::waitTurn(const std::stop_token& stop) {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (stop.stop_requested()) return false;
    // Copied because the wait releases the mutex and notBefore_ may move meanwhile; the loop then
    // judges the new time.
    const Clock::time_point until = notBefore_;
    if (Clock::now() >= until) return true;
    // Woken early by a stop request or by a change of the turn (reset, success).
    changed_.wait_until(lock, stop, until, [&] { return notBefore_ != until; });
  }
}

void LiveBackoff::reset() {
  succeeded();
}

}  // namespace valomir
