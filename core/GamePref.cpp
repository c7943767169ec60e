/*
 * Reads and writes game choices, counters and scores through prefs(), under fixed keys or keys
 * built from the current mode and language. Changing the mode or language therefore switches which
 * score the same call reads or writes, so both must be set before scores are touched. Reading an
 * absent key returns the default without storing it.
 */
#include "core/GamePref.h"

#include "core/Idioma.h"
#include "core/Logs.h"
#include "engine/Context.h"
#include "engine/PrefStore.h"

namespace valomir {

namespace {

// Dereferences the context's store without a check, so a context with a preference store must
// exist before any method that uses it is called.
engine::PrefStore& prefs() {
  return *engine::context().prefs;
}

constexpr const char* kGameMode = "game_mode";
constexpr const char* kCategory = "category";
constexpr const char* kEncerts = "encerts";
constexpr const char* kErrades = "errades";

}  // namespace

std::string GamePref::bestScoreKey() {
  // Mode 2 gives "4" followed by the language.
  return std::to_string(2 * getGameMode()) + Idioma::getIdioma();
}

std::string GamePref::pointsKey() {
  return "POINTS_TEMA_GAME" + std::to_string(getGameMode()) + Idioma::getIdioma();
}

std::string GamePref::nivellKey() {
  // Holds no mode, so all game modes share one question number per language.
  return "NIVELL_GAME" + Idioma::getIdioma();
}

int GamePref::getGameMode() {
  return prefs().getInt(kGameMode, 1);
}

void GamePref::saveGameMode(int gamemode) {
  prefs().setInt(kGameMode, gamemode);
}

int GamePref::getCategory() {
  return prefs().getInt(kCategory, 1);
}

void GamePref::saveCategory(int category) {
  prefs().setInt(kCategory, category);
}

int GamePref::getEncerts() {
  return prefs().getInt(kEncerts, 0);
}

void GamePref::incrementarEncerts() {
  prefs().setInt(kEncerts, getEncerts() + 1);
}

int GamePref::getErrades() {
  return prefs().getInt(kErrades, 0);
}

void GamePref::incrementarErrades() {
  prefs().setInt(kErrades, getErrades() + 1);
}

// Resets only these two counters; the running score and question number keep their values.
void GamePref::inicialitzarEncertsErrades() {
  prefs().setInt(kEncerts, 0);
  prefs().setInt(kErrades, 0);
}

int GamePref::getBestScore() {
  return prefs().getInt(bestScoreKey(), 0);
}

void GamePref::saveBestScore(int score) {
  // An equal score writes nothing, and since an absent best reads as 0, a first score of 0 or less
  // is not stored either.
  if (getBestScore() < score) prefs().setInt(bestScoreKey(), score);
}

int GamePref::getBestScoreGame2() {
  return prefs().getInt("BEST_GAME2" + Idioma::getIdioma(), 0);
}

void GamePref::saveBestScoreGame2(int score) {
  if (getBestScoreGame2() < score) prefs().setInt("BEST_GAME2" + Idioma::getIdioma(), score);
}

int GamePref::getPoints() {
  return prefs().getInt(pointsKey(), 0);
}

void GamePref::savePoints(int points) {
  prefs().setInt(pointsKey(), points);
}

int GamePref::getNivell() {
  return prefs().getInt(nivellKey(), 1);
}

void GamePref::saveNivell(int nivell) {
  prefs().setInt(nivellKey(), nivell);
}

std::vector<std::uint8_t> GamePref::getProgress() {
  return {0x23};
}

void GamePref::saveProgress(const std::string& progress) {
  Logs::debug("saveProgress: " + progress);
}

}  // namespace valomir
