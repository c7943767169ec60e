// Cameras: where the canvas is drawn in the window and what colour is under it.
#include "engine/Camera.h"

#include <vector>

#include "engine/Engine.h"
#include "engine/FieldBinder.h"

namespace engine {

void Camera::fields(FieldBinder& f) {
  std::vector<float> v{viewport.x, viewport.y, viewport.width, viewport.height};
  f.field("viewport", v);
  if (v.size() == 4)
    viewport = {v[0], v[1], v[2], v[3]};
  else
    f.invalid("viewport", "expected [x, y, width, height]");
  f.field("clearColor", clearColor);
  f.field("depth", depth);
  f.field("drawsCanvas", drawsCanvas);
  f.field("main", main);
}

Camera* Camera::mainCamera(Engine& engine) {
  if (!engine.scene()) return nullptr;
  Camera* first = nullptr;
  for (Camera* c : engine.scene()->root().getComponentsInChildren<Camera>()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->main) return c;
    if (!first) first = c;
  }
  return first;
}

}  // namespace engine
