/*
 * Implements the games service on top of the local preference store and a folder of saved-game
 * files. Scores and achievements are JSON texts that are read, changed and written back whole at
 * each report, with no copy held in memory. The stored profile name ties them together, since it
 * marks which leaderboard rows belong to the player. Reports work without a sign-in, whereas
 * opening, committing, reading and picking saved games need authenticate to have succeeded first.
 * The overlays are built from scene templates and filled with text made from the same stored data.
 */
#include "services/LocalGamesProvider.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "core/Idioma.h"
#include "core/Logs.h"
#include "engine/AppInfo.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ImageData.h"
#include "engine/PrefStore.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "services/GPSID.h"
#include "services/SavedGamesFolder.h"

namespace valomir {

namespace {

// Counted in bytes, not characters: 32 ASCII letters fit, but only 16 letters of two UTF-8 bytes
// each.
constexpr std::size_t kMaxNameBytes = 32;

// Null without a context or a store; callers have to test for it.
engine::PrefStore* prefs() {
  return engine::hasContext() ? engine::context().prefs : nullptr;
}

std::int64_t nowUtcSeconds() {
  // Without a clock the time is 0, which dateText shows as 1970-01-01.
  if (!engine::hasContext() || !engine::context().wallClock) return 0;
  return static_cast<std::int64_t>(engine::context().wallClock->utcSeconds());
}

// A stored JSON text, or `fallback` when absent or damaged (a damaged value is reported
// and replaced at the next write rather than stopping the game).
nlohmann::json readJson(const std::string& key, nlohmann::json fallback) {
  engine::PrefStore* store = prefs();
  if (!store || !store->hasKey(key)) return fallback;
  // With exceptions turned off, bad text comes back as a discarded value. The fallback also sets
  // the expected type, so an object stored where an array belongs is dropped as well.
  nlohmann::json value = nlohmann::json::parse(store->getString(key), nullptr, false);
  if (value.is_discarded() || value.type() != fallback.type()) {
    Logs::warn("local games: damaged value under \"" + key + "\" ignored");
    return fallback;
  }
  return value;
}

bool writeJson(const std::string& key, const nlohmann::json& value) {
  engine::PrefStore* store = prefs();
  if (!store) return false;
  // By default dump throws on text that is not valid UTF-8. The replace handler writes a
  // substitute character instead, so an odd player name cannot stop a report.
  store->setString(key, value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  return store->writable();
}

// Printable characters only, cut at a character boundary.
std::string cleanName(std::string name) {
  std::string out;
  // Bytes from 0x80 up are kept, because they are parts of multi-byte UTF-8 characters.
  for (unsigned char c : name)
    if (c >= 0x20 && c != 0x7F) out += static_cast<char>(c);
  if (out.size() > kMaxNameBytes) {
    // out[cut] is the first byte to go. If it continues a character, the cut moves back to that
    // character's lead byte: a two-byte letter at indexes 31 and 32 is dropped whole, leaving 31
    // bytes.
    std::size_t cut = kMaxNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
  }
  return out;
}

std::string osUserName() {
  // The environment comes first and the password database second; an empty result leaves the
  // choice of a name to profileName.
  if (const char* user = std::getenv("USER"); user && *user) return user;
  struct passwd pw;
  struct passwd* result = nullptr;
  char buf[4096];
  // A user without an entry gives return value 0 with a null result, so both are tested. pw_name
  // points into buf and must be copied into the returned string before buf goes out of scope.
  if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &result) == 0 && result && result->pw_name)
    return result->pw_name;
  return {};
}

std::string dateText(std::int64_t utcSeconds) {
  using namespace std::chrono;
  // floor rounds down before the epoch too: 86400 gives 1970-01-02, and -1 gives 1969-12-31 rather
  // than 1970-01-01.
  sys_days day = floor<days>(sys_seconds(seconds(utcSeconds)));
  year_month_day ymd(day);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  return buf;
}

// The cover of a saved game as a picture, or null when it has none (or it is damaged).
engine::SpritePtr coverOf(const std::string& filename) {
  std::optional<SavedGamesFolder::Entry> entry =
      SavedGamesFolder(LocalGamesProvider::savedGamesDir()).load(filename);
  if (!entry || entry->coverPng.empty()) return nullptr;
  std::optional<engine::ImageData> image =
      engine::decodeImage(std::string_view(reinterpret_cast<const char*>(entry->coverPng.data()),
                                           entry->coverPng.size()),
                          4'000'000);
  if (!image) return nullptr;
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = "cover:" + filename;
  sprite->image = std::move(*image);
  return sprite;
}

// Done callbacks are optional, and calling an empty std::function would throw.
void call(const SocialProvider::Done& done, bool ok) {
  if (done) done(ok);
}

}  // namespace

