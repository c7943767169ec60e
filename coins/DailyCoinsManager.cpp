#include "coins/DailyCoinsManager.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <vector>

#include "coins/CoinsEffect.h"
#include "coins/CoinsHelper.h"
#include "core/Idioma.h"
#include "core/Logs.h"
#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "engine/PrefStore.h"
#include "engine/Scene.h"
#include "shell/Util.h"

namespace valomir {

namespace {

// Ticks of 10000-01-01: no calendar date lies at or beyond it.
constexpr std::int64_t kTicksEnd = 3'155'378'976'000'000'000LL;

int clampToInt(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

void collectGiftToasts(engine::GameObject& object, std::vector<engine::GameObject*>& out) {
  for (const auto& child : object.children()) {
    if (child->tag() == Util::TOAST_TAG && child->getComponentInChildren<CoinsEffect>())
      out.push_back(child.get());
    else
      collectGiftToasts(*child, out);
  }
}

}  // namespace

std::optional<std::int64_t> DailyCoinsManager::getTicks() {
  if (!engine::hasContext() || !engine::context().prefs) return 0;
  const std::string text = engine::context().prefs->getString(DAILY_COINS, "0");
  std::int64_t ticks = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ticks);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  if (ticks < 0 || ticks >= kTicksEnd) return std::nullopt;
  return ticks;
}

void DailyCoinsManager::saveTicks() {
  if (!engine::hasContext() || !engine::context().prefs || !engine::context().wallClock) return;
  engine::context().prefs->setString(
      DAILY_COINS, std::to_string(engine::context().wallClock->localMidnightTicks()));
}

void DailyCoinsManager::fields(engine::FieldBinder& f) {
  f.field("coinsUpMeter", coinsUpMeter);
  f.field("finishCoins", finishCoins);
}

void DailyCoinsManager::onEnable() {
  dailyCheck();
}

bool DailyCoinsManager::dailyCheck() {
  if (!ctx().wallClock || !ctx().prefs) return false;
  const std::int64_t today = ctx().wallClock->localMidnightTicks();
  std::optional<std::int64_t> stored = getTicks();
  if (!stored) {
    Logs::warn("dailyCoins does not hold a date; the gift is given as if it never was");
    stored = 0;
  }
  const std::int64_t days = (today - *stored) / TICKS_PER_DAY;
  if (days < 1) {
    if (-days > MAX_DAYS_AHEAD) {
      Logs::warn("dailyCoins lies more than a year ahead; today counts as the last gift");
      saveTicks();
    }
    return false;
  }
  giftPending_ = true;
  {
    // The gift and its date in one transaction: a kill at any moment leaves either both
    // (the coins are the player's) or neither (the gift comes at the next start).
    engine::PrefBatch batch(ctx().prefs);
    finishCoins = clampToInt(static_cast<std::int64_t>(CoinsHelper::getCoins()) + coinsToUp);
    CoinsHelper::creditWithFlight(coinsToUp);
    flightHeld_ = coinsToUp;
    saveTicks();
  }
  std::string text = Idioma::getText("daily_coins");
  const std::string n = std::to_string(coinsToUp);
  for (auto at = text.find("{n}"); at != std::string::npos; at = text.find("{n}", at + n.size()))
    text.replace(at, 3, n);
  showToast(text, TOAST_SECONDS);
  return true;
}

void DailyCoinsManager::showToast(const std::string& text, float seconds) {
  engine::GameObject* toast = Util::showToastFrom(this, TOAST_TEMPLATE, text, seconds);
  auto* effect = toast ? toast->getComponentInChildren<CoinsEffect>() : nullptr;
  if (effect) {
    effect->coinsUpMeter = coinsUpMeter;
    return;
  }
  if (toast) Logs::warn(std::string(TOAST_TEMPLATE) + " has no CoinsEffect; no coins fly");
  // No flight will show the gift: the counter shows it at once.
  CoinsHelper::endFlight(flightHeld_);
  flightHeld_ = 0;
}

// Coins still flying after the top-up would be paid twice, so the gift's toast goes with
// this component. When the whole scene is being torn down it goes anyway.
void DailyCoinsManager::stopGiftFlight() {
  engine::Scene* scene = gameObject().scene();
  if (!scene || !scene->live() || scene->root().destroyRequested()) return;
  std::vector<engine::GameObject*> toasts;
  collectGiftToasts(scene->root(), toasts);
  for (engine::GameObject* toast : toasts) {
    if (toast->destroyRequested()) continue;
    toast->setActive(false);
    engine().destroy(*toast);
  }
}

void DailyCoinsManager::onDisable() {
  if (!giftPending_) return;
  giftPending_ = false;
  stopGiftFlight();
  // The gift is stored already; the counter shows whatever had not landed yet.
  CoinsHelper::endFlight(flightHeld_);
  flightHeld_ = 0;
}

}  // namespace valomir
