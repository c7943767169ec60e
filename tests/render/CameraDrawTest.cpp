// Cameras and targets of other shapes: letterbox bars, viewports, clear colours, depth
// order, and the pointer mapping that inverts the fit.
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "tests/render/RenderFixture.h"

namespace rendertest {
namespace {

const char* kCanvas =
    R"({"name": "Canvas", "size": [720, 1280],
        "components": [{"type": "Image", "color": "#FFFFFF"}]})";

TEST_F(RenderTest, SquareTargetHasBarsOfTheMainCameraColour) {
  loadObjects(std::string("[{\"name\": \"Main Camera\", \"components\": [{\"type\": \"Camera\", "
                          "\"clearColor\": \"#0000FF\", \"main\": true}]}, ") +
              kCanvas + "]");
  const auto img = draw(1080, 1080);
  // The canvas is 1080 high, so 607.5 wide: bars of 236 on each side.
  const Box box = changedBox(img, kBlue);
  EXPECT_NEAR(box.x0, 236, 1);
  EXPECT_NEAR(box.x1, 1080 - 236, 1);
  EXPECT_EQ(box.y0, 0);
  EXPECT_EQ(box.y1, 1080);
  EXPECT_EQ(pixel(img, 100, 540), kBlue);
  EXPECT_EQ(pixel(img, 1000, 10), kBlue);
  EXPECT_EQ(pixel(img, 540, 540), kWhite);
}

TEST_F(RenderTest, WithoutCameraTheBarsAreBlack) {
  loadObjects(std::string("[") + kCanvas + "]");
  const auto img = draw(1080, 1080);
  EXPECT_EQ(pixel(img, 100, 540), kBlack);
  EXPECT_EQ(pixel(img, 540, 540), kWhite);
}

TEST_F(RenderTest, ABackgroundLargerThanTheCanvasLeavesTheBarsCleared) {
  // Whatever was drawn before (blue bars) must not show through bars that the canvas does
  // not reach, even under a background wider than the target.
  loadObjects(R"([{"name": "Main Camera", "components": [{"type": "Camera",
                   "clearColor": "#0000FF", "main": true}]}])");
  draw(1080, 1080);
  loadObjects(R"([{"name": "Bg", "size": [3000, 3000],
                   "components": [{"type": "Image", "color": "#FFFFFF"}]}])");
  const auto img = draw(1080, 1080);
  EXPECT_EQ(pixel(img, 100, 540), kBlack);
  EXPECT_EQ(pixel(img, 540, 540), kWhite);
}

TEST_F(RenderTest, OpaqueBackgroundPictureReplacesTheLastFrameEverywhere) {
  // A full-screen opaque background needs no clear under it, and shows no trace of the
  // frame before.
  resources.addSprite("bg", 9, 16, [](int, int) { return kGreen; });
  loadObjects(R"([{"name": "Bg", "size": [720, 1280],
                   "components": [{"type": "Image", "color": "#FF0000"}]}])");
  draw();
  loadObjects(R"([{"name": "Bg", "size": [720, 1280],
                   "components": [{"type": "Image", "sprite": "bg"}]}])");
  const auto img = draw();
  EXPECT_TRUE(changedBox(img, kGreen).empty());
}

TEST_F(RenderTest, TallTargetHasBarsAboveAndBelow) {
  loadObjects(std::string("[") + kCanvas + "]");
  const auto img = draw(720, 1600);
  const Box box = changedBox(img, kBlack);
  EXPECT_EQ(box.x0, 0);
  EXPECT_EQ(box.x1, 720);
  EXPECT_EQ(box.y0, 160);
  EXPECT_EQ(box.y1, 1440);
}