// Once stored, the name is used as it is, so a later change of OS user does not rename the player
// or orphan the rows under the old name. Without a store the answer is "Player" and nothing is
// saved.
std::string LocalGamesProvider::profileName() {
  engine::PrefStore* store = prefs();
  if (!store) return "Player";
  std::string name = store->getString(kProfileKey);
  if (name.empty()) {
    name = cleanName(osUserName());
    if (name.empty()) name = "Player";
    store->setString(kProfileKey, name);
  }
  return name;
}

void LocalGamesProvider::authenticate(Done done) {
  engine::PrefStore* store = prefs();
  if (!store) {
    call(done, false);
    return;
  }
  // Called for its side effect: it stores the profile name that playerName, scores and
  // leaderboardText read directly from the preferences.
  profileName();
  signedIn_ = store->writable();
  if (debugLog_) Logs::debug("local games: sign-in " + std::string(signedIn_ ? "ok" : "failed"));
  call(done, signedIn_);
}

void LocalGamesProvider::signOut() {
  signedIn_ = false;
}

std::string LocalGamesProvider::playerName() const {
  if (!signedIn_ || !prefs()) return {};
  return prefs()->getString(kProfileKey);
}

void LocalGamesProvider::reportScore(const std::string& boardId, std::int64_t score, Done done) {
  if (boardId.empty()) {
    call(done, false);
    return;
  }
  // Like a games service, a board keeps each player's best: a lower or equal report
  // changes nothing (an equal one keeps the date the score was first made).
  const std::string player = profileName();
  // profileName has to run before this, because scores assigns old "Player" rows to the stored
  // name. The list comes back sorted with one row per player, so the first match below is the only
  // one.
  std::vector<LeaderboardScore> list = scores(boardId);
  auto mine = std::find_if(list.begin(), list.end(),
                           [&](const LeaderboardScore& s) { return s.player == player; });
  if (mine != list.end() && mine->score >= score) {
    call(done, true);
    return;
  }
  // The old row goes before the search for the new place, otherwise the player would be listed
  // twice.
  if (mine != list.end()) list.erase(mine);
  LeaderboardScore entry{player, score, nowUtcSeconds()};
  // After every equal score: among equals the earlier report ranks first.
  auto at = std::upper_bound(
      list.begin(), list.end(), entry,
      [](const LeaderboardScore& a, const LeaderboardScore& b) { return a.score > b.score; });
  // With 90, 70, 70 and 50 on the board, a new 70 goes in at index 3, just before the 50.
  list.insert(at, entry);
  // The list is sorted, so the lowest row is cut, which can be the one just inserted.
  if (list.size() > kMaxScores) list.resize(kMaxScores);
  call(done, writeScores(boardId, list));
}

bool LocalGamesProvider::writeScores(const std::string& boardId,
                                     const std::vector<LeaderboardScore>& list) {
  // The keys "player", "score" and "utc" must match those that scores reads.
  nlohmann::json out = nlohmann::json::array();
  for (const auto& s : list)
    out.push_back({{"player", s.player}, {"score", s.score}, {"utc", s.utcSeconds}});
  return writeJson(kLeaderboardPrefix + boardId, out);
}

std::vector<LeaderboardScore> LocalGamesProvider::scores(const std::string& boardId) const {
  nlohmann::json stored = readJson(kLeaderboardPrefix + boardId, nlohmann::json::array());
  // Older versions kept a row per report, and rows reported before the first sign-in were
  // named "Player": those belong to this machine's player.
  engine::PrefStore* store = prefs();
  const std::string me = store ? store->getString(kProfileKey) : std::string();
  std::vector<LeaderboardScore> list;
  for (const auto& j : stored) {
    // A row without an integer score cannot be ranked and is skipped; the next write of this board
    // then leaves it out for good.
    if (!j.is_object() || !j.contains("score") || !j["score"].is_number_integer()) continue;
    LeaderboardScore s;
    s.player = j.value("player", std::string());
    // Before a profile exists, nameless rows are called "Player"; afterwards both kinds take the
    // profile's name.
    if (s.player.empty() || (s.player == "Player" && !me.empty()))
      s.player = me.empty() ? "Player" : me;
    s.score = j["score"].get<std::int64_t>();
    s.utcSeconds = j.value("utc", std::int64_t{0});
    list.push_back(std::move(s));
  }
  // Best first; among equal scores the earlier one first, so folding keeps the date the
  // best was first made.
  std::stable_sort(list.begin(), list.end(),
                   [](const LeaderboardScore& a, const LeaderboardScore& b) {
                     if (a.score != b.score) return a.score > b.score;
                     return a.utcSeconds < b.utcSeconds;
                   });
  // Since the list is sorted best first, the first row met for a player is the one to keep. With
  // the profile "Ana", rows of Ana 70, Player 70 (earlier) and Player 40 fold into one: Ana 70
  // with the earlier date.
  std::vector<LeaderboardScore> folded;
  for (auto& s : list) {
    bool seen = std::any_of(folded.begin(), folded.end(),
                            [&](const LeaderboardScore& f) { return f.player == s.player; });
    if (!seen) folded.push_back(std::move(s));
  }
  return folded;
}

