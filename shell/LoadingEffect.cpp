#include "shell/LoadingEffect.h"

#include <cmath>

#include "engine/FieldBinder.h"
#include "engine/GameObject.h"

namespace valomir {

void LoadingEffect::fields(engine::FieldBinder& f) {
  f.field("loading", loading);
  f.field("rotSpeed", rotSpeed);
}

void LoadingEffect::update(float) {
  if (!loading) return;
  float& rotation = gameObject().transform().rotation;
  // Rotation counts counter-clockwise; kept within one turn so it never loses precision.
  rotation = std::fmod(rotation - rotSpeed, 360.0f);
}

}  // namespace valomir
