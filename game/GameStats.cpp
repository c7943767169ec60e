/*
 * Keeps games as JSON in the preference store and works the statistics out from them on demand.
 * beginGame() writes an empty record, recordAnswer() appends to it, and the answer whose nivell
 * reaches nivellMax totals the record and moves it to the history that summarize() reads. Stored
 * values are read through readStored(), which replaces a missing or unreadable one with a default.
 * Without a store, writes do nothing and the statistics come out empty.
 */
#include "game/GameStats.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/Logs.h"
#include "engine/Context.h"
#include "engine/PrefStore.h"

namespace valomir {

namespace {

using nlohmann::json;

// hasContext() is asked first, so code running without an engine context gets null instead of
// calling context().
engine::PrefStore* prefs() {
  return engine::hasContext() ? engine::context().prefs : nullptr;
}

// Copies an unreadable value to key + ".unreadable" (or ".unreadable-2", ... when an earlier
// one is kept there) before anything writes over it, and tells the player where it went.
void setAside(engine::PrefStore& p, const std::string& key, const std::string& text) {
  const std::string base = key + ".unreadable";
  std::string to = base;
  // Tries the plain name, then -2, -3 and so on until one is free. A copy with the same text ends
  // the search, so reading one broken value repeatedly neither piles up copies nor warns again.
  for (int n = 2; p.hasKey(to); ++n) {
    if (p.getString(to, "") == text) return;  // kept already
    to = base + "-" + std::to_string(n);
  }
  p.setString(to, text);
  Logs::warn("GameStats: stored " + key + " is unreadable; it is kept as " + to);
  p.reportSetAside(key + " (kept as " + to + ")");
}

json readStored(const std::string& key, json fallback) {
  engine::PrefStore* p = prefs();
  if (!p || !p->hasKey(key)) return fallback;
  const std::string text = p->getString(key, "");
  // The false turns exceptions off: bad text yields a discarded value, tested next.
  json doc = json::parse(text, nullptr, false);
  // The fallback also sets the expected type: an object for the game under way, an array for the
  // history.
  if (doc.is_discarded() || doc.type() != fallback.type()) {
    setAside(*p, key, text);
    return fallback;
  }
  return doc;
}

void addGame(GameStats::ModeSummary& s, int score, int answers, int right) {
  // Running mean, taken before games goes up: an average of 40 over 2 games and a score of 70 give
  // (80 + 70) / 3 = 50.
  s.averageScore = (s.averageScore * s.games + score) / (s.games + 1);
  // The first game sets the best score outright, so the initial 0 never competes with a real
  // score.
  s.bestScore = s.games ? std::max(s.bestScore, score) : score;
  ++s.games;
  s.answers += answers;
  s.right += right;
}

void addTyped(GameStats::CategorySummary& s, double answer, double price) {
  // Both values must be above 0, which summarize() checks. For a price of 10, an answer of 8 gives
  // closeness 80 and bias -20; 12.5 gives 80 and +25.
  const double closeness = 100.0 * std::min(answer, price) / std::max(answer, price);
  const double bias = 100.0 * (answer - price) / price;
  s.closeness = (s.closeness * s.answers + closeness) / (s.answers + 1);
  s.bias = (s.bias * s.answers + bias) / (s.answers + 1);
  ++s.answers;
}

}  // namespace

void GameStats::beginGame(int mode, bool daily) {
  // Replaces any game left unfinished, which is then never counted.
  if (engine::PrefStore* p = prefs())
    p->setString(kCurrentKey,
                 json{{"mode", mode}, {"daily", daily}, {"answers", json::array()}}.dump());
}

void GameStats::recordAnswer(int mode, int category, float answer, float price, bool right,
                             int points, int nivell, int nivellMax) {
  engine::PrefStore* p = prefs();
  if (!p) return;
  json game = readStored(kCurrentKey, json::object());
  if (game.value("mode", 0) != mode || !game.contains("answers") || !game["answers"].is_array()) {
    // No game was begun at question 1 (a scene opened half-way): it is not counted.
    return;
  }
  game["answers"].push_back(
      {{"c", category}, {"a", answer}, {"p", price}, {"r", right}, {"pts", points}});
  if (nivell < nivellMax) {
    p->setString(kCurrentKey, game.dump());
    return;
  }
  // Totals come from the stored answers, not from counters in memory, so answers saved before a
  // restart are included.
  int score = 0, rights = 0;
  for (const json& a : game["answers"]) {
    score += a.value("pts", 0);
    rights += a.value("r", false) ? 1 : 0;
  }
  game["score"] = score;
  game["right"] = rights;
  json history = readStored(kHistoryKey, json::array());
  history.push_back(std::move(game));
  // One game joins at a time, so dropping the oldest brings 201 back to 200.
  if (history.size() > kMaxGames) history.erase(history.begin());
  // One transaction: a kill leaves the game either under way or counted, never both.
  engine::PrefBatch batch(p);
  p->setString(kHistoryKey, history.dump());
  p->deleteKey(kCurrentKey);
}

std::size_t GameStats::gamesStored() {
  return readStored(kHistoryKey, json::array()).size();
}

GameStats::Summary GameStats::summarize() {
  Summary s;
  const json history = readStored(kHistoryKey, json::array());
  for (const json& game : history) {
    if (!game.is_object()) continue;
    const int mode = game.value("mode", 0);
    // The mode also indexes s.modes, where slot 0 is kept for the total, so other values are
    // skipped.
    if (mode < 1 || mode > 4) continue;
    const bool daily = game.value("daily", false);
    const json answers = game.value("answers", json::array());
    const int score = game.value("score", 0);
    const int right = game.value("right", 0);
    const int count = answers.is_array() ? static_cast<int>(answers.size()) : 0;
    addGame(s.modes[0], score, count, right);
    // A daily game counts in the total and under daily, but not under its own mode.
    addGame(daily ? s.daily : s.modes[mode], score, count, right);
    s.lastScores.push_back(score);
    if (mode != 1 || !answers.is_array()) continue;
    for (const json& a : answers) {
      const double answer = a.value("a", 0.0), price = a.value("p", 0.0);
      // Keeps zero and negative values out of the divisions in addTyped().
      if (!(answer > 0) || !(price > 0)) continue;
      // The first typed price of a category creates its entry, starting from zeros.
      addTyped(s.categories[a.value("c", 0)], answer, price);
      addTyped(s.typed, answer, price);
    }
  }
  // Cuts from the front, where the oldest are: 23 scores lose the first 3.
  if (s.lastScores.size() > kChartGames)
    s.lastScores.erase(s.lastScores.begin(), s.lastScores.end() - kChartGames);
  return s;
}

}  // namespace valomir
