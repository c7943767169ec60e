/*
 * Connects a screen's sign-in widgets, the leaderboard and achievement screens and the cloud save
 * to the active SocialProvider. Widgets, switches, provider and queued requests sit in one
 * session-wide PlayGamesState, so static callbacks can handle results that arrive after a call has
 * returned. awake() must run before start(), because it registers the widgets and sets the cloud
 * switch that signInResult() reads. A screen requested while signed out waits in a queue that
 * signInResult() empties. Saving and loading are chains of callbacks in which mSaving tells
 * SavedGameOpened() whether to write or to read.
 */
#include "services/PlayGames.h"

#include <cstdio>
#include <utility>

#include "core/GamePref.h"
#include "core/Logs.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "engine/ImageData.h"
#include "engine/PrefStore.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Settings.h"
#include "services/GPSID.h"
#include "services/LocalGamesProvider.h"

namespace valomir {

namespace {

engine::PrefStore& prefs() {
  return *engine::context().prefs;
}

std::string trimmed(const std::string& s) {
  auto blank = [](char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
  };
  // The range from first up to last is kept: for a space, "ab" and a newline they end at 1 and 3,
  // which gives "ab". Blank text makes them meet and gives an empty string.
  std::size_t first = 0, last = s.size();
  while (first < last && blank(s[first])) ++first;
  while (last > first && blank(s[last - 1])) --last;
  return s.substr(first, last - first);
}

struct PlayGamesState {
  engine::Handle<engine::GameObject> panelSignInStatic;
  engine::Handle<engine::Button> buttonsIsSignInStatic;
  engine::Handle<engine::Button> buttonLeaderBoard;
  engine::Handle<engine::Button> buttonArchievements;
  bool isSaveClound = false;
  bool mSaving = false;
  std::shared_ptr<SocialProvider> provider;
  // What the player asked for before a sign-in, run once it has worked.
  std::vector<std::function<void()>> afterSignIn;
};

PlayGamesState& state() {
  return engine::session().get<PlayGamesState>();
}

}  // namespace

engine::Handle<engine::GameObject>& PlayGames::panelSignInStatic() {
  return state().panelSignInStatic;
}

engine::Handle<engine::Button>& PlayGames::buttonsIsSignInStatic() {
  return state().buttonsIsSignInStatic;
}

engine::Handle<engine::Button>& PlayGames::buttonLeaderBoard() {
  return state().buttonLeaderBoard;
}

engine::Handle<engine::Button>& PlayGames::buttonArchievements() {
  return state().buttonArchievements;
}

bool& PlayGames::isSaveClound() {
  return state().isSaveClound;
}

bool& PlayGames::mSaving() {
  return state().mSaving;
}

std::shared_ptr<SocialProvider>& PlayGames::provider_() {
  return state().provider;
}

SocialProvider& PlayGames::provider() {
  // Built on demand, so a null left by setProvider() is replaced at the next call. Fetch the
  // provider again for each use instead of keeping the reference, which setProvider() can leave
  // dangling.
  if (!provider_()) provider_() = std::make_shared<LocalGamesProvider>();
  return *provider_();
}

void PlayGames::setProvider(std::shared_ptr<SocialProvider> p) {
  provider_() = std::move(p);
}

void PlayGames::activateProvider() {
  provider();
}

// Asking has a side effect: the first call stores 1 as the first-time mark and answers yes without
// reading the other preference. Later calls say yes while "automaticSignIN" is 0, which is also
// how a missing value reads.
bool PlayGames::automaticSignIN() {
  if (isFirtstTimeAutomatic()) {
    saveFirstTime(1);
    return true;
  }
  return prefs().getInt(AUTOMATIC_SIGN_IN_KEY, 0) == 0;
}

void PlayGames::setAutomaticSignIN(int value) {
  prefs().setInt(AUTOMATIC_SIGN_IN_KEY, value);
}

bool PlayGames::isFirtstTimeAutomatic() {
  return prefs().getInt(FIRST_TIME_AUTOMATIC_KEY, 0) == 0;
}

void PlayGames::saveFirstTime(int value) {
  prefs().setInt(FIRST_TIME_AUTOMATIC_KEY, value);
}

void PlayGames::InicioSesionGooglePlayStatic() {
  provider().authenticate([](bool success) { signInResult(success); });
}

void PlayGames::signInThen(std::function<void()> then) {
  // An empty function is left out because calling it later would throw. Queuing comes before the
  // sign-in so that a result delivered inside that call still finds the request.
  if (then) state().afterSignIn.push_back(std::move(then));
  InicioSesionGooglePlayStatic();
}

void PlayGames::signInResult(bool success) {
  // Emptied before anything runs, so a callback that asks for another sign-in adds to a fresh
  // queue and not to the vector being looped over. A failure drops the waiting requests; with two
  // waiting, the first success runs both.
  std::vector<std::function<void()>> then = std::exchange(state().afterSignIn, {});
  // The screen that asked may be gone by now; its widgets then read as null.
  if (success) {
    if (panelSignInStatic()) panelSignInStatic()->setActive(true);
    if (buttonsIsSignInStatic()) buttonsIsSignInStatic()->gameObject().setActive(false);
    setAutomaticSignIN(0);
    if (isSaveClound()) {
      // The game is opened twice: this call writes through SavedGameOpened(), and the next reads
      // back through OnSavedGameOpened(), which ignores mSaving.
      SaveToCloud(SAVED_GAME_NAME);
      OpenSavedGame(SAVED_GAME_NAME);
    }
    // The screens the player pressed for while signed out open now, as long as the
    // player is still where they were asked for (a screen left since asks nothing).
    for (auto& f : then) f();
  } else {
    if (panelSignInStatic()) panelSignInStatic()->setActive(false);
    if (buttonsIsSignInStatic()) buttonsIsSignInStatic()->gameObject().setActive(true);
  }
}

namespace {

// Runs `show` now when signed in, else after a sign-in that works, and only while the
// screen that asked is still the one shown.
void showSignedIn(std::function<void()> show) {
  if (PlayGames::provider().isAuthenticated()) {
    show();
    return;
  }
  engine::Engine* eng = engine::context().engine;
  engine::Handle<engine::GameObject> asked = eng && eng->scene() ? &eng->scene()->root() : nullptr;
  // Recorded now because a null handle later has two possible meanings: there was no scene when
  // the request was made, and show still runs, or the scene has gone since, and it does not.
  const bool onScreen = static_cast<bool>(asked);
  PlayGames::signInThen([show = std::move(show), asked, onScreen] {
    if (!onScreen || asked) show();
  });
}

}  // namespace

void PlayGames::showLeaderBoardStatic() {
  showSignedIn([] { provider().showLeaderboardUI(); });
}

void PlayGames::showLeaderBoard(const std::string& id) {
  // The id is captured by value, since the sign-in result can come after the caller's string is
  // gone.
  showSignedIn([id] { provider().showLeaderboardUI(id); });
}

void PlayGames::showLeaderBoardGameMode() {
  std::string id = GPSID::leaderboardOfMode(GamePref::getGameMode());
  if (!id.empty()) showLeaderBoard(id);
}

void PlayGames::reportScore(int points) {
  std::string id = GPSID::leaderboardOfMode(GamePref::getGameMode());
  if (!id.empty()) reportScore(points, id);
}

void PlayGames::reportScore(int points, const std::string& id) {
  // Unlike the screens, a score neither starts a sign-in nor waits in the queue for one.
  provider().reportScore(trimmed(id), static_cast<std::int64_t>(points));
}

void PlayGames::showArchivementsStatic() {
  showSignedIn([] { provider().showAchievementsUI(); });
}

std::string PlayGames::archievementFor(int mode, bool correctes) {
  switch (mode) {
    case 1:
      return correctes ? GPSID::achievement_acertar__escribir_valomir()
                       : GPSID::achievement_finalizar__escribir_valomir();
    case 2:
      return correctes ? GPSID::achievement_acertar__escoger_valomir()
                       : GPSID::achievement_finalizar__escoger_valomir();
    case 3:
      // Modes 3 and 4 have an achievement for finishing but none for right answers, so in mode 3
      // unlockArchievement(true) gets an empty id and reports nothing.
      return correctes ? std::string() : GPSID::achievement_finalizar__correcto_o_incorrecto();
    case 4:
      return correctes ? std::string() : GPSID::achievement_finalizar__el_ms_caro();
    default:
      return {};
  }
}

void PlayGames::unlockArchievement(bool correctes) {
  std::string id = archievementFor(GamePref::getGameMode(), correctes);
  if (!id.empty()) unlockArchievement(id);
}

void PlayGames::unlockArchievement(const std::string& id) {
  provider().reportProgress(trimmed(id), 100.0);
}

void PlayGames::SaveToCloud(const std::string& filename) {
  if (!provider().isAuthenticated()) return;
  Logs::info("Saving progress to the cloud...");
  // Set before the open is requested, because SavedGameOpened() reads the flag when the result
  // arrives.
  mSaving() = true;
  provider().openSavedGame(filename, SavedGameOpened);
}

void PlayGames::OpenSavedGame(const std::string& filename) {
  provider().openSavedGame(filename, OnSavedGameOpened);
}

void PlayGames::LoadFromCloud() {
  Logs::info("Loading game progress from the cloud.");
  // Clears what an earlier SaveToCloud() left set; otherwise the picked game would be overwritten
  // with the current progress instead of being read.
  mSaving() = false;
  provider().showSavedGamesPicker("Select saved game to load", 4, SavedGameSelected);
}

void PlayGames::SavedGameSelected(SavedGameStatus status, const SavedGame& game) {
  if (status != SavedGameStatus::Success) {
    Logs::warn(std::string("Error selecting save game: ") + savedGameStatusName(status));
    return;
  }
  Logs::info("opening saved game:  " + game.description);
  provider().openSavedGame(game.filename, SavedGameOpened);
}

void PlayGames::SavedGameOpened(SavedGameStatus status, const SavedGame& game) {
  if (status != SavedGameStatus::Success) {
    Logs::warn(std::string("Error opening game: ") + savedGameStatusName(status));
    return;
  }
  if (mSaving()) {
    SavedGameUpdate update;
    engine::LocalDateTime now;
    if (engine::context().wallClock) now = engine::context().wallClock->local();
    // This is the local time of day in seconds: 13:05:09 gives 13 * 3600 + 5 * 60 + 9 = 47109.
    update.playedSeconds = now.hour * 3600.0 + now.minute * 60.0 + now.second;
    char when[32];
    std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d:%02d", now.year, now.month, now.day,
                  now.hour, now.minute, now.second);
    update.description = std::string("Saved game at ") + when;
    update.coverPng = getScreenshot();
    provider().commitSavedGame(game, GamePref::getProgress(), update, OnSavedGameWritten);
  } else {
    provider().readSavedGame(game, OnSavedGameDataRead);
  }
}

