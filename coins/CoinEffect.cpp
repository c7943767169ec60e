/*
 * Moves a coin in a straight line to its target over game time, then destroys it. StartLerping()
 * fixes the start time and both end points in world space and lowers the label's count. While
 * isLerping holds, fixedUpdate() places the coin by the elapsed share of the flight, and on
 * arrival it reports the landing to CoinsHelper.
 */
#include "coins/CoinEffect.h"

#include <algorithm>
#include <charconv>

#include "coins/CoinsHelper.h"
#include "core/Logs.h"
#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "engine/Text.h"

namespace valomir {

namespace {

// A zero determinant has no inverse, so the default matrix is returned. With scale 2 and shift 10,
// world 30 maps back to 0.5 * 30 - 5 = 10.
engine::Affine2 inverse(const engine::Affine2& m) {
  const float det = m.a * m.d - m.b * m.c;
  if (det == 0) return {};
  const float ia = m.d / det, ib = -m.b / det, ic = -m.c / det, id = m.a / det;
  return {ia, ib, ic, id, -(ia * m.tx + ib * m.ty), -(ic * m.tx + id * m.ty)};
}

}  // namespace

void CoinEffect::fields(engine::FieldBinder& f) {
  f.field("timeTakenDuringLerp", timeTakenDuringLerp);
  f.field("isLerping", isLerping);
  f.field("target", target);
  f.field("textDown", textDown);
  f.field("_startPosition", _startPosition);
  f.field("_endPosition", _endPosition);
}

engine::Vec3 CoinEffect::worldPosition(const engine::GameObject& object) {
  const engine::Vec2 p = object.worldMatrix().apply({0, 0});
  return {p.x, p.y, object.transform().localPosition.z};
}

// Only x and y go through the parent's inverse; z is stored as the local depth, matching
// worldPosition().
void CoinEffect::setWorldPosition(engine::GameObject& object, engine::Vec3 position) {
  engine::Affine2 toLocal;
  if (object.parent()) toLocal = inverse(object.parent()->worldMatrix());
  const engine::Vec2 p = toLocal.apply({position.x, position.y});
  object.transform().localPosition = {p.x, p.y, position.z};
  object.markDirty();
}

// "+5" becomes "+4" and "+1" becomes empty; a label that is blank or not a whole number comes back
// unchanged.
std::string CoinEffect::countDown(const std::string& label) {
  std::string digits;
  for (char c : label)
    if (c != '+') digits += c;
  const auto first = digits.find_first_not_of(" \t");
  const auto last = digits.find_last_not_of(" \t");
  if (first == std::string::npos) return label;
  digits = digits.substr(first, last - first + 1);
  int count = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
  if (ec != std::errc() || end != digits.data() + digits.size()) return label;
  return count <= 1 ? std::string() : "+" + std::to_string(count - 1);
}

void CoinEffect::StartLerping() {
  isLerping = true;
  _timeStartedLerping = ctx().gameClock ? ctx().gameClock->time() : 0;
  _startPosition = worldPosition(gameObject());
  // Read once, so a target that moves later is not followed.
  _endPosition = target ? worldPosition(*target) : _startPosition;
  if (textDown) {
    const std::string next = countDown(textDown->text());
    // A parsed count always changes the text, so equal text means the parsing failed.
    if (next == textDown->text() && !next.empty()) Logs::warn("coin label holds no count: " + next);
    textDown->setText(next);
  }
}

void CoinEffect::fixedUpdate(float /*fixedDeltaTime*/) {
  if (!isLerping) return;
  const double now = ctx().gameClock ? ctx().gameClock->time() : _timeStartedLerping;
  // Game time adds up 0.02 s steps, so 15 of them may fall a hair short of 0.3 s: a
  // microsecond of slack lands the coin at the step that reaches its time.
  const double elapsed = now - _timeStartedLerping + 1e-6;
  // A duration of zero or less lands the coin at the first step.
  const double t = timeTakenDuringLerp > 0 ? elapsed / timeTakenDuringLerp : 1.0;
  const float along = static_cast<float>(std::clamp(t, 0.0, 1.0));
  setWorldPosition(gameObject(), _startPosition + (_endPosition - _startPosition) * along);
  engine().requestRedraw();
  if (t < 1) return;
  // Cleared first, so a further step cannot report the same landing twice.
  isLerping = false;
  // The coin was stored when its reward was decided; landing only shows it.
  CoinsHelper::coinLanded();
  engine().destroy(gameObject());
}

}  // namespace valomir
