// The player's choices and the progress of the game under way, kept in the preference
// store. Nothing is cached: every call reads or writes the store at once, and keys that
// hold a mode or a language are composed anew from the current mode and language, so a
// value written by one scene is exactly what the next scene reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace valomir {

class GamePref {
 public:
  // Game modes.
  static constexpr int TEMA_JOC_1_NUMBERS = 1;       // type the price on a number pad
  static constexpr int TEMA_JOC_2_4ANWSERS = 2;      // pick the real price among four
  static constexpr int TEMA_JOC_3_TRUE_FALSE = 3;    // is the shown price the real one
  static constexpr int TEMA_JOC_4_MORE_OR_LESS = 4;  // is the real price higher or lower

  // Categories; 0 means all, 1..20 index category pictures and catalogue rows as n - 1.
  static constexpr int CATEGORI_all = 0;
  static constexpr int CATEGORI_Apparel = 1;
  static constexpr int CATEGORI_Books = 2;
  static constexpr int CATEGORI_PCHardware = 3;
  static constexpr int CATEGORI_Toys = 4;
  static constexpr int CATEGORI_Automotive = 5;
  static constexpr int CATEGORI_Baby = 6;
  static constexpr int CATEGORI_Beauty = 7;
  static constexpr int CATEGORI_DVD = 8;
  static constexpr int CATEGORI_Grocery = 9;
  static constexpr int CATEGORI_HealthPersonalCare = 10;
  static constexpr int CATEGORI_Jewelry = 11;
  static constexpr int CATEGORI_Kitchen = 12;
  static constexpr int CATEGORI_Lighting = 13;
  static constexpr int CATEGORI_Luggage = 14;
  static constexpr int CATEGORI_Music = 15;
  static constexpr int CATEGORI_MusicalInstruments = 16;
  static constexpr int CATEGORI_OfficeProducts = 17;
  static constexpr int CATEGORI_SportingGoods = 18;
  static constexpr int CATEGORI_Tools = 19;
  static constexpr int CATEGORI_Watches = 20;

  // The chosen game mode ("game_mode", default 1).
  static int getGameMode();
  // Stores the chosen game mode.
  static void saveGameMode(int gamemode);
  // The chosen category ("category", default 1).
  static int getCategory();
  // Stores the chosen category.
  static void saveCategory(int category);
  // Right answers in the game under way ("encerts", default 0).
  static int getEncerts();
  // Adds one right answer.
  static void incrementarEncerts();
  // Wrong answers in the game under way ("errades", default 0).
  static int getErrades();
  // Adds one wrong answer.
  static void incrementarErrades();
  // Sets right and then wrong answers to 0.
  static void inicialitzarEncertsErrades();
  // Best final score of the current mode and language (key: 2 x mode, then language).
  static int getBestScore();
  // Stores `score` as the best score only when it beats the stored one.
  static void saveBestScore(int score);
  // Best final score of the two-product game in the current language ("BEST_GAME2" +
  // language, default 0); that game never touches a mode's best.
  static int getBestScoreGame2();
  // Stores `score` as the two-product game's best only when it beats the stored one.
  static void saveBestScoreGame2(int score);
  // Running score ("POINTS_TEMA_GAME" + mode + language, default 0).
  static int getPoints();
  // Stores the running score.
  static void savePoints(int points);
  // Current question number ("NIVELL_GAME" + language, default 1).
  static int getNivell();
  // Stores the current question number.
  static void saveNivell(int nivell);
  // The cloud-save progress record: always the single byte 0x23 ("#").
  static std::vector<std::uint8_t> getProgress();
  // Receives a progress text restored from the cloud; written to the debug log only.
  static void saveProgress(const std::string& progress);

  // The keys, as the operations above compose them right now.
  static std::string bestScoreKey();
  static std::string pointsKey();
  static std::string nivellKey();
};

}  // namespace valomir
