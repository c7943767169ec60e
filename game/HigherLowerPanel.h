// Mode 4: a made-up price is shown and the player says whether the real price is higher
// (b1MoreLess, true) or lower (b2MoreLess, false); the two buttons of mode 3 carry arrows
// and the labels "more" and "less".
#pragma once

#include "game/TrueFalsePanel.h"

namespace valomir {

class HigherLowerPanel : public TrueFalsePanel {
 public:
  using TrueFalsePanel::TrueFalsePanel;
  int gradingMode() const override;
  // The two buttons with their arrows.
  void open() override;
  // A made-up price to judge, and the labels "more" and "less".
  void prepare(const Item& product) override;
};

}  // namespace valomir
