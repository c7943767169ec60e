// The answer panel of one game mode of the one-product game: how the question is put to the
// player (a number pad, four prices, a shown price to judge), which keys answer it, what the
// hints do, and how the chosen button shows the verdict. CanvasGame runs the question cycle
// and asks its panel for everything that depends on the mode; forMode() is the only place
// that tells the modes apart.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "catalogue/Item.h"

namespace valomir {

class CanvasGame;

class AnswerPanel {
 public:
  // The panel of `mode` (a stored mode outside 1 to 4 gets the number pad).
  static std::unique_ptr<AnswerPanel> forMode(int mode, CanvasGame& game);

  explicit AnswerPanel(CanvasGame& game) : game_(game) {}
  virtual ~AnswerPanel() = default;
  AnswerPanel(const AnswerPanel&) = delete;
  AnswerPanel& operator=(const AnswerPanel&) = delete;

  // The mode whose rule grades this panel's answers.
  virtual int gradingMode() const = 0;
  // Shows the panel for a question being set up (the result panel is already hidden).
  virtual void open() = 0;
  // Prepares the answer of a question just set up, with the answer cleared.
  virtual void prepare(const Item& /*product*/) {}
  // After grading: the chosen button shows the verdict.
  virtual void showChoice() {}
  // The mode's keys; true when the key was taken.
  virtual bool onKey(const std::string& /*key*/) { return false; }
  // The fifty-fifty hint, paid for: a price range that holds the real price.
  virtual void help50();
  // Whether the paid reset has anything to clear in this mode: only a typed answer does.
  virtual bool offersReset() const { return false; }
  // Whether this mode cannot ask a product priced 0.
  virtual bool needsPricedProduct() const { return false; }

 protected:
  CanvasGame& game_;
};

}  // namespace valomir
