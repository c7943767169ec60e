// The games service as the game sees it: the sign-in button and signed-in panel of a
// screen, automatic sign-in at start, one leaderboard per game mode and the achievements
// for right answers and finished games. Every call goes through the provider-neutral
// SocialProvider; the games service's provider is made the active one when a PlayGames
// component is created (a test may install its own first with setProvider()).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "services/SocialProvider.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace valomir {

class PlayGames : public engine::Component {
 public:
  // Preference keys.
  static constexpr const char* AUTOMATIC_SIGN_IN_KEY = "automaticSignIN";
  static constexpr const char* FIRST_TIME_AUTOMATIC_KEY = "isFirtstTimeAutomatic";
  // Name of the saved game written after a sign-in.
  static constexpr const char* SAVED_GAME_NAME = "partida_guardada";

  // Fields set by the screen.
  engine::Handle<engine::GameObject> panelIsSignIn;  // shown while signed in
  engine::Handle<engine::GameObject> buttonSignIn;   // shown while signed out
  engine::Handle<engine::GameObject> buttonUiSave;   // load-from-cloud button

  // Registered by the PlayGames component created last; each reads as null once its widget
  // went with its screen. Class-wide like the switches below, kept in the session.
  static engine::Handle<engine::GameObject>& panelSignInStatic();
  static engine::Handle<engine::Button>& buttonsIsSignInStatic();
  static engine::Handle<engine::Button>& buttonLeaderBoard();
  static engine::Handle<engine::Button>& buttonArchievements();
  // Setting of the build that turns cloud save on.
  static constexpr const char* IS_SAVE_CLOUND_SETTING = "isSaveClound";
  // Cloud-save switch (off unless the build's setting "isSaveClound" is true; nothing in
  // the game turns it on) and save-or-load state.
  static bool& isSaveClound();
  static bool& mSaving();

  // The active provider; the games service's own one when none was installed.
  static SocialProvider& provider();
  // Installs `p` as the active provider (tests, another service); null restores the default.
  static void setProvider(std::shared_ptr<SocialProvider> p);
  // Makes the games service's provider the active one, unless one was installed.
  static void activateProvider();

  // Whether to sign in automatically now; the first call of an installation says yes.
  static bool automaticSignIN();
  // Writes "automaticSignIN".
  static void setAutomaticSignIN(int value);
  // Whether no automatic sign-in was decided yet on this installation.
  static bool isFirtstTimeAutomatic();
  // Writes "isFirtstTimeAutomatic".
  static void saveFirstTime(int value);
  // Asks the provider to sign the local player in; the result reaches signInResult().
  static void InicioSesionGooglePlayStatic();
  // Signs in and, once that worked, runs `then` (a screen the player asked for); a failed
  // or cancelled sign-in runs nothing.
  static void signInThen(std::function<void()> then);
  // The sign-in result: shows the panel or the sign-in button of the registered screen.
  static void signInResult(bool success);
  // All leaderboards when signed in, else signs in and then shows them.
  static void showLeaderBoardStatic();
  // One leaderboard when signed in, else signs in and then shows it.
  static void showLeaderBoard(const std::string& id);
  // The leaderboard of the current game mode (nothing outside modes 1..4).
  static void showLeaderBoardGameMode();
  // Reports to the leaderboard of the current game mode (nothing outside modes 1..4).
  static void reportScore(int points);
  // Reports to the leaderboard `id` (trimmed); the result is ignored.
  static void reportScore(int points, const std::string& id);
  // The achievements screen when signed in, else signs in and then shows it.
  static void showArchivementsStatic();
  // Unlocks the achievement of the current mode for a right answer (true) or a finished game.
  static void unlockArchievement(bool correctes);
  // Unlocks the achievement `id` (trimmed) with progress 100; the result is ignored.
  static void unlockArchievement(const std::string& id);
  // Keeps a literal id from converting to bool.
  static void unlockArchievement(const char* id) { unlockArchievement(std::string(id)); }
  // The achievement that unlockArchievement(correctes) reports in `mode` (empty: none).
  static std::string archievementFor(int mode, bool correctes);

  // Cloud save: after a sign-in, writes the progress to the saved game `filename`.
  static void SaveToCloud(const std::string& filename);
  // Opens the saved game `filename` and reads it back into GamePref.
  static void OpenSavedGame(const std::string& filename);
  // Shows the saved-game picker and loads the one picked.
  static void LoadFromCloud();
  // The picker's result: opens the picked saved game for reading.
  static void SavedGameSelected(SavedGameStatus status, const SavedGame& game);
  // Result of an open by SaveToCloud or SavedGameSelected: writes (mSaving) or reads.
  static void SavedGameOpened(SavedGameStatus status, const SavedGame& game);
  // Result of an open by OpenSavedGame: reads the data.
  static void OnSavedGameOpened(SavedGameStatus status, const SavedGame& game);
  // Read data: handed to GamePref::saveProgress as UTF-8 text.
  static void OnSavedGameDataRead(SavedGameStatus status, const std::vector<std::uint8_t>& data);
  // Result of a write; nothing depends on it.
  static void OnSavedGameWritten(SavedGameStatus status, const SavedGame& game);
  // Size of a save's cover picture.
  static constexpr int kCoverWidth = 1024;
  static constexpr int kCoverHeight = 700;
  // The cover picture of a save: the screen's lower part (as wide as the screen, 700 pixels
  // high per whole 1024 of width) scaled to kCoverWidth x kCoverHeight, as PNG (empty when
  // nothing was drawn).
  static std::vector<std::uint8_t> getScreenshot();

  const char* typeName() const override { return "PlayGames"; }
  // Fields: panelIsSignIn, buttonSignIn, buttonUiSave; handlers: showLeaderBoard,
  // showArchivements, signIn, loadFromCloud.
  void fields(engine::FieldBinder& f) override;
  // Shows the signed-out state, registers the widgets and wires their clicks.
  void awake() override;
  // Automatic sign-in.
  void start() override;
  // Keys of a screen that carries the component: G signs in (signed out) or shows the
  // leaderboards, A the achievements (signing in first when signed out), C loads a saved
  // game when the load button is shown.
  bool onKey(const engine::KeyEvent& key) override;
  // Button handler: showLeaderBoardStatic().
  void showLeaderBoard();
  // Button handler: showArchivementsStatic().
  void showArchivements();

 private:
  static std::shared_ptr<SocialProvider>& provider_();
};

}  // namespace valomir
