// The games-service identifiers of the maker's game. They are settings of the build (the
// setting's name is the constant's name); without a setting the local ids stand in.
#pragma once

#include <string>
#include <vector>

namespace valomir {

class GPSID {
 public:
  // Leaderboard of game mode 1 (type the price).
  static std::string leaderboard_escribir_valomir();
  // Leaderboard of game mode 2 (choose among four prices).
  static std::string leaderboard_escoger_valomir();
  // Leaderboard of game mode 3 (right or wrong price).
  static std::string leaderboard_correcto_o_incorrecto();
  // Leaderboard of game mode 4 (higher or lower).
  static std::string leaderboard_el_ms_caro();
  // Leaderboard of the two-product game (which of two costs more).
  static std::string leaderboard_dos_productos();
  // The achievements keep the names (double underscore included) that the games service
  // and the settings give them. Such names are reserved to the compiler in principle;
  // GCC and Clang use none of them, and as members of GPSID they cannot clash.
  // NOLINTBEGIN(bugprone-reserved-identifier)
  // A right answer in mode 1.
  static std::string achievement_acertar__escribir_valomir();
  // A right answer in mode 2.
  static std::string achievement_acertar__escoger_valomir();
  // A finished game of mode 1.
  static std::string achievement_finalizar__escribir_valomir();
  // A finished game of mode 2.
  static std::string achievement_finalizar__escoger_valomir();
  // A finished game of mode 3.
  static std::string achievement_finalizar__correcto_o_incorrecto();
  // A finished game of mode 4.
  static std::string achievement_finalizar__el_ms_caro();
  // NOLINTEND(bugprone-reserved-identifier)

  // The leaderboard of a game mode 1..4; empty for any other mode.
  static std::string leaderboardOfMode(int mode);
  // All five leaderboards: modes 1 to 4, then the two-product game.
  static std::vector<std::string> allLeaderboards();
  // All six achievements.
  static std::vector<std::string> allAchievements();
  // Display tag of a leaderboard or achievement id (for the local screens), empty if unknown.
  static std::string tagOf(const std::string& id);
};

}  // namespace valomir
