// The start screen's daily-challenge and statistics buttons and their keys: D plays the
// day's challenge (or shows its result once played), T opens the statistics. At start it
// puts back the game's keys when a run was killed during a challenge.
#pragma once

#include "engine/Component.h"

namespace engine {
class Text;
}

namespace valomir {

class StartScreenExtras : public engine::Component {
 public:
  // Scene of the statistics.
  static constexpr const char* kStatsScene = "StatsScene";

  engine::Text* textDaily = nullptr;  // label of the daily button: play, or today's result

  // The daily button: today's challenge, or its result.
  void openDaily();
  // The statistics button.
  void openStats();

  const char* typeName() const override { return "StartScreenExtras"; }
  // The label above and the handlers for the buttons.
  void fields(engine::FieldBinder& f) override;
  // Recovers a cut-short challenge and labels the daily button.
  void start() override;
  // D and T.
  bool onKey(const engine::KeyEvent& key) override;
};

}  // namespace valomir
