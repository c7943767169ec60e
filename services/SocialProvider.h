// The provider-neutral face of a games service: the local player, leaderboards,
// achievements, the service's own screens and saved games. The game talks only to this
// interface, so another service can stand behind it without changes to the game logic.
// Results are handed to callbacks on the main thread; a provider may call them before the
// request returns.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace valomir {

// How a saved-game request ended.
enum class SavedGameStatus {
  Success,
  NotAuthenticated,
  NotFound,
  UserClosedUi,
  Unsupported,
  Error
};

// The service's name for a status ("Success", "UserClosedUi", ...), for log lines.
inline const char* savedGameStatusName(SavedGameStatus s) {
  switch (s) {
    case SavedGameStatus::Success:
      return "Success";
    case SavedGameStatus::NotAuthenticated:
      return "NotAuthenticated";
    case SavedGameStatus::NotFound:
      return "NotFound";
    case SavedGameStatus::UserClosedUi:
      return "UserClosedUi";
    case SavedGameStatus::Unsupported:
      return "Unsupported";
    case SavedGameStatus::Error:
      return "Error";
  }
  return "Error";
}

// A saved game as the service describes it.
struct SavedGame {
  std::string filename;
  std::string description;
  double playedSeconds = 0;
  std::int64_t lastModifiedUtcSeconds = 0;
  // A saved game known only by its name.
  static SavedGame named(std::string name) {
    SavedGame g;
    g.filename = std::move(name);
    return g;
  }
};

// What a save writes besides its bytes.
struct SavedGameUpdate {
  double playedSeconds = 0;
  std::string description;
  std::vector<std::uint8_t> coverPng;  // empty: no cover
};

// One score of a leaderboard.
struct LeaderboardScore {
  std::string player;
  std::int64_t score = 0;
  std::int64_t utcSeconds = 0;  // when it was reported
};

// One achievement and whether the local player has it.
struct AchievementState {
  std::string id;
  bool unlocked = false;
  double percent = 0;
  std::int64_t unlockedUtcSeconds = 0;  // 0 while locked
};

class SocialProvider {
 public:
  // Result callbacks: success flag; saved-game status and game; status and data.
  using Done = std::function<void(bool success)>;
  using SavedGameDone = std::function<void(SavedGameStatus, const SavedGame&)>;
  using SavedDataDone = std::function<void(SavedGameStatus, const std::vector<std::uint8_t>&)>;

  virtual ~SocialProvider() = default;

  // A short name for log lines ("local").
  virtual std::string name() const = 0;
  // Turns the service's own debug logging on or off.
  virtual void setDebugLog(bool /*on*/) {}
  // Signs the local player in; `done` receives whether it worked.
  virtual void authenticate(Done done) = 0;
  // Signs the local player out.
  virtual void signOut() = 0;
  // Whether the local player is signed in now.
  virtual bool isAuthenticated() const = 0;
  // The signed-in player's display name (empty when signed out).
  virtual std::string playerName() const = 0;

  // Reports a score to a leaderboard.
  virtual void reportScore(const std::string& boardId, std::int64_t score, Done done = {}) = 0;
  // Reports achievement progress in percent (100 unlocks it).
  virtual void reportProgress(const std::string& achievementId, double percent, Done done = {}) = 0;
  // Adds steps to an incremental achievement.
  virtual void incrementAchievement(const std::string& achievementId, int steps,
                                    Done done = {}) = 0;
  // Shows the service's leaderboard screen: one board, or all of them for an empty id.
  virtual void showLeaderboardUI(const std::string& boardId = {}) = 0;
  // Shows the service's achievements screen.
  virtual void showAchievementsUI() = 0;

  // Saved games; a provider without them answers Unsupported.
  virtual bool supportsSavedGames() const { return false; }
  // Opens (or creates) a saved game by name, resolving conflicts by the longest played time.
  virtual void openSavedGame(const std::string& filename, SavedGameDone done) {
    if (done) done(SavedGameStatus::Unsupported, SavedGame::named(filename));
  }
  // Writes data and metadata to an opened saved game.
  virtual void commitSavedGame(const SavedGame& game, const std::vector<std::uint8_t>& /*data*/,
                               const SavedGameUpdate& /*update*/, SavedGameDone done) {
    if (done) done(SavedGameStatus::Unsupported, game);
  }
  // Reads the data of an opened saved game.
  virtual void readSavedGame(const SavedGame& /*game*/, SavedDataDone done) {
    if (done) done(SavedGameStatus::Unsupported, {});
  }
  // Shows the service's saved-game picker (no create, no delete).
  virtual void showSavedGamesPicker(const std::string& /*title*/, int /*maxShown*/,
                                    SavedGameDone done) {
    if (done) done(SavedGameStatus::Unsupported, SavedGame{});
  }
};

}  // namespace valomir
