/*
 * Advances a damped spring one step at a time and decides when a point has arrived. The arithmetic
 * lives in the Vec3 overloads; the Vec2 ones set z to 0, call them and copy the results back. The
 * velocity passed to step() must be the same variable from call to call, and settle() clears it on
 * arrival.
 */
#include "shell/SmoothDamp.h"

#include <algorithm>
#include <cmath>

namespace valomir {

namespace {

float dot(engine::Vec3 a, engine::Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

}  // namespace

engine::Vec3 SmoothDamp::step(engine::Vec3 current, engine::Vec3 target, engine::Vec3& velocity,
                              float smoothTime, float maxSpeed, float deltaTime) {
  // The floor keeps omega finite for a smoothTime of 0. With 0.2, omega is 10, and a step of 0.02
  // gives x = 0.2 and k of about 0.819.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // A cubic fit of exp(-x), good for the step sizes a frame or a fixed step produces.
  const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

  engine::Vec3 change = current - target;
  const float maxChange = maxSpeed * smoothTime;
  const float length = std::sqrt(dot(change, change));
  // With maxSpeed 100 and smoothTime 0.2 the limit is 20, so a gap of 50 pulls like one of 20. An
  // infinite maxSpeed gives an infinite limit and cuts nothing.
  if (length > maxChange && length > 0) change = change * (maxChange / length);
  const engine::Vec3 clampedTarget = current - change;

  const engine::Vec3 temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * k;
  engine::Vec3 result = clampedTarget + (change + temp) * k;

  // A positive product means the result lies beyond the target as seen from the start. The real
  // target is used here, not the clamped one.
  if (dot(target - current, result - target) > 0) {
    result = target;
    velocity = {};
  }
  return result;
}

engine::Vec2 SmoothDamp::step(engine::Vec2 current, engine::Vec2 target, engine::Vec2& velocity,
                              float smoothTime, float maxSpeed, float deltaTime) {
  engine::Vec3 v{velocity.x, velocity.y, 0};
  engine::Vec3 r = step(engine::Vec3{current.x, current.y, 0}, engine::Vec3{target.x, target.y, 0},
                        v, smoothTime, maxSpeed, deltaTime);
  velocity = {v.x, v.y};
  return {r.x, r.y};
}

namespace {
constexpr float kSettle = 0.01f;
}

bool SmoothDamp::settle(engine::Vec3& point, engine::Vec3 target, engine::Vec3& velocity) {
  // A point already on its target reports false, so arrival is reported once and not on every
  // later call.
  if (point == target) return false;
  if (std::fabs(point.x - target.x) >= kSettle || std::fabs(point.y - target.y) >= kSettle ||
      std::fabs(point.z - target.z) >= kSettle)
    return false;
  point = target;
  velocity = {};
  return true;
}

bool SmoothDamp::settle(engine::Vec2& point, engine::Vec2 target, engine::Vec2& velocity) {
  engine::Vec3 p{point.x, point.y, 0}, v{velocity.x, velocity.y, 0};
  const bool done = settle(p, {target.x, target.y, 0}, v);
  point = {p.x, p.y};
  velocity = {v.x, v.y};
  return done;
}

}  // namespace valomir
