// Time points of an answer: the faster the answer, the more points, down to a floor of
// 5 % of the maximum.
#pragma once

namespace valomir {

class Timer;

class Points {
 public:
  // maxPoints minus (maxPoints / full time) per whole second the clock ran, never below
  // maxPoints x 0.05 (truncated).
  static int get(const Timer& t, int maxPoints);
};

}  // namespace valomir
