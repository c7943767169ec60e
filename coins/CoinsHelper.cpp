/*
 * Keeps the stored balance and the number on screen apart while coins fly. The counter shows the
 * balance minus the coins in flight, so each change to either value is followed by updateCoins().
 * A flight goes through creditWithFlight(), then one coinLanded() per coin, then endFlight() for
 * whatever remains. Without a context or preference store, the balance reads as 0 and saving does
 * nothing.
 */
#include "coins/CoinsHelper.h"

#include <algorithm>
#include <limits>

#include "core/Idioma.h"
#include "engine/Context.h"
#include "engine/FieldBinder.h"
#include "engine/PrefStore.h"
#include "engine/Text.h"
#include "shell/Util.h"

namespace valomir {

namespace {

struct CoinCounter {
  engine::Handle<engine::Text> text;
  int coinsInFlight = 0;
};

}  // namespace

engine::Handle<engine::Text>& CoinsHelper::textCoinsStatic() {
  return engine::session().get<CoinCounter>().text;
}

int& CoinsHelper::coinsInFlight() {
  return engine::session().get<CoinCounter>().coinsInFlight;
}

int CoinsHelper::getCoins() {
  if (!engine::hasContext() || !engine::context().prefs) return 0;
  return engine::context().prefs->getInt(gameCoins, 0);
}

std::string CoinsHelper::getCoinsString() {
  return std::to_string(getCoins());
}

void CoinsHelper::saveCoins(int coins) {
  if (!engine::hasContext() || !engine::context().prefs) return;
  engine::context().prefs->setInt(gameCoins, coins);
}

// The balance is a 32-bit number; a sum past its ends stops there instead of wrapping
// into the opposite sign.
void CoinsHelper::saveClamped(std::int64_t coins) {
  constexpr std::int64_t lo = std::numeric_limits<int>::min();
  constexpr std::int64_t hi = std::numeric_limits<int>::max();
  saveCoins(static_cast<int>(coins < lo ? lo : coins > hi ? hi : coins));
}

void CoinsHelper::upCoins(int coins) {
  if (coins <= 0) return;
  // Widened before adding, since the sum of two ints could overflow before saveClamped() sees it:
  // 2147483640 + 10 is stored as 2147483647.
  saveClamped(static_cast<std::int64_t>(getCoins()) + coins);
  updateCoins();
}

void CoinsHelper::upCoins(engine::Component* owner, int coins) {
  Util::showToast(owner, "+ " + std::to_string(coins), TOAST_SECONDS);
  upCoins(coins);
}

void CoinsHelper::downCoins(int coins) {
  saveClamped(static_cast<std::int64_t>(getCoins()) - coins);
  updateCoins();
}

void CoinsHelper::downCoins(engine::Component* owner, int coins) {
  Util::showToast(owner, "- " + std::to_string(coins), TOAST_SECONDS);
  downCoins(coins);
}

bool CoinsHelper::haveCoins(int coins) {
  return getCoins() >= coins;
}

void CoinsHelper::updateCoins() {
  // A counter that went with its screen reads as null and is left alone.
  engine::Text* counter = textCoinsStatic().get();
  if (!counter) return;
  counter->setText(
      std::to_string(static_cast<std::int64_t>(getCoins()) - std::max(coinsInFlight(), 0)));
}

void CoinsHelper::creditWithFlight(int coins) {
  if (coins <= 0) return;
  saveClamped(static_cast<std::int64_t>(getCoins()) + coins);
  // Raised before the refresh so the counter does not jump ahead: with 50 coins and a reward of
  // 10, 60 is stored, 50 is shown, and the first landing shows 51.
  coinsInFlight() += coins;
  updateCoins();
}

void CoinsHelper::coinLanded() {
  // A coin landing after endFlight() has emptied the count must not push it below zero.
  if (coinsInFlight() > 0) --coinsInFlight();
  updateCoins();
}

void CoinsHelper::endFlight(int coins) {
  // The caller may pass the whole flight even if part of it landed: after 4 of 10 coins, 6 - 10 is
  // cut to 0. A negative argument counts as 0, so it cannot raise the held amount.
  coinsInFlight() = std::max(0, coinsInFlight() - std::max(coins, 0));
  updateCoins();
}

void CoinsHelper::showNoCoins(engine::Component* owner) {
  Util::showToast(owner, Idioma::getText("no_coins"), TOAST_SECONDS);
}

bool CoinsHelper::trySpendCoins(engine::Component* owner, int coins) {
  // The check has to come first because downCoins() subtracts whatever the balance is.
  if (!haveCoins(coins)) {
    showNoCoins(owner);
    return false;
  }
  downCoins(coins);
  return true;
}

void CoinsHelper::fields(engine::FieldBinder& f) {
  f.field("TextCoins", TextCoins);
}

void CoinsHelper::awake() {
  // Replaces the previous screen's counter even when TextCoins is null; updateCoins() then has
  // nothing to write to.
  textCoinsStatic() = TextCoins;
  if (TextCoins)
    TextCoins->setText(
        std::to_string(static_cast<std::int64_t>(getCoins()) - std::max(coinsInFlight(), 0)));
}

}  // namespace valomir
