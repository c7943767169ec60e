// Screen facts: size in pixels, orientation, the sleep switch, and capture of what was drawn.
#pragma once

#include <optional>

#include "engine/ImageData.h"

namespace engine {

// Which way up a screen shows its picture, or a device is held.
enum class Orientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

// Whether an orientation is one of the two landscape ones.
inline bool isLandscapeOrientation(Orientation o) {
  return o == Orientation::LandscapeLeft || o == Orientation::LandscapeRight;
}

class Screen {
 public:
  // The smallest screen the game is shown on, in pixels: the canvas drawn at half its size,
  // where the smallest text (19 canvas units) is still 9 pixels high. Windows and the
  // driver's resize keep to it.
  static constexpr int kMinWidth = 360;
  static constexpr int kMinHeight = 640;
  // The largest size the driver simulates (a frame is width x height x 4 bytes).
  static constexpr int kMaxSide = 4096;

  virtual ~Screen() = default;
  // Width and height of the drawable area in pixels.
  virtual int width() const { return width_; }
  virtual int height() const { return height_; }
  // Landscape when wider than high.
  bool landscape() const { return width() > height(); }
  // The orientation of the picture: landscape (left) when wider than high, else portrait.
  Orientation orientation() const {
    return landscape() ? Orientation::LandscapeLeft : Orientation::Portrait;
  }
  // How the device is held. A desktop has no sensor, so this is the screen's own orientation
  // unless a test sets a turn that the screen has not followed yet.
  Orientation deviceOrientation() const { return device_ ? *device_ : orientation(); }
  // Simulates the device being held some way; nullopt follows the screen again.
  void setDeviceOrientation(std::optional<Orientation> o) { device_ = o; }
  // Tests and headless runs set the size they want to simulate.
  void setSize(int w, int h) {
    width_ = w;
    height_ = h;
  }
  // true: never let the display sleep (during a game); false: the system's time-out.
  virtual void setKeepAwake(bool on) { keepAwake_ = on; }
  bool keepAwake() const { return keepAwake_; }
  // The last drawn frame, whole or a region in pixels; nullopt when nothing was drawn.
  virtual std::optional<ImageData> capture(int /*x*/ = 0, int /*y*/ = 0, int /*w*/ = -1,
                                           int /*h*/ = -1) {
    return std::nullopt;
  }

 protected:
  int width_ = 720;
  int height_ = 1280;
  bool keepAwake_ = false;
  std::optional<Orientation> device_;
};

}  // namespace engine
