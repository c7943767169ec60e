/*
 * Runs the timed launch of a reward's coins as a coroutine. start() writes the label and packs the
 * daily gift's fields into a CoinFlight, which flyCoins() takes by value, so the flight keeps its
 * own copy across its waits. Each coin is created, placed, configured and only then started.
 */
#include "coins/CoinsEffect.h"

#include "coins/CoinEffect.h"
#include "coins/DailyCoinsManager.h"
#include "core/Logs.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "engine/Text.h"

namespace valomir {

void CoinsEffect::fields(engine::FieldBinder& f) {
  f.field("coinEffectPref", coinEffectPref);
  f.field("coinsNewCoins", coinsNewCoins);
  f.field("coinsUpMeter", coinsUpMeter);
  f.field("paquetCoin", paquetCoin);
  f.field("textCoinDown", textCoinDown);
}

void CoinsEffect::start() {
  if (textCoinDown) textCoinDown->setText("+" + std::to_string(DailyCoinsManager::coinsToUp));
  startRoutine(createCoinsEffect());
}

// Copies the handles at the moment of the call, so coinsUpMeter has to be set before start() runs;
// a later change does not reach this flight.
engine::Task CoinsEffect::createCoinsEffect() {
  CoinFlight flight;
  flight.coinTemplate = coinEffectPref;
  flight.origin = coinsNewCoins;
  flight.target = coinsUpMeter;
  flight.label = textCoinDown;
  flight.bundle = paquetCoin;
  flight.count = DailyCoinsManager::coinsToUp;
  flight.flightTime = FLIGHT_TIME;
  flight.interval = INTERVAL;
  flight.firstWait = FIRST_WAIT;
  flight.finalWait = FINAL_WAIT;
  return flyCoins(std::move(flight));
}

engine::Task CoinsEffect::flyCoins(CoinFlight flight) {
  co_await engine::wait(flight.firstWait);
  engine::Engine* eng = engine::hasContext() ? engine::context().engine : nullptr;
  for (int i = 0; i < flight.count && eng; ++i) {
    engine::GameObject* coin = eng->instantiate(flight.coinTemplate, flight.origin.get());
    // Leaving the loop rather than the routine still reaches the final wait and hides the bundle.
    if (!coin) break;
    auto* effect = coin->getComponentInChildren<CoinEffect>();
    if (!effect) {
      Logs::warn("coin template " + flight.coinTemplate + " has no CoinEffect");
      eng->destroy(*coin);
      break;
    }
    if (flight.origin) {
      coin->transform().scale = flight.origin->transform().scale;
      CoinEffect::setWorldPosition(*coin, CoinEffect::worldPosition(*flight.origin));
    }
    if (flight.flightTime > 0) effect->timeTakenDuringLerp = flight.flightTime;
    effect->target = flight.target;
    effect->textDown = flight.label;
    effect->StartLerping();
    co_await engine::wait(flight.interval);
  }
  // The interval also follows the last coin: with ten daily coins, it starts at 1 + 9 × 0.15 =
  // 2.35 s and the bundle hides at 2.7 s.
  co_await engine::wait(flight.finalWait);
  if (flight.bundle) flight.bundle->setActive(false);
}

}  // namespace valomir
