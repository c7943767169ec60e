/*
 * Supplies the leaderboard and achievement ids and maps them to game modes and display tags. Each
 * id is looked up by name through setting at every call, so nothing is cached here and a changed
 * setting shows at the next call. The list functions gather the ids in a fixed order that other
 * code relies on, and tagOf goes the opposite way, comparing a given id with the current ones.
 */
#include "services/GPSID.h"

#include "engine/Context.h"
#include "engine/Settings.h"

namespace valomir {

namespace {

// The local id is returned when there is no context or no settings object, and it is also the
// default passed to the lookup.
std::string setting(const char* name, const char* localDefault) {
  if (!engine::hasContext() || !engine::context().settings) return localDefault;
  return engine::context().settings->getString(name, localDefault);
}

}  // namespace

std::string GPSID::leaderboard_escribir_valomir() {
  return setting("leaderboard_escribir_valomir", "leaderboard_mode1");
}
std::string GPSID::leaderboard_escoger_valomir() {
  return setting("leaderboard_escoger_valomir", "leaderboard_mode2");
}
std::string GPSID::leaderboard_correcto_o_incorrecto() {
  return setting("leaderboard_correcto_o_incorrecto", "leaderboard_mode3");
}
std::string GPSID::leaderboard_el_ms_caro() {
  return setting("leaderboard_el_ms_caro", "leaderboard_mode4");
}
std::string GPSID::leaderboard_dos_productos() {
  return setting("leaderboard_dos_productos", "leaderboard_game2");
}
std::string GPSID::achievement_acertar__escribir_valomir() {
  return setting("achievement_acertar__escribir_valomir", "achievement_right_mode1");
}
std::string GPSID::achievement_acertar__escoger_valomir() {
  return setting("achievement_acertar__escoger_valomir", "achievement_right_mode2");
}
std::string GPSID::achievement_finalizar__escribir_valomir() {
  return setting("achievement_finalizar__escribir_valomir", "achievement_finish_mode1");
}
std::string GPSID::achievement_finalizar__escoger_valomir() {
  return setting("achievement_finalizar__escoger_valomir", "achievement_finish_mode2");
}
std::string GPSID::achievement_finalizar__correcto_o_incorrecto() {
  return setting("achievement_finalizar__correcto_o_incorrecto", "achievement_finish_mode3");
}
std::string GPSID::achievement_finalizar__el_ms_caro() {
  return setting("achievement_finalizar__el_ms_caro", "achievement_finish_mode4");
}

std::string GPSID::leaderboardOfMode(int mode) {
  switch (mode) {
    case 1:
      return leaderboard_escribir_valomir();
    case 2:
      return leaderboard_escoger_valomir();
    case 3:
      return leaderboard_correcto_o_incorrecto();
    case 4:
      return leaderboard_el_ms_caro();
    default:
      // LocalGamesProvider treats an empty id in two ways: reportScore refuses it, while
      // showLeaderboardUI opens all the boards.
      return {};
  }
}

std::vector<std::string> GPSID::allLeaderboards() {
  return {leaderboard_escribir_valomir(), leaderboard_escoger_valomir(),
          leaderboard_correcto_o_incorrecto(), leaderboard_el_ms_caro(),
          leaderboard_dos_productos()};
}

// Keep the two right-answer ids first: LocalGamesProvider::achievementsText picks its wording by
// index, below 2 or not.
std::vector<std::string> GPSID::allAchievements() {
  return {achievement_acertar__escribir_valomir(),        achievement_acertar__escoger_valomir(),
          achievement_finalizar__escribir_valomir(),      achievement_finalizar__escoger_valomir(),
          achievement_finalizar__correcto_o_incorrecto(), achievement_finalizar__el_ms_caro()};
}

std::string GPSID::tagOf(const std::string& id) {
  if (id == leaderboard_dos_productos()) return "button_game2";
  std::vector<std::string> boards = allLeaderboards();
  // Relies on allLeaderboards listing modes 1 to 4 first, so index 2 gives "mode3". The fifth
  // board was matched above.
  for (std::size_t i = 0; i < 4; ++i)
    if (boards[i] == id) return "mode" + std::to_string(i + 1);
  // Both achievements of a mode share its tag, so the tag alone does not tell a right answer from
  // a finished game.
  if (id == achievement_acertar__escribir_valomir()) return "mode1";
  if (id == achievement_acertar__escoger_valomir()) return "mode2";
  if (id == achievement_finalizar__escribir_valomir()) return "mode1";
  if (id == achievement_finalizar__escoger_valomir()) return "mode2";
  if (id == achievement_finalizar__correcto_o_incorrecto()) return "mode3";
  if (id == achievement_finalizar__el_ms_caro()) return "mode4";
  return {};
}

}  // namespace valomir
