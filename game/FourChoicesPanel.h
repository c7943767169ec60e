// Mode 2: four prices on buttons, the real one and three different made-up ones; keys 1 to
// 4 press them. The fifty-fifty takes two wrong ones away.
#pragma once

#include "game/AnswerPanel.h"

namespace valomir {

class FourChoicesPanel : public AnswerPanel {
 public:
  using AnswerPanel::AnswerPanel;
  int gradingMode() const override;
  // Shows the four price buttons.
  void open() override;
  // Labels the buttons (CanvasGame::setButtonAnswers).
  void prepare(const Item& product) override;
  // 1 to 4 press the price buttons still there.
  bool onKey(const std::string& key) override;
  // Two of the wrong prices go, chosen at random.
  void help50() override;
  // Four different prices cannot be made for a product priced 0.
  bool needsPricedProduct() const override { return true; }
};

}  // namespace valomir
