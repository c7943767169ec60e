/*
 * Decides once per launch whether to ask for a rating, and handles the two answers. After awake
 * has hidden body, start raises the stored launch count, stamps the first counted start, and shows
 * the dialog only if the count, the elapsed days and the flag shared with DialogNotification allow
 * it. rateNow blocks the prompt for good, while noThanks only restarts the count. Progress lives
 * in the preference store, the once-per-launch flag in the session.
 */
#include "services/DialogRateUs.h"

#include <limits>

#include "core/Logs.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "engine/PrefStore.h"
#include "engine/Session.h"
#include "services/DialogNotification.h"
#include "shell/Util.h"

namespace valomir {

namespace {

engine::PrefStore& prefs() {
  return *engine::context().prefs;
}

struct RateState {
  bool countedThisLaunch = false;
};

}  // namespace

bool& DialogRateUs::countedThisLaunch() {
  return engine::session().get<RateState>().countedThisLaunch;
}

void DialogRateUs::fields(engine::FieldBinder& f) {
  f.field("body", body);
  f.field("DAYS_UNTIL_PROMPT", DAYS_UNTIL_PROMPT);
  f.field("LAUNCH_UNTIL_PROMPT", LAUNCH_UNTIL_PROMPT);
  f.method("rateNow", [this](const std::string&) { rateNow(); });
  f.method("noThanks", [this](const std::string&) { noThanks(); });
}

void DialogRateUs::awake() {
  if (body) body->setActive(false);
}

void DialogRateUs::start() {
  // The preference and time helpers dereference these without a check, so this test must come
  // before the first of them.
  if (!ctx().prefs || !ctx().wallClock) {
    Logs::warn("DialogRateUs: no preference store or clock; no prompt");
    return;
  }
  if (countedThisLaunch()) return;
  countedThisLaunch() = true;
  if (isDontShowAgain()) return;
  // A count at the top of the range stays there instead of overflowing.
  const int count = getLaunchCount();
  saveLaunchCount(count < std::numeric_limits<int>::max() ? count + 1 : count);
  if (getFirtsLaunch() == 0.0f) saveFirtsLaunch();
  // The count is read back after the increment, so with the default of 8 a stored 7 becomes 8 and
  // passes on this very start.
  if (getLaunchCount() < LAUNCH_UNTIL_PROMPT) return;

  // In 32-bit floats, as the stamp itself is kept.
  const float now = static_cast<float>(GetCurrentUnixTimestampMillis());
  const float limit = getFirtsLaunch() + static_cast<float>(DAYS_UNTIL_PROMPT * 86400);
  if (limit > now) return;

  // Tested after count and days, so the shared flag is claimed only when this prompt is due. A
  // launch that finds it taken keeps its count, and the next one checks again.
  if (DialogNotification::shaMostrat()) return;
  DialogNotification::shaMostrat() = true;

  if (!body) return;
  body->setActive(true);
  engine::GameObject* rate = body->find(BUTTON_RATE_NOW_PATH);
  engine::GameObject* no = body->find(BUTTON_NO_THANKS_PATH);
  buttonRateNow = rate ? rate->getComponent<engine::Button>() : nullptr;
  buttonNoThanks = no ? no->getComponent<engine::Button>() : nullptr;
  if (buttonRateNow) {
    buttonRateNow->removeAllListeners();
    buttonRateNow->addListener([this] { rateNow(); });
  }
  if (buttonNoThanks) {
    buttonNoThanks->removeAllListeners();
    buttonNoThanks->addListener([this] { noThanks(); });
  }
}

void DialogRateUs::rateNow() {
  dontShowAgain();
  Util::goToRateApp();
  if (body) body->setActive(false);
}

void DialogRateUs::noThanks() {
  // The first-start stamp stays, so once the days have passed only the count must be reached
  // again: eight more counted starts by default.
  saveLaunchCount(0);
  if (body) body->setActive(false);
}

std::int64_t DialogRateUs::GetCurrentUnixTimestampMillis() {
  // Integer division truncates toward zero, before and after the epoch alike.
  return engine::context().wallClock->utcMicros() / 1'000'000 - UnixEpoch;
}

bool DialogRateUs::isDontShowAgain() {
  return prefs().getInt(DONT_SHOW_AGAIN_KEY, 0) == 1;
}

void DialogRateUs::dontShowAgain() {
  prefs().setInt(DONT_SHOW_AGAIN_KEY, 1);
}

int DialogRateUs::getLaunchCount() {
  return prefs().getInt(LAUNCH_COUNT_KEY, 0);
}

void DialogRateUs::saveLaunchCount(int count) {
  prefs().setInt(LAUNCH_COUNT_KEY, count);
}

float DialogRateUs::getFirtsLaunch() {
  return prefs().getFloat(FIRST_LAUNCH_KEY, 0.0f);
}

void DialogRateUs::saveFirtsLaunch() {
  prefs().setFloat(FIRST_LAUNCH_KEY, static_cast<float>(GetCurrentUnixTimestampMillis()));
}

}  // namespace valomir
