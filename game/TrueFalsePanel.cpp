#include "game/TrueFalsePanel.h"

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
  game_.setAnswerText(game_.getAnswerWithMoneda(real ? PriceRandom::formatF2(preu)
                                                     : game_.createPriceRandom(preu)));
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