void LocalGamesProvider::reportProgress(const std::string& achievementId, double percent,
                                        Done done) {
  // Written as a negated comparison so that NaN, which fails every comparison, is refused along
  // with negative values.
  if (achievementId.empty() || !(percent >= 0)) {
    call(done, false);
    return;
  }
  nlohmann::json all = readJson(kAchievementsKey, nlohmann::json::object());
  nlohmann::json entry = all.contains(achievementId) && all[achievementId].is_object()
                             ? all[achievementId]
                             : nlohmann::json::object();
  // Progress never goes down and stops at 100: a stored 40 stays 40 after a report of 30, and a
  // report of 150 is stored as 100.
  double best = std::min(100.0, std::max(entry.value("percent", 0.0), percent));
  entry["percent"] = best;
  // Runs only on the first unlock, so later reports of 100 leave the date alone.
  if (best >= 100.0 && !entry.value("unlocked", false)) {
    entry["unlocked"] = true;
    entry["utc"] = nowUtcSeconds();
  }
  all[achievementId] = entry;
  call(done, writeJson(kAchievementsKey, all));
}

void LocalGamesProvider::incrementAchievement(const std::string& achievementId, int steps,
                                              Done done) {
  // Zero or negative steps are refused here, since any call passed on reports the full 100
  // percent.
  if (steps <= 0) {
    call(done, false);
    return;
  }
  reportProgress(achievementId, 100.0, std::move(done));
}

AchievementState LocalGamesProvider::achievement(const std::string& achievementId) const {
  AchievementState state;
  state.id = achievementId;
  nlohmann::json all = readJson(kAchievementsKey, nlohmann::json::object());
  // An achievement never reported is not an error: the caller gets a default state with only the
  // id filled in.
  if (!all.contains(achievementId) || !all[achievementId].is_object()) return state;
  const nlohmann::json& e = all[achievementId];
  state.unlocked = e.value("unlocked", false);
  state.percent = e.value("percent", 0.0);
  state.unlockedUtcSeconds = e.value("utc", std::int64_t{0});
  return state;
}

std::string LocalGamesProvider::leaderboardText(const std::string& boardId,
                                                std::size_t maxRows) const {
  std::string text;
  std::vector<LeaderboardScore> list = scores(boardId);
  if (list.empty()) return "-\n";  // an empty board reads the same in every language
  engine::PrefStore* store = prefs();
  const std::string me = store ? store->getString(kProfileKey) : std::string();
  // The player's own row is always listed, after the top rows when it is lower.
  std::size_t own = list.size();
  // own starts as list.size(), an index no row has, and keeps that value when the player is not on
  // the board, so no row is then marked.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (!me.empty() && list[i].player == me) own = i;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // With maxRows 5 and the player in eighth place, the text holds rows 1 to 5, a "..." line and
    // then "> 8. " with the player's row. Ranks are positions in the full list, so skipped rows
    // still count.
    if (i >= maxRows && i != own) continue;
    if (i >= maxRows && i == own) text += "...\n";
    const LeaderboardScore& s = list[i];
    text += std::string(i == own ? kOwnRowMark : "") + std::to_string(i + 1) + ". " + s.player +
            "   " + std::to_string(s.score) + "   " + dateText(s.utcSeconds) + "\n";
  }
  return text;
}

