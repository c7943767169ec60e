#include "game/Points.h"

#include <string>

#include "core/Logs.h"
#include "game/Timer.h"

namespace valomir {

int Points::get(const Timer& t, int maxPoints) {
  int full = t.timeSeconds;
  if (full < 1) {
    // A clock without time would divide by zero; one second is the shortest clock there is.
    Logs::warn("Points: timeSeconds " + std::to_string(full) + " is below 1; using 1");
    full = 1;
  }
  const int step = maxPoints / full;
  const int p = maxPoints - t.getSecondsPlayed() * step;
  const double floor = maxPoints * 0.05;
  return p >= floor ? p : static_cast<int>(floor);
}

}  // namespace valomir
