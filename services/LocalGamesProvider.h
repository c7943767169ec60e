// A games service that lives on this machine: a local player profile (named after the
// OS user), one leaderboard per game mode and the achievements, all kept in the preference
// store, and in-game overlays standing in for the service's own screens. Saved games are
// files in the data folder (SavedGamesFolder), written whole or not at all.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "services/SocialProvider.h"

namespace engine {
class GameObject;
}

namespace valomir {

class LocalGamesProvider : public SocialProvider {
 public:
  // Scores kept per leaderboard.
  static constexpr std::size_t kMaxScores = 100;
  // Preference keys.
  static constexpr const char* kProfileKey = "local_player_name";
  static constexpr const char* kLeaderboardPrefix = "local_leaderboard_";
  static constexpr const char* kAchievementsKey = "local_achievements";
  // Starts the player's own row in a leaderboard overlay.
  static constexpr const char* kOwnRowMark = "> ";
  // Folder of the saved games inside the data folder.
  static constexpr const char* kSavedGamesFolder = "saved_games";
  // Templates of the overlays.
  static constexpr const char* kLeaderboardTemplate = "GamesOverlayLeaderboard";
  static constexpr const char* kAchievementsTemplate = "GamesOverlayAchievements";
  static constexpr const char* kSavedGamesTemplate = "GamesOverlaySavedGames";

  // "local".
  std::string name() const override { return "local"; }
  // Sign-in lines in the debug log.
  void setDebugLog(bool on) override { debugLog_ = on; }
  // Signs in the local profile (created from the OS user on first use); fails when the
  // preference store cannot be written.
  void authenticate(Done done) override;
  // Ends the session; the profile stays.
  void signOut() override;
  // Whether this run's session is signed in.
  bool isAuthenticated() const override { return signedIn_; }
  // The profile's name while signed in.
  std::string playerName() const override;

  // Keeps one row per player with the player's best and the date it was made: a higher
  // score replaces the player's row, a lower or equal one changes nothing. The player is
  // the profile (named after the OS user) from the first report on, signed in or not.
  void reportScore(const std::string& boardId, std::int64_t score, Done done = {}) override;
  // 100 % or more unlocks the achievement (the first unlock date is kept).
  void reportProgress(const std::string& achievementId, double percent, Done done = {}) override;
  // Counts steps; this service treats every achievement as one step, so any step unlocks it.
  void incrementAchievement(const std::string& achievementId, int steps, Done done = {}) override;
  // Opens the leaderboard overlay (one board, or every board for an empty id).
  void showLeaderboardUI(const std::string& boardId = {}) override;
  // Opens the achievements overlay.
  void showAchievementsUI() override;

  // Saved games live in the data folder.
  bool supportsSavedGames() const override { return true; }
  // Opens (or starts) the saved game of that name; names are letters, digits, "_" and "-".
  // Of several versions (conflict copies of a synced folder) the longest played time wins.
  void openSavedGame(const std::string& filename, SavedGameDone done) override;
  // Writes data, description, played time and cover in one atomic file.
  void commitSavedGame(const SavedGame& game, const std::vector<std::uint8_t>& data,
                       const SavedGameUpdate& update, SavedGameDone done) override;
  // The stored data (empty for a saved game never written).
  void readSavedGame(const SavedGame& game, SavedDataDone done) override;
  // Opens an overlay listing up to maxShown saved games, newest first; picking one answers
  // Success, closing it UserClosedUi.
  void showSavedGamesPicker(const std::string& title, int maxShown, SavedGameDone done) override;
  // The saved games kept on this machine, newest first.
  std::vector<SavedGame> savedGames() const;
  // The folder of the saved games (inside the data folder; empty when there is none).
  static std::filesystem::path savedGamesDir();

  // The stored scores of a board, one per player, best first (earlier first among equals).
  // Rows of older versions (a row per report, "Player" before the first sign-in) are
  // folded into this form as they are read.
  std::vector<LeaderboardScore> scores(const std::string& boardId) const;
  // The stored state of an achievement.
  AchievementState achievement(const std::string& achievementId) const;
  // The text the overlays list for a board (rank, name, score, date; the player's own row
  // marked with kOwnRowMark and listed even below maxRows) / for the achievements.
  std::string leaderboardText(const std::string& boardId, std::size_t maxRows = kMaxScores) const;
  std::string achievementsText() const;

 private:
  // Builds an overlay from a template and fills its title and list texts.
  static engine::GameObject* openOverlay(const char* templateName, const std::string& title,
                                         const std::string& body);
  // The profile's name, created from the OS user when there is none yet.
  static std::string profileName();
  static bool writeScores(const std::string& boardId, const std::vector<LeaderboardScore>& list);
  bool signedIn_ = false;
  bool debugLog_ = false;
};

}  // namespace valomir
