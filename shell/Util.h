// The game's toolbox for reaching the world outside it. For now: keeping the display lit
// while a game is played.
#pragma once

namespace valomir {

class Util {
 public:
  // The display never sleeps for inactivity while the game runs.
  static void screenOn();
  // The display may sleep again after the system's short time-out.
  static void screenOff();
};

}  // namespace valomir
