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
  // A price range that holds the shown price as well as the real one, so that neither
  // lies outside it; it is placed around the shown price (evenly on either side, in
  // proportion) and its width comes partly from chance, so it narrows the real price down
  // without telling which side of the shown one it lies on or whether it is the same.
  void help50() override;

 protected:
  // Remembers the price put into textAnswer (two decimals, no currency).
  void setShown(const std::string& number);
  std::string shownNumber_;  // the price being judged, as shown
};

}  // namespace valomir