TEST_F(RenderTest, CameraViewportAndClearColour) {
  // A background camera paints green everywhere; the main camera draws the canvas into the
  // middle half of the height (as an aspect keeper would), cleared to red.
  loadObjects(std::string(R"([
      {"name": "BackgroundCam", "components": [{"type": "Camera", "clearColor": "#00FF00",
                                                "depth": -100, "drawsCanvas": false}]},
      {"name": "Main Camera", "components": [{"type": "Camera", "clearColor": "#FF0000",
                                              "main": true, "viewport": [0, 0.25, 1, 0.5]}]},
      )") + kCanvas +
              "]");
  const auto img = draw(720, 1280);
  EXPECT_EQ(pixel(img, 360, 100), kGreen);   // top quarter
  EXPECT_EQ(pixel(img, 360, 1200), kGreen);  // bottom quarter
  // The band is 720 x 640: the canvas fits 360 x 640 in its middle, red bars beside it.
  EXPECT_EQ(pixel(img, 100, 640), kRed);
  EXPECT_EQ(pixel(img, 620, 640), kRed);
  EXPECT_EQ(pixel(img, 360, 640), kWhite);
  const Box canvas = changedBox(img, kGreen);
  EXPECT_EQ(canvas.y0, 320);
  EXPECT_EQ(canvas.y1, 960);
}

TEST_F(RenderTest, CamerasDrawInDepthOrder) {
  // The file lists the full-screen camera last, but its lower depth draws it first.
  loadObjects(R"([
      {"name": "Small", "components": [{"type": "Camera", "clearColor": "#FF0000", "depth": 5,
                                        "drawsCanvas": false, "viewport": [0, 0, 0.5, 0.5]}]},
      {"name": "Full", "components": [{"type": "Camera", "clearColor": "#0000FF", "depth": -5,
                                       "drawsCanvas": false}]}])");
  const auto img = draw(720, 1280);
  EXPECT_EQ(pixel(img, 100, 1200), kRed);  // bottom left quarter, drawn last
  EXPECT_EQ(pixel(img, 600, 100), kBlue);
}

TEST_F(RenderTest, DisabledCameraDrawsNothing) {
  loadObjects(R"([
      {"name": "Off", "active": false, "components": [{"type": "Camera", "clearColor": "#FF0000",
                                                       "drawsCanvas": false}]}])");
  EXPECT_EQ(pixel(draw(100, 100), 50, 50), kBlack);
}

TEST_F(RenderTest, LayoutInvertsTheFitForPointers) {
  loadObjects(std::string("[") + kCanvas + "]");
  struct Case {
    int w, h;
    float px, py;
    engine::Vec2 canvas;
  };
  for (const Case& c : {Case{720, 1280, 360, 640, {0, 0}}, Case{720, 1280, 0, 0, {-360, 640}},
                        Case{450, 800, 450, 800, {360, -640}}, Case{1080, 1080, 540, 0, {0, 640}},
                        Case{1080, 1080, 236.25f, 1080, {-360, -640}}}) {
    const auto l = engine::Renderer::layout(engine->scene(), c.w, c.h);
    const engine::Vec2 p = l.toCanvas(c.px, c.py);
    EXPECT_NEAR(p.x, c.canvas.x, 0.5) << c.w << "x" << c.h;
    EXPECT_NEAR(p.y, c.canvas.y, 0.5) << c.w << "x" << c.h;
    const engine::Vec2 back = l.toPixels(p);
    EXPECT_NEAR(back.x, c.px, 0.01);
    EXPECT_NEAR(back.y, c.py, 0.01);
  }
}

TEST_F(RenderTest, LayoutFollowsTheMainCameraViewport) {
  loadObjects(R"([{"name": "Main Camera", "components": [{"type": "Camera", "main": true,
                                                         "viewport": [0, 0.25, 1, 0.5]}]}])");
  const auto l = engine::Renderer::layout(engine->scene(), 720, 1280);
  EXPECT_FLOAT_EQ(l.scale, 0.5f);
  const engine::Vec2 top = l.toCanvas(360, 320);
  EXPECT_NEAR(top.y, 640, 0.5);
}

}  // namespace
}  // namespace rendertest
