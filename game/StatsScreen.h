// The statistics screen, "StatsScene": per mode and overall games, average and best score
// and share of right answers; for typed prices the closeness and the bias per category;
// the daily streaks; the last games' scores as bars under `chart`. Escape or Return goes
// back to the start screen.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace valomir {

class StatsScreen : public engine::Component {
 public:
  // Scene opened by the back button and by Escape.
  static constexpr const char* kBackScene = "MainScene";
  // Most category lines shown (those with the most answers).
  static constexpr int kMaxCategoryLines = 6;

  engine::Handle<engine::Text> textModes;          // one line per mode played, then all and daily
  engine::Handle<engine::Text> textCategories;     // closeness of typed prices and the bias lines
  engine::Handle<engine::Text> textStreak;         // current and best daily streak
  engine::Handle<engine::GameObject> chart;        // bars of the last games are made under it
  engine::Color barColor{0.18f, 0.37f, 0.67f, 1};  // colour of a bar

  // Back to the start screen.
  void back();
  // The text of the mode lines, as shown (tests).
  static std::string modesText();
  // The text of the category lines, as shown (tests).
  static std::string categoriesText();

  const char* typeName() const override { return "StatsScreen"; }
  // The widgets above and the back handler.
  void fields(engine::FieldBinder& f) override;
  // Fills the texts and builds the bars.
  void start() override;
  // Escape and Return go back.
  bool onKey(const engine::KeyEvent& key) override;

 private:
  void buildChart();
};

}  // namespace valomir
