// Keeps the game's picture at one width-to-height ratio on screens of other shapes: the
// camera draws into the largest centred part of the screen of that ratio, and a background
// camera paints bars of a solid colour around it.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Camera;
}

namespace valomir {

class AspectUtility : public engine::Component {
 public:
  // Width over height that the picture keeps.
  float wantedAspectRatio = 1.3333333f;
  // Colour of the bars.
  engine::Color color = engine::Color::black();

  // Copy of wantedAspectRatio shared by every instance.
  static inline float _wantedAspectRatio = 1.3333333f;
  // The camera being fitted; both read as null once their scene is gone.
  static inline engine::Handle<engine::Camera> cam;
  // The camera that paints the bars, or none.
  static inline engine::Handle<engine::Camera> backgroundCam;
  // Copy of color.
  static inline engine::Color colorFons = engine::Color::black();

  const char* typeName() const override { return "AspectUtility"; }
  // Fields: wantedAspectRatio, color.
  void fields(engine::FieldBinder& f) override;
  // Picks the camera (its own object's, else the main one) and fits it.
  void awake() override;
  // Fits the camera again whenever the screen changes size (a window resized or turned).
  void update(float deltaTime) override;

  // Sets the camera's viewport for the screen's shape, and the bars' camera when needed.
  static void SetCamera();

 private:
  int fittedWidth_ = -1, fittedHeight_ = -1;  // the screen size the camera was fitted to
  void rememberSize();
};

}  // namespace valomir
