// Slides its widget into place each time it is shown: the widget starts `distance` away
// from its resting place and, after `delay`, glides back on the fixed steps without
// overshooting.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace valomir {

class Appear : public engine::Component {
 public:
  // Where the widget starts, relative to its resting place.
  engine::Vec3 distance;
  // The resting place (local position), taken when the widget is created.
  engine::Vec3 startPos;
  // Seconds to wait before the slide starts.
  float delay = 0;
  // The slide has started (it then stays set).
  bool move = false;
  // Smoothing time of the slide.
  float smoothTime = 0.5f;
  // Slide velocity kept between steps.
  engine::Vec3 velocity;

  const char* typeName() const override { return "Appear"; }
  // Fields: distance, startPos, delay, move, smoothTime, velocity.
  void fields(engine::FieldBinder& f) override;
  // Remembers the resting place.
  void awake() override;
  // Puts the widget at its start and arms the slide.
  void onEnable() override;
  // One slide step.
  void fixedUpdate(float fixedDeltaTime) override;

 private:
  engine::Task startSlide();
};

}  // namespace valomir
