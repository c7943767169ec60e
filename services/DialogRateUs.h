// The rate prompt: after the game has been started often enough and over long enough, it
// asks the player to rate it in the store, unless another dialog (the maker's notice) was
// shown in this launch.
//
// It counts its own starts in "LaunchCount1" and keeps the first counted start in
// "FirtsLaunch" as seconds since 1970 in a 32-bit float, so a present-day stamp is held to
// a multiple of 128 seconds; the two-day check is made in 32-bit floats too.
#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace valomir {

class DialogRateUs : public engine::Component {
 public:
  // Preference keys.
  static constexpr const char* DONT_SHOW_AGAIN_KEY = "dontShowAgainRate2";  // 1: never again
  static constexpr const char* LAUNCH_COUNT_KEY = "LaunchCount1";           // starts counted
  static constexpr const char* FIRST_LAUNCH_KEY = "FirtsLaunch";            // first counted start
  // Paths of the buttons below body.
  static constexpr const char* BUTTON_RATE_NOW_PATH = "ImageBackground/Buttons/ButtonRateNow";
  static constexpr const char* BUTTON_NO_THANKS_PATH = "ImageBackground/Buttons/ButtonNoThanks";
  // Origin of the time stamps: 1970-01-01 00:00:00 UTC, in seconds of the wall clock.
  static constexpr std::int64_t UnixEpoch = 0;

  // The dialog, hidden until shown.
  engine::Handle<engine::GameObject> body;
  // Found under body when the dialog shows.
  engine::Handle<engine::Button> buttonRateNow;
  engine::Handle<engine::Button> buttonNoThanks;
  // Days that must pass after the first counted start.
  int DAYS_UNTIL_PROMPT = 2;
  // Starts that must be counted.
  int LAUNCH_UNTIL_PROMPT = 8;

  const char* typeName() const override { return "DialogRateUs"; }
  // Fields: body, DAYS_UNTIL_PROMPT, LAUNCH_UNTIL_PROMPT.
  void fields(engine::FieldBinder& f) override;
  // Keeps the dialog hidden until the check shows it.
  void awake() override;
  // The prompt check.
  void start() override;

  // The current UTC time in whole seconds since UnixEpoch (truncated; seconds, not millis).
  static std::int64_t GetCurrentUnixTimestampMillis();
  // The check ran in this run: "LaunchCount1" counts launches, not returns to the start
  // screen, and the prompt shows at most once a launch. Kept in the session.
  static bool& countedThisLaunch();
  // Whether "dontShowAgainRate2" holds 1.
  static bool isDontShowAgain();
  // Sets "dontShowAgainRate2" to 1.
  static void dontShowAgain();
  // Reads "LaunchCount1".
  static int getLaunchCount();
  // Writes "LaunchCount1".
  static void saveLaunchCount(int count);
  // Reads "FirtsLaunch".
  static float getFirtsLaunch();
  // Stores the current time stamp as a 32-bit float.
  static void saveFirtsLaunch();

  // Button handler: never prompt again, open this game's store page, hide the dialog.
  void rateNow();
  // Button handler: start a new count of starts, hide the dialog.
  void noThanks();
};

}  // namespace valomir
