// Drawing tests: a small engine whose scenes come from JSON text, the game's fonts, and a
// software renderer; helpers to read pixels of the drawn picture in canvas terms.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/ImageData.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "tests/support/TestServices.h"

namespace rendertest {

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
  return os << "rgba(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

// Channels equal within `tolerance`.
inline bool near(const Rgba& a, const Rgba& b, int tolerance = 3) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

inline Rgba pixel(const engine::ImageData& img, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * img.width + x) * 4;
  return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2], img.rgba[i + 3]};
}

// The bounding box of pixels that differ from `background` (empty when none do).
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 exclusive
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  int height() const { return y1 - y0; }
  int width() const { return x1 - x0; }
};

inline Box changedBox(const engine::ImageData& img, Rgba background, int tolerance = 8) {
  Box b{img.width, img.height, 0, 0};
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (!near(pixel(img, x, y), background, tolerance)) {
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x + 1);
        b.y1 = std::max(b.y1, y + 1);
      }
  if (b.x1 <= b.x0) return {};
  return b;
}

// Resources for drawing tests: scenes from JSON text, sprites made in code, the game's fonts.
class SceneResources : public testsupport::MemoryResources {
 public:
  SceneResources() { fontsFromAssets = true; }
  using MemoryResources::addSprite;

  // A sprite of w x h pixels, each given by `colour(x, y)` (rows from the top).
  template <class F>
  void addSprite(const std::string& name, int w, int h, F colour) {
    auto s = std::make_shared<engine::Sprite>();
    s->name = name;
    s->image.width = w;
    s->image.height = h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Rgba c = colour(x, y);
        s->image.rgba.insert(s->image.rgba.end(),
                             {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                              static_cast<std::uint8_t>(c.b), static_cast<std::uint8_t>(c.a)});
      }
    sprites[name] = s;
  }
};

class RenderTest : public ::testing::Test, public testsupport::TestServices {
 protected:
  RenderTest() {
    use(resources);
    ctx.screen = &screen;
    install();
    engine = std::make_unique<engine::Engine>(ctx);
    renderer = std::make_unique<engine::Renderer>(resources, log);
  }
  ~RenderTest() override {
    renderer.reset();
    engine.reset();
  }

  // Loads a scene whose top objects are `objects` (a JSON array text); the test stops when
  // the scene is refused.
  void loadObjects(const std::string& objects) {
    resources.scenes["Test"] = "{\"objects\": " + objects + "}";
    ASSERT_TRUE(engine->loadSceneNow("Test")) << errors();
  }
  std::string errors() const {
    std::string out;
    for (const auto& l : log.all())
      if (l.rfind("ERROR", 0) == 0 || l.rfind("WARN", 0) == 0) out += l + "\n";
    return out;
  }
  engine::GameObject& obj(const std::string& path) {
    engine::GameObject* o = engine->scene() ? engine->scene()->find(path) : nullptr;
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  // Draws the current scene at w x h.
  engine::ImageData draw(int w = 720, int h = 1280) {
    auto img = renderer->renderImage(engine->scene(), w, h);
    EXPECT_TRUE(img.has_value());
    return img ? *img : engine::ImageData{};
  }
  // The pixel under a canvas point, in a 720 x 1280 picture (one pixel per canvas unit).
  static Rgba at(const engine::ImageData& img, float cx, float cy) {
    return pixel(img, static_cast<int>(360 + cx), static_cast<int>(640 - cy));
  }

  engine::Screen screen;
  SceneResources resources;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::Renderer> renderer;
};

inline const Rgba kBlack{0, 0, 0, 255};
inline const Rgba kWhite{255, 255, 255, 255};
inline const Rgba kRed{255, 0, 0, 255};
inline const Rgba kGreen{0, 255, 0, 255};
inline const Rgba kBlue{0, 0, 255, 255};

}  // namespace rendertest
