// A spinning loading mark: turns its widget clockwise a few degrees every frame.
#pragma once

#include "engine/Component.h"

namespace valomir {

class LoadingEffect : public engine::Component {
 public:
  // Spin while set.
  bool loading = true;
  // Degrees per frame (not per second).
  float rotSpeed = 3;

  const char* typeName() const override { return "LoadingEffect"; }
  // Fields: loading, rotSpeed.
  void fields(engine::FieldBinder& f) override;
  // Turns the widget by rotSpeed degrees clockwise.
  void update(float deltaTime) override;
};

}  // namespace valomir
