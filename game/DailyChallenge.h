// The daily challenge: ten typed-price questions on products drawn from the local date and
// the product list in use, so every player of one list meets the same ten products on the
// same day. One attempt a day (starting it spends it); the game is played in the ordinary
// game scene in the first mode, with the player's mode, category and running values kept
// aside and put back when the challenge ends, is left, or was cut short by a kill.
//
// Stored values (all under "daily_"): the attempt of each day with its marks and points
// ("daily_history", a JSON object by date, bounded), the keys kept aside ("daily_saved"),
// the best streak ever ("daily_best_streak"). The local games service gets a "daily" board.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "catalogue/Item.h"

namespace valomir {

class DailyChallenge {
 public:
  // Questions of a challenge.
  static constexpr int kQuestions = 10;
  // Scene that shows a day's result.
  static constexpr const char* kScene = "DailyScene";
  // Scene the challenge is played in.
  static constexpr const char* kGameScene = "GameSceneGame1";
  // Board of the local games service that gets each day's points.
  static constexpr const char* kBoard = "daily";
  // Days of attempts kept in the history.
  static constexpr std::size_t kMaxDays = 400;
  // Pref keys.
  static constexpr const char* kHistoryKey = "daily_history";
  static constexpr const char* kSavedKey = "daily_saved";
  static constexpr const char* kBestStreakKey = "daily_best_streak";

  // Closeness marks of one answer, in the order of the share text's legend.
  enum Mark { kExact = 0, k85 = 1, k70 = 2, k50 = 3, kUnder = 4, kOver = 5, kNone = 6 };

  // The attempt of one day.
  struct Result {
    std::string date;        // "YYYY-MM-DD"
    std::string list;        // product list it was drawn from
    std::vector<int> marks;  // one Mark per answered question
    int points = 0;          // points of the answered questions
    bool done = false;       // finished (or left): no more answers are taken
  };

  // Whether a challenge is being played in this run (class-wide: survives scene changes;
  // kept in the session).
  static bool& playing();

  // Today's local date, "YYYY-MM-DD".
  static std::string today();
  // The ten product lines of `date` for the list `listName` among `lines` (valid list lines,
  // file order): distinct, drawn from a generator seeded by the date and the list alone.
  static std::vector<std::string> drawLines(const std::string& date, const std::string& listName,
                                            const std::vector<std::string>& lines);
  // The ten products of today from the list of the current language.
  static std::vector<Item> todaysItems();
  // The product of question `nivell` (1..10) of today's challenge.
  static std::optional<Item> itemFor(int nivell);

  // The attempt of `date`, if there was one.
  static std::optional<Result> result(const std::string& date);
  // Whether today's attempt was spent.
  static bool playedToday();
  // Starts today's challenge (keys kept aside, first mode, all categories, question 1) and
  // opens the game scene; when today is spent, opens the result instead.
  static void open();
  // Records the graded answer of question `nivell` (1..10): its mark and points.
  static void recordAnswer(int nivell, float answer, float price, int points);
  // The game scene's end: puts the kept keys back and ends the attempt.
  static void finish();
  // The game scene closes: a challenge left half-way ends with what was answered.
  static void leaveGame();
  // Start-up: keys kept aside by a run that was killed during a challenge are put back.
  static void recover();

  // The mark of `answer` for the real `price`, graded as the first mode grades it.
  static int markOf(float answer, float price);
  // The shape of a mark: ★ ● ◆ ■ ▼ ▲, "–" for an unanswered question.
  static std::string markSymbol(int mark);
  // Consecutive days with an attempt, ending today (or yesterday when today is not played).
  static int currentStreak();
  // The longest run of consecutive days with an attempt.
  static int bestStreak();
  // The share text without the download link (what Util::share is given).
  static std::string shareBody(const std::string& date);
  // The spoiler-free share text of `date`'s attempt: name, date, marks, points, link.
  static std::string shareText(const std::string& date);

  // The day after or before a date ("YYYY-MM-DD"), `days` away.
  static std::string addDays(const std::string& date, int days);

 private:
  // The date of the attempt being played: an attempt begun before midnight ends on its day.
  static std::string& attemptDate_();
  static void saveResult(const Result& r);
  static void endAttempt();
};

}  // namespace valomir
