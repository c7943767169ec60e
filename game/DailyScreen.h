// The result of the day's challenge, in "DailyScene": the date, one shape per question by
// closeness, the points, the current and best streak, a legend of the shapes, and buttons
// to share the spoiler-free text, open the statistics and go back. Return or Escape goes
// back to the start screen; S shares, T opens the statistics, P plays.
#pragma once

#include "engine/Component.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace valomir {

class DailyScreen : public engine::Component {
 public:
  // Scene opened by the back button and by Escape.
  static constexpr const char* kBackScene = "MainScene";
  // Scene of the statistics.
  static constexpr const char* kStatsScene = "StatsScene";

  engine::Handle<engine::Text> textDate;       // the day of the attempt
  engine::Handle<engine::Text> textMarks;      // one shape per question
  engine::Handle<engine::Text> textPoints;     // the points of the day
  engine::Handle<engine::Text> textStreak;     // current and best streak
  engine::Handle<engine::Text> textLegend;     // what each shape means
  engine::Handle<engine::Button> buttonPlay;   // shown while today's challenge is still to play
  engine::Handle<engine::Button> buttonShare;  // shown once it was played

  // Plays today's challenge (when it is still to play).
  void play();

  // Puts the share text on the clipboard (or the platform's share sheet).
  void share();
  // Opens the statistics.
  void openStats();
  // Back to the start screen.
  void back();

  const char* typeName() const override { return "DailyScreen"; }
  // The widgets above and the handlers for the buttons.
  void fields(engine::FieldBinder& f) override;
  // Fills the screen from today's attempt.
  void start() override;
  // Return and Escape go back, S shares.
  bool onKey(const engine::KeyEvent& key) override;
};

}  // namespace valomir
