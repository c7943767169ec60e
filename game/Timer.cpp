#include "game/Timer.h"

#include <cstdio>
#include <cstdlib>

#include "core/ColorUtil.h"
#include "engine/Engine.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Routine.h"
#include "engine/Text.h"

namespace valomir {

namespace {

// "{0:00}": at least two digits, the sign in front.
std::string twoDigits(float value) {
  const int whole = static_cast<int>(value);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%s%02d", whole < 0 ? "-" : "", std::abs(whole));
  return buf;
}

}  // namespace

void Timer::fields(engine::FieldBinder& f) {
  f.field("minutes", minutes);
  f.field("seconds", seconds);
  f.field("miliseconds", miliseconds);
  f.field("isTimeFinish", isTimeFinish);
  f.field("isPauseTime", isPauseTime);
  f.field("timeSeconds", timeSeconds);
  f.field("textTime", textTime);
  f.field("timeBar", timeBar);
  f.field("changecolor", changecolor);
  f.field("redColor", redColor);
  f.field("isUPDateTExtOrImage", isUPDateTExtOrImage);
  f.field("enterFinish", enterFinish);
}

void Timer::startTime() {
  resetTime();
  // A new question starts from the full time; a start still waiting from the last one
  // must not cut this one's delay short.
  stopAllRoutines();
  startRoutine(runAfterDelay());
}

engine::Task Timer::runAfterDelay() {
  co_await engine::wait(kStartDelay);
  isPauseTime = false;
}

void Timer::resetTime() {
  enterFinish = false;
  isTimeFinish = false;
  miliseconds = 0;
  seconds = static_cast<float>(timeSeconds);
  refreshDisplay();
}

void Timer::pause() {
  isPauseTime = true;
  // An answer given within the start delay must leave the clock frozen.
  stopAllRoutines();
}

int Timer::getSecondsPlayed() const {
  const float left = seconds + minutes * 60.0f;
  return static_cast<int>(static_cast<float>(timeSeconds) - left);
}

void Timer::setCallback(std::function<void()> action) {
  callback = std::move(action);
}

void Timer::update(float deltaTime) {
  if (!isPauseTime) {
    // A running clock needs every frame, even when its shown seconds stay the same.
    engine().keepAwake();
    if (miliseconds <= 0) {
      if (seconds >= 0) seconds -= 1;
      miliseconds = 100;
    }
    miliseconds -= deltaTime * 100.0f;
    refreshDisplay();
  }
  if (seconds < 0 && !isTimeFinish) {
    isTimeFinish = true;
    if (textTime) textTime->setText("00");
  }
  if (callback && isTimeFinish && !enterFinish) {
    enterFinish = true;
    callback();
  }
}

void Timer::refreshDisplay() {
  if (!isUPDateTExtOrImage) {
    if (textTime) textTime->setText("");
    if (timeBar) timeBar->gameObject().setActive(false);
    return;
  }
  if (textTime) textTime->setText(twoDigits(seconds));
  if (timeBar) {
    const int hundredths = std::abs(static_cast<int>(miliseconds));
    const int full = timeSeconds > 0 ? timeSeconds : 1;
    const float fill =
        (seconds + static_cast<float>(hundredths) / 100.0f) / static_cast<float>(full);
    timeBar->setFillAmount(fill);
    if (fill < 0.15f && changecolor) {
      changecolor = false;
      if (auto red = ColorUtil::hexToColor(redColor)) timeBar->setColor(*red);
    }
  }
}

}  // namespace valomir