void PlayGames::OnSavedGameOpened(SavedGameStatus status, const SavedGame& game) {
  if (status == SavedGameStatus::Success) provider().readSavedGame(game, OnSavedGameDataRead);
}

void PlayGames::OnSavedGameDataRead(SavedGameStatus status, const std::vector<std::uint8_t>& data) {
  if (status == SavedGameStatus::Success)
    GamePref::saveProgress(std::string(data.begin(), data.end()));
}

void PlayGames::OnSavedGameWritten(SavedGameStatus, const SavedGame&) {}

std::vector<std::uint8_t> PlayGames::getScreenshot() {
  engine::Screen* screen = engine::context().screen;
  if (!screen) return {};
  // As wide as the screen, 700 pixels high per whole 1024 of width, from the lower left.
  int w = screen->width();
  // Integer division counts the whole 1024s, and max keeps the factor at 1 on narrower screens. A
  // 1920 x 1080 screen gives 700 rows starting at row 380; 2048 x 1536 gives 1400 rows starting at
  // row 136. A screen with fewer rows than that is captured at full height.
  int h = std::min(screen->height(), 700 * std::max(1, w / 1024));
  std::optional<engine::ImageData> shot = screen->capture(0, screen->height() - h, w, h);
  if (!shot || shot->empty()) return {};
  engine::ImageData cover = engine::scaledImage(*shot, kCoverWidth, kCoverHeight);
  if (cover.empty()) return {};
  std::string png = engine::encodePng(cover);
  return {png.begin(), png.end()};
}

