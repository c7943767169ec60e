#include "game/FourChoicesPanel.h"

#include <algorithm>
#include <vector>

#include "core/GamePref.h"
#include "core/Logs.h"
#include "engine/Context.h"
#include "engine/Random.h"
#include "game/CanvasGame.h"
#include "game/PriceRandom.h"
#include "game/StringUtil.h"
#include "game/Widgets.h"

namespace valomir {

using namespace widgets;

namespace {

// Attempts at a made-up price that differs from those already on the buttons; a real
// price of at least 0.01 needs a handful, so running out means a price of 0 got through.
constexpr int kMaxPriceAttempts = 10000;

}  // namespace

int FourChoicesPanel::gradingMode() const {
  return GamePref::TEMA_JOC_2_4ANWSERS;
}

void FourChoicesPanel::open() {
  show(game_.canvasNumbers, false);
  show(game_.canvas4Answers, true);
}

void FourChoicesPanel::prepare(const Item& product) {
  const float preu = product.preu();
  std::vector<std::string> prices{PriceRandom::formatF2(preu)};
  for (int attempt = 0; prices.size() < 4 && attempt < kMaxPriceAttempts; ++attempt) {
    std::string made = game_.createPriceRandom(preu);
    if (std::find(prices.begin(), prices.end(), made) == prices.end())
      prices.push_back(std::move(made));
  }
  if (prices.size() < 4)
    Logs::error("CanvasGame: only " + std::to_string(prices.size()) + " different prices for " +
                product.imatge() + "; the other buttons stay away");
  StringUtil::Shuffle(prices);
  for (int i = 0; i < 4; ++i) {
    engine::Button* button = game_.getButton(i + 1);
    const bool used = i < static_cast<int>(prices.size());
    // The answer is empty here, so each label is the plain price text.
    setText(labelOf(button), used ? game_.getAnswerWithMoneda(prices[i]) : "");
    show(button, used);
    setInteractable(button, used);
  }
}

bool FourChoicesPanel::onKey(const std::string& k) {
  // The keys press the buttons, so a removed or closed button stays unpressable.
  if (!shown(game_.canvas4Answers) || k.size() != 1 || k[0] < '1' || k[0] > '4') return false;
  game_.pressButton(game_.getButton(k[0] - '0'));
  return true;
}

void FourChoicesPanel::help50() {
  const std::string real = game_.getPriceWithMoneda(PriceRandom::formatF2(game_.correctAnswer));
  std::vector<engine::Button*> wrong;
  for (int num = 1; num <= 4; ++num) {
    engine::Button* button = game_.getButton(num);
    if (button && button->gameObject().activeSelf() && textOf(labelOf(button)) != real)
      wrong.push_back(button);
  }
  for (int removed = 0; removed < 2 && !wrong.empty(); ++removed) {
    const int at = game_.ctx().random->range(0, static_cast<int>(wrong.size()));
    show(wrong[at], false);
    wrong.erase(wrong.begin() + at);
  }
}

}  // namespace valomir
