/*
 * Moves the widget straight towards the target on each fixed step and asks for its own removal
 * once nothing is left to travel.
 */
#include "game/MoveEffect.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"

namespace valomir {

void MoveEffect::fields(engine::FieldBinder& f) {
  f.field("desti", desti);
}

void MoveEffect::fixedUpdate(float fixedDeltaTime) {
  if (destroyRequested()) return;
  engine::RectTransform& t = gameObject().transform();
  const engine::Vec3 diff = desti - t.localPosition;
  const float reach = SPEED * fixedDeltaTime;
  const float dist = std::sqrt(diff.x * diff.x + diff.y * diff.y + diff.z * diff.z);
  // With steps of 0.02 s, reach is 10 units: from 25 away it moves 10, 10, then snaps the last 5.
  // Snapping also keeps a zero distance out of the division.
  if (dist <= reach || dist == 0.0f)
    t.localPosition = desti;
  else
    t.localPosition = t.localPosition + engine::Vec3{diff.x / dist * reach, diff.y / dist * reach,
                                                     diff.z / dist * reach};
  gameObject().markDirty();
  const engine::Vec3 rest = desti - t.localPosition;
  if (rest.x * rest.x + rest.y * rest.y + rest.z * rest.z < 1e-10f) engine().destroy(*this);
}

}  // namespace valomir
