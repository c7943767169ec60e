// Class-wide settings of the app. The wallet uses the key of the first-run flag.
#pragma once

namespace valomir {

class AppParams {
 public:
  // Preference key of the first-run gift flag (0: not credited yet, 1: credited).
  static constexpr const char* firtsTimeCoins = "firts_time_coins_1";
};

}  // namespace valomir
