// Mode 1: the price is typed on the number pad, or with the keys: digits and "." type,
// Backspace clears, Return submits.
#pragma once

#include "game/AnswerPanel.h"

namespace valomir {

class NumberPadPanel : public AnswerPanel {
 public:
  using AnswerPanel::AnswerPanel;
  int gradingMode() const override;
  // Shows the number pad.
  void open() override;
  // Digits and "." type, Backspace clears, Return submits (while the pad is shown).
  bool onKey(const std::string& key) override;
  // The paid reset clears the typed answer.
  bool offersReset() const override { return true; }
};

}  // namespace valomir
