#include "game/AnswerPanel.h"

#include <algorithm>
#include <cmath>

#include "core/GamePref.h"
#include "engine/Context.h"
#include "engine/Random.h"
#include "game/CanvasGame.h"
#include "game/FourChoicesPanel.h"
#include "game/HigherLowerPanel.h"
#include "game/NumberPadPanel.h"
#include "game/PriceRandom.h"
#include "game/TrueFalsePanel.h"
#include "game/Widgets.h"

namespace valomir {

std::unique_ptr<AnswerPanel> AnswerPanel::forMode(int mode, CanvasGame& game) {
  switch (mode) {
    case GamePref::TEMA_JOC_2_4ANWSERS:
      return std::make_unique<FourChoicesPanel>(game);
    case GamePref::TEMA_JOC_3_TRUE_FALSE:
      return std::make_unique<TrueFalsePanel>(game);
    case GamePref::TEMA_JOC_4_MORE_OR_LESS:
      return std::make_unique<HigherLowerPanel>(game);
    default:
      return std::make_unique<NumberPadPanel>(game);
  }
}

void AnswerPanel::help50() {
  // A window half the price wide, placed at random around it so that neither its middle
  // nor its ends give the price away, with its ends rounded outward to a plain step.
  const double preu = std::max(0.0, static_cast<double>(game_.correctAnswer));
  const double offset = game_.ctx().random->range(0.1f, 0.4f);
  const double step = preu >= 10 ? 1.0 : (preu >= 1 ? 0.1 : 0.01);
  const double low = std::max(0.0, std::floor(preu * (1.0 - offset) / step) * step);
  double high = std::ceil(preu * (1.5 - offset) / step) * step;
  if (high <= low) high = low + step;
  widgets::setText(game_.textAjuda,
                   game_.getPriceWithMoneda(PriceRandom::formatF2(static_cast<float>(low))) +
                       " \u2013 " +
                       game_.getPriceWithMoneda(PriceRandom::formatF2(static_cast<float>(high))));
  widgets::show(game_.panelAjuda, true);
}

}  // namespace valomir
