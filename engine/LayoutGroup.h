// Places the active children of its object: a grid of fixed cells (filled row by row,
// `columns` per row, centred) or a vertical or horizontal list, with spacing and padding.
// The layout is applied whenever a child is added, shown or hidden (checked each frame).
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class LayoutKind { Grid, Vertical, Horizontal };

class LayoutGroup : public Component {
 public:
  const char* typeName() const override { return "LayoutGroup"; }
  // kind ("grid"|"vertical"|"horizontal"), cellSize, spacing, padding (top), columns,
  // fitContent (grow the object's height to hold every row, for scroll views)
  void fields(FieldBinder& f) override;
  void start() override;
  void update(float dt) override;
  // Places the children now.
  void apply();

  LayoutKind kind = LayoutKind::Grid;
  Vec2 cellSize{200, 200};
  Vec2 spacing{10, 10};
  float padding = 0;
  int columns = 3;
  bool fitContent = false;

 private:
  std::size_t lastSignature_ = 0;
  float baseHeight_ = -1;  // the object's own height before fitContent grew it
};

}  // namespace engine
