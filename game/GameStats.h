// The player's history of finished games and the statistics drawn from it. Each answer is
// written to the store as it is graded (the game under way, one key), and the game joins
// the history (a bounded JSON list under one key) when its last answer is graded, so a run
// killed half-way never counts a game and never loses one that was finished.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

namespace valomir {

class GameStats {
 public:
  // Pref keys: the finished games, and the game under way.
  static constexpr const char* kHistoryKey = "stats_history";
  static constexpr const char* kCurrentKey = "stats_current";
  // Finished games kept; the oldest go first.
  static constexpr std::size_t kMaxGames = 200;
  // Games shown in the bar chart.
  static constexpr std::size_t kChartGames = 20;

  // Games, scores and right answers of one mode (or of all of them).
  struct ModeSummary {
    int games = 0;            // finished games
    double averageScore = 0;  // mean final score
    int bestScore = 0;        // highest final score
    int answers = 0;          // answers given
    int right = 0;            // of them right
    // Share of right answers, 0..1 (0 without answers).
    double rightShare() const { return answers ? double(right) / answers : 0; }
  };
  // Typed prices of one category.
  struct CategorySummary {
    int answers = 0;       // typed prices
    double closeness = 0;  // mean of min/max of answer and price, in percent
    double bias = 0;       // mean of (answer - price) / price, in percent: below 0 too low
  };
  // Everything the statistics screen shows.
  struct Summary {
    std::array<ModeSummary, 5> modes{};         // index 0: all modes; 1..4: each mode
    ModeSummary daily;                          // daily challenges
    std::map<int, CategorySummary> categories;  // typed prices by category number
    CategorySummary typed;                      // every typed price
    std::vector<int> lastScores;                // final scores of the last games, oldest first
  };

  // A game of `mode` starts at its first question (`daily`: the daily challenge).
  static void beginGame(int mode, bool daily);
  // The graded answer of question `nivell` of `nivellMax`; the last one finishes the game.
  static void recordAnswer(int mode, int category, float answer, float price, bool right,
                           int points, int nivell, int nivellMax);
  // The statistics of the stored history.
  static Summary summarize();
  // Number of finished games stored.
  static std::size_t gamesStored();
};

}  // namespace valomir
