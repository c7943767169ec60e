// Mode 3: one price is shown, the real one or a made-up one with even odds, and the player
// says whether it is the real price: b1MoreLess sends true, b2MoreLess false (Left and Right
// press them). After the answer the chosen button slides outward and the other goes.
#pragma once

#include "game/AnswerPanel.h"

namespace valomir {

class TrueFalsePanel : public AnswerPanel {
 public:
  using AnswerPanel::AnswerPanel;
  int gradingMode() const override;
  // Shows the two buttons at their home places, clickable.
  void open() override;
  // Puts the price to be judged into textAnswer.
  void prepare(const Item& product) override;
  // The chosen button slides outward, the other goes; the speech bubble follows a true one.
  void showChoice() override;
  // Left and Right press the two buttons.
  bool onKey(const std::string& key) override;
};

}  // namespace valomir