std::string LocalGamesProvider::achievementsText() const {
  std::string text;
  std::vector<std::string> ids = GPSID::allAchievements();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // Each call reads and parses the stored achievements again, which is fine for a short list
    // built when the overlay opens.
    AchievementState state = achievement(ids[i]);
    // The first two reward a right answer, the others a finished game.
    std::string kind = i < 2 ? Idioma::getText("right_answers") : Idioma::getText("game_over");
    text +=
        (state.unlocked ? "[x] " : "[ ] ") + Idioma::getText(GPSID::tagOf(ids[i])) + ": " + kind;
    if (state.unlocked) text += "   " + dateText(state.unlockedUtcSeconds);
    text += "\n";
  }
  return text;
}

engine::GameObject* LocalGamesProvider::openOverlay(const char* templateName,
                                                    const std::string& title,
                                                    const std::string& body) {
  engine::Engine* eng = engine::hasContext() ? engine::context().engine : nullptr;
  if (!eng || !eng->scene()) {
    Logs::warn(std::string("local games: no scene to show ") + templateName);
    return nullptr;
  }
  // One overlay of a kind at a time: a second press replaces the first.
  if (engine::GameObject* old = eng->scene()->findByName(templateName)) eng->destroy(*old);
  engine::GameObject* overlay = eng->instantiate(templateName);
  if (!overlay) return nullptr;
  // The title, list and close button are looked up by name and are each optional, so a template
  // lacking one still opens.
  if (engine::GameObject* t = overlay->findByName("textTitle"))
    if (auto* text = t->getComponent<engine::Text>()) text->setText(title);
  if (engine::GameObject* t = overlay->findByName("textList"))
    if (auto* text = t->getComponent<engine::Text>()) text->setText(body);
  if (engine::GameObject* b = overlay->findByName("buttonClose"))
    if (auto* button = b->getComponent<engine::Button>())
      button->addListener([eng, overlay] { eng->destroy(*overlay); });
  return overlay;
}

void LocalGamesProvider::showLeaderboardUI(const std::string& boardId) {
  std::string body;
  // The number of boards, not the id passed in, decides the row limit below.
  std::vector<std::string> boards =
      boardId.empty() ? GPSID::allLeaderboards() : std::vector<std::string>{boardId};
  for (const std::string& id : boards) {
    std::string tag = GPSID::tagOf(id);
    // Rows that fit the overlay: a few per board for all boards, more for one.
    std::size_t rows = boards.size() > 1 ? 5 : 20;
    // An id that tagOf does not know is shown as it stands, so its board still has a heading.
    body += (tag.empty() ? id : Idioma::getText(tag)) + "\n" + leaderboardText(id, rows) + "\n";
  }
  openOverlay(kLeaderboardTemplate, Idioma::getText("leaderboards"), body);
}

void LocalGamesProvider::showAchievementsUI() {
  openOverlay(kAchievementsTemplate, Idioma::getText("achievements"), achievementsText());
}

std::filesystem::path LocalGamesProvider::savedGamesDir() {
  // An empty path means there is no data folder. Callers test for it before building a
  // SavedGamesFolder, as joining a name to an empty path would point into the working directory.
  if (!engine::hasContext() || !engine::context().app) return {};
  const std::filesystem::path& data = engine::context().app->dataDir;
  return data.empty() ? std::filesystem::path() : data / kSavedGamesFolder;
}

void LocalGamesProvider::openSavedGame(const std::string& filename, SavedGameDone done) {
  if (!done) return;
  if (!signedIn_) return done(SavedGameStatus::NotAuthenticated, SavedGame::named(filename));
  // The name is checked before it reaches the folder code, so only valid names are looked up on
  // disk.
  if (!SavedGamesFolder::validName(filename) || savedGamesDir().empty())
    return done(SavedGameStatus::Error, SavedGame::named(filename));
  std::optional<SavedGamesFolder::Entry> chosen = SavedGamesFolder(savedGamesDir()).load(filename);
  // A name with no stored file is still a Success: the caller gets a fresh record that it can pass
  // to commitSavedGame.
  done(SavedGameStatus::Success, chosen ? chosen->game : SavedGame::named(filename));
}

