#include "game/TrueFalsePanel.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "core/GamePref.h"
#include "engine/Context.h"
#include "engine/Random.h"
#include "game/CanvasGame.h"
#include "game/MoveEffect.h"
#include "game/PriceRandom.h"
#include "game/Widgets.h"

namespace valomir {

using namespace widgets;

int TrueFalsePanel::gradingMode() const {
  return GamePref::TEMA_JOC_3_TRUE_FALSE;
}

void TrueFalsePanel::open() {
  show(game_.canvasNumbers, false);
  show(game_.canvasTrueFalse, true);
  setInteractable(game_.b1MoreLess, true);
  setInteractable(game_.b2MoreLess, true);
  placeAt(game_.b1MoreLess, game_.localPositionB1);
  placeAt(game_.b2MoreLess, game_.localPositionB2);
  show(game_.b1MoreLess, true);
  show(game_.b2MoreLess, true);
}

void TrueFalsePanel::prepare(const Item& product) {
  const float preu = product.preu();
  const bool real = game_.ctx().random->range(0, 1000) < 500;
  setShown(real ? PriceRandom::formatF2(preu) : game_.createPriceRandom(preu));
}

void TrueFalsePanel::setShown(const std::string& number) {
  shownNumber_ = number;
  game_.setAnswerText(game_.getAnswerWithMoneda(number));
}

void TrueFalsePanel::help50() {
  const double real = std::max(0.0, static_cast<double>(game_.correctAnswer));
  double shown = real;
  try {
    if (!shownNumber_.empty()) shown = std::max(0.0, std::stod(shownNumber_));
  } catch (const std::exception&) {
  }
  const double lowest = std::min(real, shown), highest = std::max(real, shown);
  auto stepFor = [](double p) { return p >= 10 ? 1.0 : (p >= 1 ? 0.1 : 0.01); };
  double low = 0, high = 0;
  if (lowest <= 0) {
    const double step = stepFor(highest);
    high = std::max(step, std::ceil(highest * 1.5 / step) * step);
  } else {
    // Its width: the farther of the two prices from the shown one, or, when that is
    // nearer, how far a made-up price of this product strays, each widened a little
    // more by chance. So a narrow range hints that the shown price is the real one but
    // never proves it, and a wide one the reverse.
    const double apart = highest / lowest;
    const double madeUp = std::stod(game_.createPriceRandom(static_cast<float>(real)));
    const double stray = madeUp > 0 ? std::max(madeUp / real, real / madeUp) : 1.0;
    const double spread = std::max(apart, stray) * game_.ctx().random->range(1.1f, 1.3f);
    // As far below the shown price as above it, in proportion: its place in the range
    // says nothing about where the real price lies.
    const double step = stepFor(shown / spread);
    low = std::floor(shown / spread / step) * step;
    high = std::ceil(shown * spread / step) * step;
  }
  widgets::setText(game_.textAjuda,
                   game_.getPriceWithMoneda(PriceRandom::formatF2(static_cast<float>(low))) +
                       " \u2013 " +
                       game_.getPriceWithMoneda(PriceRandom::formatF2(static_cast<float>(high))));
  widgets::show(game_.panelAjuda, true);
}

void TrueFalsePanel::showChoice() {
  // The chosen button stays and slides outward; the other goes.
  const bool isTrue = game_.isTrueButton;
  engine::Button* chosen = (isTrue ? game_.b1MoreLess : game_.b2MoreLess).get();
  engine::Button* other = (isTrue ? game_.b2MoreLess : game_.b1MoreLess).get();
  if (chosen) {
    MoveEffect* slide = chosen->getComponent<MoveEffect>();
    if (!slide) slide = &chosen->gameObject().add<MoveEffect>();
    slide->desti = isTrue ? game_.destiPositionB1 : game_.destiPositionB2;
  }
  show(other, false);
  if (isTrue) {
    placeAt(game_.imageInfo, game_.positionInfoDreta);
    setSprite(game_.imageInfo, game_.spriteSpeechDret);
  }
}

bool TrueFalsePanel::onKey(const std::string& k) {
  if (!shown(game_.canvasTrueFalse) || (k != "Left" && k != "Right")) return false;
  game_.pressButton((k == "Left" ? game_.b1MoreLess : game_.b2MoreLess).get());
  return true;
}

}  // namespace valomir
