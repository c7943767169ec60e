// Slides the widget it is added to towards a local position at a fixed speed, on the
// fixed steps, and removes itself on arrival. Added at run time by whoever wants the
// widget to travel (the chosen answer button sliding outward).
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace valomir {

class MoveEffect : public engine::Component {
 public:
  // Travel speed in canvas units per second.
  static constexpr float SPEED = 500;
  // The local position to travel to.
  engine::Vec3 desti;

  const char* typeName() const override { return "MoveEffect"; }
  // desti.
  void fields(engine::FieldBinder& f) override;
  // One step of the slide; on arrival the widget stays at desti and the component goes.
  void fixedUpdate(float fixedDeltaTime) override;
};

}  // namespace valomir
