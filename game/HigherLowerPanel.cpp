/*
 * Builds on the two-button panel it derives from, replacing the mode that grades, the pictures on
 * the buttons and the tags of their labels.
 */
#include "game/HigherLowerPanel.h"

#include <utility>

#include "core/GamePref.h"
#include "core/TextScript.h"
#include "engine/GameObject.h"
#include "game/CanvasGame.h"
#include "game/Widgets.h"

namespace valomir {

int HigherLowerPanel::gradingMode() const {
  return GamePref::TEMA_JOC_4_MORE_OR_LESS;
}

void HigherLowerPanel::open() {
  // The base opens first, so the arrows set afterwards are the pictures that stay.
  TrueFalsePanel::open();
  widgets::setSprite(game_.image2Answers1, game_.spriteArrowDown);
  widgets::setSprite(game_.image2Answers2, game_.spriteArrowUp);
}

void HigherLowerPanel::prepare(const Item& product) {
  setShown(game_.createPriceRandom(product.preu()));
  // The same two buttons ask "true or false?" in mode 3; here they ask which way.
  for (auto [button, tag] :
       {std::pair{game_.b1MoreLess, "more"}, std::pair{game_.b2MoreLess, "less"}}) {
    // An unset button or one without a text child gives null here and is skipped.
    TextScript* label =
        button ? button->gameObject().getComponentInChildren<TextScript>() : nullptr;
    if (label) label->setTagName(tag);
  }
}

}  // namespace valomir
