/*
 * Fits one camera, shared by all instances through static fields, to the wanted ratio. awake()
 * picks the camera and does the first fit; update() repeats it when the screen size differs from
 * the remembered one. Both copy the instance's ratio and colour into the statics first, because
 * SetCamera() reads only those.
 */
#include "shell/AspectUtility.h"

#include <climits>

#include "engine/Camera.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Screen.h"

namespace valomir {

void AspectUtility::fields(engine::FieldBinder& f) {
  f.field("wantedAspectRatio", wantedAspectRatio);
  f.field("color", color);
}

void AspectUtility::awake() {
  colorFons = color;
  cam = getComponent<engine::Camera>();
  if (!cam) cam = engine::Camera::mainCamera(engine());
  if (!cam) {
    ctx().log->error("No camera available");
    return;
  }
  _wantedAspectRatio = wantedAspectRatio;
  SetCamera();
  rememberSize();
}

void AspectUtility::rememberSize() {
  engine::Screen* screen = ctx().screen;
  // Without a screen the size is kept as -1, which no real screen matches, so a screen that
  // appears later is fitted.
  fittedWidth_ = screen ? screen->width() : -1;
  fittedHeight_ = screen ? screen->height() : -1;
}

void AspectUtility::update(float) {
  engine::Screen* screen = ctx().screen;
  if (!screen || (screen->width() == fittedWidth_ && screen->height() == fittedHeight_)) return;
  if (!cam) cam = getComponent<engine::Camera>();
  if (!cam) cam = engine::Camera::mainCamera(engine());
  _wantedAspectRatio = wantedAspectRatio;
  colorFons = color;
  SetCamera();
  rememberSize();
  engine().requestRedraw();
}

void AspectUtility::SetCamera() {
  if (!cam) return;
  engine::Context& c = engine::context();
  if (!c.screen || c.screen->height() <= 0) return;
  const float current = static_cast<float>(c.screen->width()) / c.screen->height();
  // Ratios are compared in whole hundredths: 1366x1024 gives 1.334, cut to 133 like 1.3333, and
  // fills the screen without bars.
  if (static_cast<int>(current * 100) == static_cast<int>(_wantedAspectRatio * 100)) {
    cam->viewport = {0, 0, 1, 1};
    if (backgroundCam) {
      cam->engine().destroy(backgroundCam->gameObject());
      backgroundCam = nullptr;
    }
    return;
  }
  if (current < _wantedAspectRatio) {
    // Screen too narrow: at 768x1024 the ratio is 0.75, the inset 0.4375, and the picture takes
    // the middle 0.5625 of the height.
    const float inset = 1.0f - current / _wantedAspectRatio;
    cam->viewport = {0, inset / 2, 1, 1.0f - inset};
  } else {
    // Screen too wide: at 1920x1080 the inset is 0.25, so the picture starts at x 0.125 and is
    // 0.75 wide.
    const float inset = 1.0f - _wantedAspectRatio / current;
    cam->viewport = {inset / 2, 0, 1.0f - inset, 1};
  }
  if (!backgroundCam) {
    engine::Scene* scene = cam->gameObject().scene();
    if (!scene) return;
    engine::GameObject& object = scene->root().addChild("BackgroundCam");
    auto& bars = object.add<engine::Camera>();
    bars.depth = INT_MIN;
    bars.clearColor = colorFons;
    bars.drawsCanvas = false;
    backgroundCam = &bars;
  }
  cam->gameObject().markDirty();
}

}  // namespace valomir
