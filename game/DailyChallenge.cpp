/*
 * Runs one attempt per day as a small state machine over two stores: preferences hold the history
 * and the keys set aside, while the session holds the playing flag and the attempt's date. Opening
 * writes an empty result for the day, sets the running keys aside and overwrites them; each answer
 * then appends a mark to that result, and ending restores the keys and closes it. Questions are
 * not stored: they are drawn again from the date and list name whenever needed, so the draw must
 * stay deterministic. Streaks and share texts are computed from the history alone, apart from the
 * stored best streak.
 */
#include "game/DailyChallenge.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>

#include "catalogue/ReadFromResources.h"
#include "core/GamePref.h"
#include "core/Idioma.h"
#include "core/Logs.h"
#include "engine/AppInfo.h"
#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "services/PlayGames.h"
#include "shell/BackButton.h"
#include "shell/Util.h"

namespace valomir {

namespace {

using nlohmann::json;

// Null when there is no context, so each caller has to handle running without storage.
engine::PrefStore* prefs() {
  return engine::hasContext() ? engine::context().prefs : nullptr;
}

// FNV-1a: a fixed, platform-independent hash, so the seed of a day is the same everywhere.
std::uint64_t fnv1a(const std::string& text) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) {
    // Reading the bytes as unsigned keeps values above 127 from being sign-extended into the hash,
    // which would make the seed depend on the platform's char.
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// Gives an object in every case, so callers can look up and iterate without checking: no store,
// unparsable text or another JSON type all yield an empty one.
json readJson(const std::string& key) {
  engine::PrefStore* p = prefs();
  if (!p) return json::object();
  // The false argument turns parse exceptions off; bad text comes back as a discarded value,
  // tested next.
  json doc = json::parse(p->getString(key, "{}"), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Logs::warn("DailyChallenge: stored " + key + " is not a JSON object; starting afresh");
    return json::object();
  }
  return doc;
}

std::optional<std::chrono::sys_days> parseDate(const std::string& date) {
  int y = 0;
  unsigned m = 0, d = 0;
  if (std::sscanf(date.c_str(), "%d-%u-%u", &y, &m, &d) != 3) return std::nullopt;
  std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
  // Rejects dates that scan well but don't exist, such as 2023-02-30.
  if (!ymd.ok()) return std::nullopt;
  return std::chrono::sys_days{ymd};
}

std::string formatDate(std::chrono::sys_days day) {
  std::chrono::year_month_day ymd{day};
  char text[16];
  // Zero padding matters: the history relies on text order being date order, and "2024-9-01" would
  // sort after "2024-10-01".
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  return text;
}

// The keys a challenge writes while it is played, by name as they are right now.
std::vector<std::string> keysKeptAside() {
  const std::string language = Idioma::getIdioma();
  return {"game_mode",
          "category",
          "encerts",
          "errades",
          "NIVELL_GAME" + language,
          "POINTS_TEMA_GAME1" + language};
}

void keepKeysAside() {
  engine::PrefStore* p = prefs();
  if (!p) return;
  json saved = json::object();
  // A key that doesn't exist yet is saved as null rather than 0, so that restoring can delete it
  // again instead of leaving a zero behind.
  for (const std::string& key : keysKeptAside())
    saved[key] = p->hasKey(key) ? json(p->getInt(key, 0)) : json(nullptr);
  p->setString(DailyChallenge::kSavedKey, saved.dump());
}

void putKeysBack() {
  engine::PrefStore* p = prefs();
  if (!p || !p->hasKey(DailyChallenge::kSavedKey)) return;
  json saved = readJson(DailyChallenge::kSavedKey);
  // Goes by the names stored in the saved object, not by a fresh list, so the language keys that
  // were set aside are the ones restored even if the language has changed since.
  for (auto it = saved.begin(); it != saved.end(); ++it) {
    if (it.value().is_number_integer())
      p->setInt(it.key(), it.value().get<int>());
    else
      p->deleteKey(it.key());
  }
  // The presence of this key is what tells start-up that a challenge was cut short, so it goes
  // last, once the values are back.
  p->deleteKey(DailyChallenge::kSavedKey);
}

void loadScene(const char* name) {
  if (engine::hasContext() && engine::context().engine) engine::context().engine->loadScene(name);
}

struct DailyState {
  bool playing = false;
  // Empty while no attempt is being played; callers then fall back to today.
  std::string attemptDate;
};

DailyState& daily() {
  return engine::session().get<DailyState>();
}

}  // namespace

bool& DailyChallenge::playing() {
  return daily().playing;
}

std::string& DailyChallenge::attemptDate_() {
  return daily().attemptDate;
}

std::string DailyChallenge::today() {
  engine::LocalDateTime now;
  if (engine::hasContext() && engine::context().wallClock)
    now = engine::context().wallClock->local();
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", now.year, now.month, now.day);
  return text;
}

// A date that can't be parsed gives an empty string, which the streak loop takes as its end.
std::string DailyChallenge::addDays(const std::string& date, int days) {
  auto day = parseDate(date);
  if (!day) return {};
  return formatDate(*day + std::chrono::days{days});
}

std::vector<std::string> DailyChallenge::drawLines(const std::string& date,
                                                   const std::string& listName,
                                                   const std::vector<std::string>& lines) {
  // A generator of its own, never the game's: the day's draw must not depend on what the
  // run drew before, and must not move the game's own sequence.
  engine::Random random(fnv1a(date + "|" + listName));
  std::vector<std::size_t> order(lines.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // A list shorter than a full challenge gives all its lines, shuffled.
  const std::size_t count = std::min<std::size_t>(kQuestions, order.size());
  std::vector<std::string> out;
  for (std::size_t i = 0; i < count; ++i) {
    // The generator's raw output is fixed by the standard; distributions are not.
    const std::size_t left = order.size() - i;
    // A partial Fisher-Yates shuffle: the pick comes from the positions not yet used, so no line
    // is drawn twice. With 50 lines the first pick is among 0 to 49, the second among 1 to 49.
    // Changing the order or number of lines changes the day's draw.
    const std::size_t pick = i + static_cast<std::size_t>(random.generator()() % left);
    std::swap(order[i], order[pick]);
    out.push_back(lines[order[i]]);
  }
  return out;
}

std::vector<Item> DailyChallenge::todaysItems() {
  const std::vector<std::string> lines = ReadFromResources::getItemsCategori(0);
  std::vector<Item> items;
  // The attempt's own date wins over today's, so a game that runs past midnight keeps its
  // questions. Lines that don't parse are dropped, which moves the later items up and can leave
  // fewer than ten.
  for (const std::string& line : drawLines(attemptDate_().empty() ? today() : attemptDate_(),
                                           ReadFromResources::fileName(), lines))
    if (auto item = ReadFromResources::itemFromLine(line, GamePref::CATEGORI_all))
      items.push_back(std::move(*item));
  return items;
}

std::optional<Item> DailyChallenge::itemFor(int nivell) {
  // The whole draw is repeated at each call; the same date and list give the same items, so
  // question 3 stays the same product throughout.
  std::vector<Item> items = todaysItems();
  if (nivell < 1 || nivell > static_cast<int>(items.size())) {
    Logs::error("DailyChallenge: no product for question " + std::to_string(nivell));
    return std::nullopt;
  }
  return items[nivell - 1];
}

std::optional<DailyChallenge::Result> DailyChallenge::result(const std::string& date) {
  json history = readJson(kHistoryKey);
  auto it = history.find(date);
  if (it == history.end() || !it->is_object()) return std::nullopt;
  Result r;
  r.date = date;
  r.list = it->value("list", "");
  r.points = it->value("points", 0);
  r.done = it->value("done", false);
  const json marks = it->value("marks", json::array());
  // Marks that aren't integers are skipped and the others clamped to the enum's range, so they can
  // be used as symbol indexes.
  if (marks.is_array())
    for (const json& m : marks)
      if (m.is_number_integer()) r.marks.push_back(std::clamp(m.get<int>(), 0, int(kNone)));
  return r;
}

void DailyChallenge::saveResult(const Result& r) {
  engine::PrefStore* p = prefs();
  if (!p) return;
  json history = readJson(kHistoryKey);
  history[r.date] = {{"list", r.list}, {"marks", r.marks}, {"points", r.points}, {"done", r.done}};
  // Dates sort as text; the oldest go first when the history is full.
  while (history.size() > kMaxDays) history.erase(history.begin());
  // The history has to be stored before the best streak is computed, since that reads it back from
  // the preferences. Keeping the best under its own key lets it outlive days trimmed from the
  // history.
  p->setString(kHistoryKey, history.dump());
  const int best = bestStreak();
  if (best > p->getInt(kBestStreakKey, 0)) p->setInt(kBestStreakKey, best);
}

bool DailyChallenge::playedToday() {
  return result(today()).has_value();
}

void DailyChallenge::open() {
  const std::string date = today();
  if (result(date)) {
    loadScene(kScene);
    return;
  }
  ReadFromResources::Load();
  // Checked before anything is written, so a list that is too short doesn't cost the player the
  // day's attempt.
  if (ReadFromResources::getItemsCategori(0).size() < static_cast<std::size_t>(kQuestions)) {
    Logs::error("DailyChallenge: the product list has fewer than ten products");
    return;
  }
  Result r;
  r.date = date;
  r.list = ReadFromResources::fileName();
  saveResult(r);  // the attempt is spent as soon as it begins
  attemptDate_() = date;
  // Must come before the saves below; afterwards it would set aside the challenge's own values and
  // the player's would be lost.
  keepKeysAside();
  GamePref::saveGameMode(GamePref::TEMA_JOC_1_NUMBERS);
  GamePref::saveCategory(GamePref::CATEGORI_all);
  GamePref::savePoints(0);
  GamePref::inicialitzarEncertsErrades();
  GamePref::saveNivell(1);
  playing() = true;
  // The challenge was entered from the start screen, so back from it goes there.
  BackButton::setBackScene(kGameScene, "MainScene");
  loadScene(kGameScene);
}

int DailyChallenge::markOf(float answer, float price) {
  // Equality is tested first, so an answer of 0 for a price of 0 is exact. The next test catches
  // the remaining prices that are zero, negative or NaN before the division.
  if (answer == price) return kExact;
  if (answer > price || !(price > 0)) return kOver;
  // The answer as a percentage of the price. For a price of 20, an answer of 18 is 90 and gets
  // k85, 15 is 75 and gets k70, 10 is 50 and gets k50, 8 is 40 and gets kUnder, and 21 was already
  // kOver.
  const float q = answer / price * 100.0f;
  if (q >= 85.0f) return k85;
  if (q >= 70.0f) return k70;
  if (q >= 50.0f) return k50;
  return kUnder;
}

std::string DailyChallenge::markSymbol(int mark) {
  // Indexed by Mark, so the order must follow the enum.
  static const char* const symbols[] = {"★", "●", "◆", "■", "▼", "▲", "–"};
  return symbols[std::clamp(mark, 0, int(kNone))];
}

void DailyChallenge::recordAnswer(int nivell, float answer, float price, int points) {
  if (!playing()) return;
  auto r = result(attemptDate_());
  if (!r || r->done) return;
  // A repeated report of a question already recorded is ignored.
  if (static_cast<int>(r->marks.size()) != nivell - 1) return;
  r->marks.push_back(markOf(answer, price));
  r->points += points;
  // The last answer closes the attempt and reports the score here; ending the attempt later finds
  // it done and doesn't report it again.
  if (static_cast<int>(r->marks.size()) >= kQuestions) {
    r->done = true;
    PlayGames::reportScore(r->points, kBoard);
  }
  saveResult(*r);
}

void DailyChallenge::endAttempt() {
  putKeysBack();
  // Read before the session's date is cleared below, so the result closed is that of the day the
  // attempt began.
  const std::string date = attemptDate_().empty() ? today() : attemptDate_();
  if (auto r = result(date); r && !r->done) {
    r->done = true;
    PlayGames::reportScore(r->points, kBoard);
    saveResult(*r);
  }
  playing() = false;
  attemptDate_().clear();
  BackButton::setBackScene(kGameScene, "");
}

void DailyChallenge::finish() {
  endAttempt();
}

void DailyChallenge::leaveGame() {
  // Once the challenge has finished the flag is already off, so closing the scene afterwards does
  // nothing.
  if (!playing()) return;
  Logs::info("DailyChallenge: left before the end; the answers so far count");
  endAttempt();
}

void DailyChallenge::recover() {
  if (playing()) return;
  engine::PrefStore* p = prefs();
  if (!p || !p->hasKey(kSavedKey)) return;
  Logs::warn("DailyChallenge: the last challenge was cut short; putting the game's keys back");
  putKeysBack();
  // Every unfinished day ends here: none can be taken up again.
  json history = readJson(kHistoryKey);
  // Closes the days without reporting their points to the board, unlike a normal end.
  for (auto it = history.begin(); it != history.end(); ++it)
    if (it->is_object() && !it->value("done", false)) (*it)["done"] = true;
  p->setString(kHistoryKey, history.dump());
}

int DailyChallenge::currentStreak() {
  json history = readJson(kHistoryKey);
  std::string day = today();
  // A day not yet played doesn't break the streak: with attempts on the 3rd and 4th and today the
  // 5th, counting starts at the 4th and gives 2. Any stored attempt counts, finished or not.
  if (!history.contains(day)) day = addDays(day, -1);
  int n = 0;
  while (!day.empty() && history.contains(day)) {
    ++n;
    day = addDays(day, -1);
  }
  return n;
}

int DailyChallenge::bestStreak() {
  json history = readJson(kHistoryKey);
  int best = 0, run = 0;
  std::string previous;
  for (auto it = history.begin(); it != history.end(); ++it) {
    // Keys come in date order, so each is compared with the day after the one before. The 1st, 2nd
    // and 4th of a month give runs of 1, 2 and 1, so a best of 2.
    run = (!previous.empty() && addDays(previous, 1) == it.key()) ? run + 1 : 1;
    best = std::max(best, run);
    previous = it.key();
  }
  engine::PrefStore* p = prefs();
  return std::max(best, p ? p->getInt(kBestStreakKey, 0) : 0);
}

std::string DailyChallenge::shareText(const std::string& date) {
  return Util::shareMessage(shareBody(date));
}

std::string DailyChallenge::shareBody(const std::string& date) {
  auto r = result(date);
  std::string title = Idioma::getText("daily_share");
  std::string name = engine::hasContext() && engine::context().app
                         ? engine::context().app->productName
                         : std::string("Valomir");
  auto replace = [](std::string& text, const std::string& what, const std::string& with) {
    // The search resumes after the inserted text, so a replacement that contains the placeholder
    // can't loop forever.
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size()))
      text.replace(at, what.size(), with);
  };
  replace(title, "#appname", name);
  replace(title, "#date", date);
  std::string marks;
  // Always gives a full row of symbols: questions without a mark, or a day without an attempt,
  // show as unanswered.
  for (int i = 0; i < kQuestions; ++i)
    marks += markSymbol(r && i < static_cast<int>(r->marks.size()) ? r->marks[i] : kNone);
  // The points line is a template: some languages put the count after its word.
  std::string points = Idioma::getText("daily_points");
  replace(points, "#n", std::to_string(r ? r->points : 0));
  return title + "\n" + marks + "\n" + points + "\n";
}

}  // namespace valomir