void LocalGamesProvider::commitSavedGame(const SavedGame& game,
                                         const std::vector<std::uint8_t>& data,
                                         const SavedGameUpdate& update, SavedGameDone done) {
  auto answer = [&](SavedGameStatus s, const SavedGame& g) {
    if (done) done(s, g);
  };
  if (!signedIn_) return answer(SavedGameStatus::NotAuthenticated, game);
  if (!SavedGamesFolder::validName(game.filename) || savedGamesDir().empty())
    return answer(SavedGameStatus::Error, game);
  std::string error;
  // Taken once, so the file and the record handed back carry the same time.
  const std::int64_t now = nowUtcSeconds();
  if (!SavedGamesFolder(savedGamesDir()).write(game.filename, data, update, now, &error)) {
    Logs::warn("local games: the saved game was not written: " + error);
    return answer(SavedGameStatus::Error, game);
  }
  // The answer is the caller's record with the new description, played time and date, so it can be
  // used without opening the game again.
  SavedGame written = game;
  written.description = update.description;
  written.playedSeconds = update.playedSeconds;
  written.lastModifiedUtcSeconds = now;
  answer(SavedGameStatus::Success, written);
}

void LocalGamesProvider::readSavedGame(const SavedGame& game, SavedDataDone done) {
  if (!done) return;
  if (!signedIn_) return done(SavedGameStatus::NotAuthenticated, {});
  if (!SavedGamesFolder::validName(game.filename) || savedGamesDir().empty())
    return done(SavedGameStatus::Error, {});
  std::optional<SavedGamesFolder::Entry> chosen =
      SavedGamesFolder(savedGamesDir()).load(game.filename);
  // A saved game never written reads as empty, like a new one of the service.
  done(SavedGameStatus::Success, chosen ? chosen->data : std::vector<std::uint8_t>{});
}

std::vector<SavedGame> LocalGamesProvider::savedGames() const {
  if (savedGamesDir().empty()) return {};
  return SavedGamesFolder(savedGamesDir()).list();
}

void LocalGamesProvider::showSavedGamesPicker(const std::string& title, int maxShown,
                                              SavedGameDone done) {
  if (!done) return;
  if (!signedIn_) return done(SavedGameStatus::NotAuthenticated, SavedGame{});
  std::vector<SavedGame> games = savedGames();
  // A negative maxShown means no limit and must be tested before the cast, which would turn it
  // into a huge number. Cutting the end drops the oldest, as the list is newest first.
  if (maxShown >= 0 && games.size() > static_cast<std::size_t>(maxShown)) games.resize(maxShown);
  engine::GameObject* overlay = openOverlay(kSavedGamesTemplate, title, "");
  if (!overlay) return done(SavedGameStatus::Error, SavedGame{});
  // Needs no null check: openOverlay returned an overlay, which it does only with a context and an
  // engine.
  engine::Engine* eng = engine::context().engine;
  // The answer is given once: by a picked row or by the close button.
  auto answered = std::make_shared<bool>(false);
  // Each listener holds its own copy of this lambda, so the flag is shared through a pointer; a
  // plain captured bool would be separate in each copy.
  auto answer = [done, answered](SavedGameStatus s, const SavedGame& g) {
    if (*answered) return;
    *answered = true;
    done(s, g);
  };
  // The template sets how many rows there are, and the first missing number ends the loop. With
  // three games and rows ButtonSave0 to ButtonSave4, the first three are filled and the last two
  // hidden.
  for (int i = 0;; ++i) {
    engine::GameObject* row = overlay->findByName("ButtonSave" + std::to_string(i));
    if (!row) break;
    bool used = static_cast<std::size_t>(i) < games.size();
    row->setActive(used);
    // Goes on rather than stopping, because the remaining rows have to be hidden too.
    if (!used) continue;
    // Copied because the listener runs after this function has returned and the games vector is
    // gone.
    SavedGame game = games[i];
    if (auto* text = row->getComponentInChildren<engine::Text>())
      text->setText(game.description + "\n" + dateText(game.lastModifiedUtcSeconds));
    if (engine::GameObject* c = row->findByName("Cover"))
      if (auto* image = c->getComponent<engine::Image>()) {
        // coverOf loads the saved game again by its file name, so opening the picker reads one
        // file per filled row that has a "Cover" image.
        engine::SpritePtr cover = coverOf(game.filename);
        if (!cover) image->setColor(engine::Color{1, 1, 1, 0});  // no cover: no empty frame
        image->setSprite(std::move(cover));
      }
    if (auto* button = row->getComponent<engine::Button>())
      button->addListener([eng, overlay, answer, game] {
        answer(SavedGameStatus::Success, game);
        eng->destroy(*overlay);
      });
  }
  // openOverlay has already given this button the listener that removes the overlay; this one only
  // adds the answer.
  if (engine::GameObject* b = overlay->findByName("buttonClose"))
    if (auto* button = b->getComponent<engine::Button>())
      button->addListener([answer] { answer(SavedGameStatus::UserClosedUi, SavedGame{}); });
}

}  // namespace valomir
