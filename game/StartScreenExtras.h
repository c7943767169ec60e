// The start screen's daily-challenge and statistics buttons and its keys: 1 to 4 pick the
// mode, D plays the day's challenge (or shows its result once played), T opens the
// statistics, M mutes and unmutes sound and speech. At start it applies the remembered mute
// and puts back the game's keys when a run was killed during a challenge.
#pragma once

#include "engine/Component.h"

namespace engine {
class Text;
}

namespace valomir {

class StartScreenExtras : public engine::Component {
 public:
  // Pref: 1 while the player has muted the game with M.
  static constexpr const char* kMutedKey = "keys_muted";
  // Pref: the speech switch as it was when M muted it, given back on unmute.
  static constexpr const char* kSpeechBeforeMuteKey = "keys_muted_speech";
  // Scene of the statistics.
  static constexpr const char* kStatsScene = "StatsScene";

  engine::Handle<engine::Text> textDaily;  // label of the daily button: play, or today's result

  // The daily button: today's challenge, or its result.
  void openDaily();
  // The statistics button.
  void openStats();
  // M: mutes sound and speech, or gives them back; remembered.
  static void toggleMute();
  // Applies the remembered mute to the sound output.
  static void applyMute();

  const char* typeName() const override { return "StartScreenExtras"; }
  // The label above and the handlers for the buttons.
  void fields(engine::FieldBinder& f) override;
  // Recovers a cut-short challenge and labels the daily button.
  void start() override;
  // 1..4, D, T and M.
  bool onKey(const engine::KeyEvent& key) override;
};

}  // namespace valomir
