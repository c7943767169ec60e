// Keyboard play on the category screen: the arrows move a highlight over the grid of
// category buttons (Left and Right along a row, Up and Down by a row), the scroll view
// follows it, and Return presses the highlighted button as a tap would. The highlight (a
// clear tint) shows only while the player uses keys.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Button;
class GameObject;
class ScrollRect;
}  // namespace engine

namespace valomir {

class CategoryKeys : public engine::Component {
 public:
  // A scroll longer than any list, to reach one of its ends.
  static constexpr float kCanvasHeight = 1280;

  // The tint of the highlighted button, clearer than a hover's.
  engine::Color focusColor{0.80f, 0.87f, 1.0f, 1};
  // The grid that holds the category buttons (its layout gives the columns).
  engine::Handle<engine::GameObject> canvas;
  // The scroll view around the grid, moved to keep the highlight in sight.
  engine::Handle<engine::ScrollRect> view;

  // The index the highlight moves to from `from` for an arrow key among `count` buttons
  // laid out in `columns`; `from` itself when the key is no arrow or the move leaves the grid.
  static int moveFocus(int from, const std::string& key, int count, int columns);
  // The index of the highlighted button among the grid's, in layout order.
  int focus = 0;
  // The button the highlight is drawn on, null while it is hidden.
  engine::Button* marked() const { return marked_.get(); }

  const char* typeName() const override { return "CategoryKeys"; }
  // Fields: focusColor, canvas, view, focus.
  void fields(engine::FieldBinder& f) override;
  // Shows the highlight to a keyboard player, hides it once the player taps.
  void update(float deltaTime) override;
  // Arrows and Return.
  bool onKey(const engine::KeyEvent& key) override;

 private:
  std::vector<engine::Button*> buttons() const;
  int columns() const;
  void mark(engine::Button* button, bool on);
  void bringIntoView(engine::Button& button);
  engine::Handle<engine::Button> marked_;
};

}  // namespace valomir