void PlayGames::fields(engine::FieldBinder& f) {
  f.field("panelIsSignIn", panelIsSignIn);
  f.field("buttonSignIn", buttonSignIn);
  f.field("buttonUiSave", buttonUiSave);
  f.method("showLeaderBoard", [this](const std::string&) { showLeaderBoard(); });
  f.method("showArchivements", [this](const std::string&) { showArchivements(); });
  f.method("signIn", [](const std::string&) { InicioSesionGooglePlayStatic(); });
  f.method("loadFromCloud", [](const std::string&) { LoadFromCloud(); });
}

void PlayGames::awake() {
  // The build's setting turns cloud save on; without it the class-wide default stays.
  if (ctx().settings)
    isSaveClound() = ctx().settings->getBool(IS_SAVE_CLOUND_SETTING, isSaveClound());
  if (panelIsSignIn) panelIsSignIn->setActive(false);
  if (buttonSignIn) buttonSignIn->setActive(true);

  // Assigned even when null, so an earlier screen's widgets do not stay registered; signInResult()
  // tests the handles before using them.
  panelSignInStatic() = panelIsSignIn;
  buttonsIsSignInStatic() = buttonSignIn ? buttonSignIn->getComponent<engine::Button>() : nullptr;
  if (buttonsIsSignInStatic()) buttonsIsSignInStatic()->addListener(InicioSesionGooglePlayStatic);

  engine::GameObject* leader = panelIsSignIn ? panelIsSignIn->find("ButtonLeaderBoard") : nullptr;
  buttonLeaderBoard() = leader ? leader->getComponent<engine::Button>() : nullptr;
  if (buttonLeaderBoard()) buttonLeaderBoard()->addListener(showLeaderBoardStatic);

  engine::GameObject* archiv = panelIsSignIn ? panelIsSignIn->find("ButtonArchievements") : nullptr;
  buttonArchievements() = archiv ? archiv->getComponent<engine::Button>() : nullptr;
  if (buttonArchievements()) buttonArchievements()->addListener(showArchivementsStatic);

  if (buttonUiSave && isSaveClound()) {
    buttonUiSave->setActive(true);
    if (auto* b = buttonUiSave->getComponent<engine::Button>()) b->addListener(LoadFromCloud);
  }

  activateProvider();
  provider().setDebugLog(false);
}

