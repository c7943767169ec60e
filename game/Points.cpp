#include "game/Points.h"

#include <string>

#include "core/Logs.h"
#include "game/Grading.h"
#include "game/Timer.h"

namespace valomir {

int Points::get(const Timer& t, int maxPoints) {
  int full = t.timeSeconds;
  if (full < 1) {
    // A clock without time would divide by zero; one second is the shortest clock there is.
    Logs::warn("Points: timeSeconds " + std::to_string(full) + " is below 1; using 1");
    full = 1;
  }
  return Grading::timePoints(t.getSecondsPlayed(), full, maxPoints);
}

}  // namespace valomir
