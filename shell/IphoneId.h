// Turns the game's package identifier into its numeric App Store id on Apple platforms,
// where store links are built from that id instead of the package name.
#pragma once

#include <string>

namespace valomir {

class IphoneId {
 public:
  // Setting that holds this game's App Store id (ten decimal digits; empty when unset).
  static constexpr const char* GAME_ID_SETTING = "gameIdStatic";

  // This game's App Store id from the build's settings; empty (with a log line) when the
  // setting is not made of decimal digits only.
  static std::string gameIdStatic();
  // On Apple platforms and for this game's own identifier, the App Store id; otherwise
  // `pakage` unchanged.
  static std::string getIphoneId(const std::string& pakage);
};

}  // namespace valomir