void PlayGames::start() {
  if (automaticSignIN()) {
    // Written before the sign-in is requested, because signInResult() puts back 0 on success and
    // may run inside that call. After a failure the 1 stays, so later starts do not ask again
    // until a sign-in has worked.
    setAutomaticSignIN(1);
    InicioSesionGooglePlayStatic();
  }
}

bool PlayGames::onKey(const engine::KeyEvent& key) {
  // Each key presses the button it stands for, so it does only what a tap could do now.
  auto press = [this](engine::GameObject* button) {
    if (!button || !button->activeInHierarchy()) return false;
    return engine().click(*button);
  };
  if (key.key == "G") {
    // While signed out the sign-in button takes the key. Once signInResult() has hidden it,
    // press() returns false and the key goes on to the leaderboard button.
    if (press(buttonSignIn.get())) return true;
    engine::Button* leader = buttonLeaderBoard().get();
    return leader && press(&leader->gameObject());
  }
  if (key.key == "A") {
    engine::Button* archiv = buttonArchievements().get();
    if (archiv && press(&archiv->gameObject())) return true;
    // Signed out the panel is hidden: as on the summary, sign in and then show them.
    if (!buttonSignIn || !buttonSignIn->activeInHierarchy()) return false;
    showArchivementsStatic();
    return true;
  }
  if (key.key == "C") return press(buttonUiSave.get());
  return false;
}

void PlayGames::showLeaderBoard() {
  showLeaderBoardStatic();
}

void PlayGames::showArchivements() {
  showArchivementsStatic();
}

}  // namespace valomir
