// The critically damped spring step that the menu glide and the slide-in share: each call
// moves a point one time step towards its target, never faster than a maximum speed, and
// never past the target. The caller keeps the velocity from one step to the next.
#pragma once

#include <limits>

#include "engine/Math.h"

namespace valomir {

class SmoothDamp {
 public:
  // No speed limit.
  static constexpr float INFINITE_SPEED = std::numeric_limits<float>::infinity();

  // One step from `current` towards `target` over `deltaTime`, with `smoothTime` (at least
  // 0.0001) and `maxSpeed`; updates `velocity`. On passing the target the result is the
  // target and the velocity zero.
  static engine::Vec3 step(engine::Vec3 current, engine::Vec3 target, engine::Vec3& velocity,
                           float smoothTime, float maxSpeed, float deltaTime);
  // The same in two dimensions.
  static engine::Vec2 step(engine::Vec2 current, engine::Vec2 target, engine::Vec2& velocity,
                           float smoothTime, float maxSpeed, float deltaTime);
  // Puts a point that is within a hundredth of a canvas unit of its target on the target,
  // at rest: the spring only nears it, and an invisible tail of moves would keep the
  // screen redrawing for seconds. True when it did.
  static bool settle(engine::Vec3& point, engine::Vec3 target, engine::Vec3& velocity);
  static bool settle(engine::Vec2& point, engine::Vec2 target, engine::Vec2& velocity);
};

}  // namespace valomir
