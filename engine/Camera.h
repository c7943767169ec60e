// A camera: the part of the window it draws into (viewport, normalised 0..1 from the
// bottom left), the colour it clears to, and its drawing order. The scene's main camera
// draws the canvas into its viewport; cameras with no layers only paint their clear colour.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

struct Viewport {
  float x = 0, y = 0, width = 1, height = 1;
  friend bool operator==(const Viewport&, const Viewport&) = default;
};

class Camera : public Component {
 public:
  const char* typeName() const override { return "Camera"; }
  // viewport [x,y,w,h], clearColor, depth, drawsCanvas, main
  void fields(FieldBinder& f) override;
  Viewport viewport;
  Color clearColor = Color::black();
  int depth = 0;
  bool drawsCanvas = true;
  bool main = false;
  // The scene's main camera (main set, else the first camera), or null.
  static Camera* mainCamera(Engine& engine);
};

}  // namespace engine
