// Motion and look: the slide-in, the spinner, the gradient (its vertex colours and how it
// is drawn), the aspect keeper's viewports and bars, and the self-removing component.
#include <cmath>
#include <string>

#include "engine/Camera.h"
#include "engine/Image.h"
#include "engine/Renderer.h"
#include "shell/Appear.h"
#include "shell/AspectUtility.h"
#include "shell/Destroy.h"
#include "shell/Gradient.h"
#include "shell/LoadingEffect.h"
#include "tests/shell/ShellWorld.h"

namespace {

using valomir::Color32;
using valomir::Gradient;
using valomir::UIVertex;

// Shared by the tests that need a running scene; the GradientMesh tests work on bare vertices and
// do without it.
class Effects : public shellworld::World {};

// ---- slide-in --------------------------------------------------------------------------

const char* kAppearScene = R"({"objects": [{"name": "Canvas", "size": [720, 1280], "children": [
    {"name": "Panel", "position": [40, 100, 0], "active": false,
     "components": [{"type": "Image"},
                    {"type": "Appear", "distance": [0, -300, 0], "delay": 0.5}]}]}]})";

TEST_F(Effects, AppearWaitsBelowItsPlaceThenSlidesUpWithoutOvershoot) {
  open("Appear", kAppearScene);
  engine::GameObject& panel = obj("Canvas/Panel");
  panel.setActive(true);
  // The resting place is y 100 and the distance -300, so the panel jumps to -200 as soon as it is
  // activated, before any frame runs.
  EXPECT_EQ(panel.transform().localPosition, (engine::Vec3{40, -200, 0}));
  // Just short of the 0.5 s delay, so the panel must not have moved yet.
  run(0.48);
  EXPECT_EQ(panel.transform().localPosition, (engine::Vec3{40, -200, 0}));
  float last = -200;
  for (int i = 0; i < 250; ++i) {  // five seconds of fixed steps
    // One fixed step at a time, so that every position on the way is checked and a brief overshoot
    // cannot slip between two samples.
    run(engine::Engine::kFixedStep);
    const float y = panel.transform().localPosition.y;
    EXPECT_LE(y, 100.0f) << "overshoot at step " << i;
    EXPECT_GE(y, last) << "went back at step " << i;
    last = y;
  }
  // It comes to rest exactly on its place, so the screen stops redrawing.
  EXPECT_EQ(panel.transform().localPosition, (engine::Vec3{40, 100, 0}));
  // The velocity must be exactly zero, not merely small: a remainder would keep moving the panel
  // and asking for redraws.
  EXPECT_EQ(get<valomir::Appear>("Canvas/Panel")->velocity, (engine::Vec3{}));
  // Clears the requests left by the slide, so that any seen after the next half second come from a
  // panel that should be at rest.
  eng->clearRedraw();
  run(0.5);
  EXPECT_FALSE(eng->needsRedraw());
  // The remembered place is the one from the scene, not the shifted position the slide began at; a
  // later showing needs it to find its way back.
  EXPECT_EQ(get<valomir::Appear>("Canvas/Panel")->startPos, (engine::Vec3{40, 100, 0}));
}

TEST_F(Effects, AppearShownAgainJumpsBackAndSlidesAtOnce) {
  open("Appear", kAppearScene);
  engine::GameObject& panel = obj("Canvas/Panel");
  panel.setActive(true);
  // Long enough for the delay and the slide, so the second showing starts from a panel that has
  // already appeared once.
  run(3);
  panel.setActive(false);
  panel.setActive(true);
  EXPECT_EQ(panel.transform().localPosition.y, -200);
  // 0.1 s is well below the 0.5 s delay, so any movement by now means the delay was skipped.
  run(0.1);  // no second wait of the delay
  EXPECT_GT(panel.transform().localPosition.y, -200);
}

// ---- spinner and self-removal ----------------------------------------------------------

TEST_F(Effects, TheSpinnerTurnsClockwiseByItsSpeedEveryFrameWhileLoading) {
  open("Spin", R"({"objects": [{"name": "Spinner", "components": [
        {"type": "Image"}, {"type": "LoadingEffect", "rotSpeed": 4}]}]})");
  const float before = obj("Spinner").transform().rotation;
  // Ten frames at speed 4 turn it by 40 degrees. Clockwise is the negative direction, hence before
  // - 40.
  for (int i = 0; i < 10; ++i) eng->frame(0.5);  // per frame, whatever its length
  EXPECT_NEAR(obj("Spinner").transform().rotation, before - 40, 1e-3);
  get<valomir::LoadingEffect>("Spinner")->loading = false;
  eng->frame(0.1);
  EXPECT_NEAR(obj("Spinner").transform().rotation, before - 40, 1e-3);
  // A long spin stays within one turn.
  get<valomir::LoadingEffect>("Spinner")->loading = true;
  // 1000 frames at 4 degrees come to 4000 degrees, so the angle has to be wrapped to stay above
  // -360.
  for (int i = 0; i < 1000; ++i) eng->frame(0.016);
  EXPECT_GT(obj("Spinner").transform().rotation, -360.0f);
}

TEST_F(Effects, DestroyRemovesOnlyItselfAfterItsSeconds) {
  open("Destroy", R"({"objects": [{"name": "Badge", "components": [
        {"type": "Image"}, {"type": "Destroy", "seconds": 0.5}]}]})");
  // The two runs stop on either side of the 0.5 s: 0.46 s, then 0.56 s in all.
  run(0.46);
  EXPECT_NE(get<valomir::Destroy>("Badge"), nullptr);
  run(0.1);
  EXPECT_EQ(get<valomir::Destroy>("Badge"), nullptr);
  // The Image is still found, so only the component went and its object stayed.
  EXPECT_NE(get<engine::Image>("Badge"), nullptr);
}

// ---- gradient --------------------------------------------------------------------------

Color32 mid(Color32 a, Color32 b) {
  // Half-way per channel, cut down to a whole byte as the gradient does. Between alpha 255 and 128
  // that is 191.5, which becomes 191; rounding would give 192 and fail the comparison.
  auto m = [](int x, int y) { return static_cast<std::uint8_t>(x + (y - x) * 0.5f); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

TEST(GradientMesh, VerticalAndHorizontalRampsOnARectangle) {
  const Color32 start{200, 40, 0, 255}, end{10, 250, 100, 128};
  struct Case {
    Gradient::Type type;
    float offset;
    Color32 low, high;  // colours at the low and the high end
  };
  // A positive offset holds back the far end: with 0.5 the high end gets only half of the ramp. A
  // negative one moves the near end forward: with -0.5 the low end already starts half-way.
  const Case cases[] = {
      {Gradient::Type::Vertical, 0, start, end},
      {Gradient::Type::Vertical, 0.5f, start, mid(start, end)},
      {Gradient::Type::Horizontal, 0, start, end},
      {Gradient::Type::Vertical, -0.5f, mid(start, end), end},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " offset " + std::to_string(c.offset));
    Gradient g;
    g.GradientType = c.type;
    g.Offset = c.offset;
    g.StartColor = start;
    g.EndColor = end;
    std::vector<UIVertex> mesh = Gradient::rectangleMesh({300, 100}, Color32{});
    // Two triangles of three vertices each; corners shared by both appear twice.
    ASSERT_EQ(mesh.size(), 6u);
    g.ModifyMesh(mesh);
    for (const UIVertex& v : mesh) {
      // The rectangle is centred on the origin, so the sign of the coordinate along the ramp tells
      // which end a vertex lies on: y is -50 or 50, x is -150 or 150.
      const float coord = c.type == Gradient::Type::Vertical ? v.position.y : v.position.x;
      EXPECT_EQ(v.color, coord < 0 ? c.low : c.high) << v.position.x << "," << v.position.y;
    }
  }
}

TEST(GradientMesh, BytesAreTruncatedAndOtherTypesLeaveTheMeshAlone) {
  Gradient g;
  g.StartColor = {0, 0, 0, 0};
  g.EndColor = {255, 255, 255, 255};
  // The heights are 0, 3 and 1, which puts the last vertex one third of the way up.
  std::vector<UIVertex> mesh{{{0, 0}, {}}, {{0, 3}, {}}, {{0, 1}, {}}};
  g.ModifyMesh(mesh);
  EXPECT_EQ(mesh[2].color.r, 85);  // 255 / 3 = 85.0
  g.EndColor = {254, 254, 254, 254};
  // The same mesh is used again. Colours are replaced, not blended with those of the first call,
  // so 84 does not depend on the 85 before it.
  g.ModifyMesh(mesh);
  EXPECT_EQ(mesh[2].color.r, 84);  // 84.67 truncated
  std::vector<UIVertex> other = Gradient::rectangleMesh({10, 10}, Color32{1, 2, 3, 4});
  // The cast makes a type for which ModifyMesh has no ramp, so the vertices must keep the colour
  // they were built with.
  g.GradientType = static_cast<Gradient::Type>(2);
  g.ModifyMesh(other);
  for (const UIVertex& v : other) EXPECT_EQ(v.color, (Color32{1, 2, 3, 4}));
  // A mesh with no height has no direction: it takes the start colour, never a NaN.
  g.GradientType = Gradient::Type::Vertical;
  // Both vertices lie at y 5, so the ramp has length zero and a division by it has to be avoided.
  std::vector<UIVertex> flat{{{0, 5}, {}}, {{10, 5}, {}}};
  g.ModifyMesh(flat);
  EXPECT_EQ(flat[0].color, g.StartColor);
  EXPECT_EQ(flat[1].color, g.StartColor);
}

TEST_F(Effects, AGradientBackgroundIsDrawnFromBottomToTop) {
  open("Gradient", R"({"objects": [{"name": "Canvas", "size": [720, 1280], "components": [
        {"type": "Image", "color": "#808080"},
        {"type": "Gradient", "StartColor": "#FF0000", "EndColor": "#0000FF"}]}]})");
  engine::Renderer renderer(resources, log);
  // A tenth of the canvas in both directions, so the canvas fills the picture without bars.
  auto img = renderer.renderImage(eng->scene(), 72, 128);
  ASSERT_TRUE(img);
  // Takes img by reference, so after the second drawing below the same helper reads the new
  // picture. Row 0 is the top.
  auto at = [&](int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * img->width + x) * 4;
    return std::array<int, 3>{img->rgba[i], img->rgba[i + 1], img->rgba[i + 2]};
  };
  const auto bottom = at(36, 127), top = at(36, 0), middle = at(36, 64);
  // The grey of the Image does not tint the ramp: multiplied by #808080, full red would come out
  // at about 128.
  EXPECT_GT(bottom[0], 240);
  EXPECT_LT(bottom[2], 15);
  EXPECT_LT(top[0], 15);
  EXPECT_GT(top[2], 240);
  EXPECT_NEAR(middle[0], 127, 8);
  EXPECT_NEAR(middle[2], 127, 8);
  EXPECT_EQ(middle[1], 0);
  // Switched off, the widget has its own grey back.
  get<Gradient>("Canvas")->setEnabled(false);
  // The gradient is shown through a sprite it puts on the Image, so switching it off has to take
  // that sprite away again.
  EXPECT_EQ(get<engine::Image>("Canvas")->sprite(), nullptr);
  img = renderer.renderImage(eng->scene(), 72, 128);
  EXPECT_NEAR(at(36, 127)[0], 128, 2);
  EXPECT_NEAR(at(36, 0)[2], 128, 2);
}

TEST_F(Effects, AGradientFollowsANewColourOfItsWidget) {
  open("Gradient", R"({"objects": [{"name": "Box", "size": [100, 100], "components": [
        {"type": "Image"}, {"type": "Gradient", "Offset": 0.5, "StartColor": "#000000",
         "EndColor": "#FFFFFF"}]}]})");
  engine::Image* image = get<engine::Image>("Box");
  const engine::SpritePtr first = image->sprite();
  ASSERT_NE(first, nullptr);
  // The top is half-way: about 127 at the top row of the ramp, 0 at the bottom.
  const auto& ramp = first->image;
  // The first row of the ramp is its top. An offset of 0.5 stops it half-way from black to white,
  // at about 127.
  EXPECT_NEAR(ramp.rgba[0], 127, 3);
  // The index is that of the first pixel in the last row, four bytes per pixel.
  EXPECT_LT(ramp.rgba[(ramp.height - 1) * ramp.width * 4], 4);
  eng->frame(0.02);
  // The pointers are compared, not the pixels: a new bake with the same colours would also fail
  // here.
  EXPECT_EQ(image->sprite(), first);  // nothing changed: no new bake
  // Only the field is written and nothing is told of it; the next frame has to notice the
  // difference by itself.
  get<Gradient>("Box")->EndColor = {255, 0, 0, 255};
  eng->frame(0.02);
  EXPECT_NE(image->sprite(), first);
}

// ---- aspect keeper ---------------------------------------------------------------------

std::string aspectScene(float ratio = 1.3333333f) {
  // The ratio is width over height. std::to_string keeps six decimals, so the default reaches the
  // scene as 1.333333, and a 1024x768 screen must count as a match although its ratio differs
  // slightly.
  return R"({"objects": [{"name": "Main Camera", "components": [
      {"type": "Camera", "main": true},
      {"type": "AspectUtility", "wantedAspectRatio": )" +
         std::to_string(ratio) + R"(, "color": "#102030"}]},
    {"name": "Canvas", "size": [720, 1280], "components": [{"type": "Image"}]}]})";
}

TEST_F(Effects, AspectViewportsForTheThreeScreens) {
  struct Case {
    int w, h;
    engine::Viewport viewport;
    bool bars;
  };
  // The share of the height left to the bars on 1080x1920: 0.5625 / 1.3333 is about 0.42, so the
  // inset is about 0.58. Half of it, 0.29, lies below the picture and half above.
  const float inset = 1 - 0.5625f / 1.3333333f;
  const Case cases[] = {
      {1024, 768, {0, 0, 1, 1}, false},
      {2048, 1536, {0, 0, 1, 1}, false},
      {1080, 1920, {0, inset / 2, 1, 1 - inset}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    // Set before the scene is opened, because the viewport is checked right after open, with no
    // frame in between.
    screen.setSize(c.w, c.h);
    open("Aspect", aspectScene());
    engine::Camera* cam = get<engine::Camera>("Main Camera");
    EXPECT_EQ(valomir::AspectUtility::cam, cam);
    EXPECT_NEAR(cam->viewport.x, c.viewport.x, 1e-5);
    EXPECT_NEAR(cam->viewport.y, c.viewport.y, 1e-5);
    EXPECT_NEAR(cam->viewport.width, c.viewport.width, 1e-5);
    EXPECT_NEAR(cam->viewport.height, c.viewport.height, 1e-5);
    engine::GameObject* bars = find("BackgroundCam");
    EXPECT_EQ(bars != nullptr, c.bars);
    if (bars) {
      engine::Camera* b = bars->getComponent<engine::Camera>();
      EXPECT_EQ(valomir::AspectUtility::backgroundCam, b);
      // No depth is lower, so no other camera can be ordered beneath the one that paints the bars.
      EXPECT_EQ(b->depth, INT_MIN);
      // It contributes its clear colour only; drawing the canvas as well would show the game a
      // second time behind the real picture.
      EXPECT_FALSE(b->drawsCanvas);
      EXPECT_EQ(b->clearColor, (engine::Color{0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 1}));
    }
  }
}

TEST_F(Effects, AWiderScreenGetsBarsLeftAndRightAndAMatchRemovesThem) {
  screen.setSize(2000, 1000);
  open("Aspect", aspectScene(1.5f));
  engine::Camera* cam = get<engine::Camera>("Main Camera");
  // The screen is 2 to 1 and the game 1.5 to 1, so 0.25 of the width is left over: the viewport
  // starts at 0.125 and is 0.75 wide.
  const float inset = 1 - 1.5f / 2.0f;
  EXPECT_NEAR(cam->viewport.x, inset / 2, 1e-5);
  EXPECT_NEAR(cam->viewport.width, 1 - inset, 1e-5);
  EXPECT_EQ(cam->viewport.height, 1);
  ASSERT_NE(valomir::AspectUtility::backgroundCam, nullptr);
  // The screen now has the wanted shape: full viewport, and the bars' camera goes.
  screen.setSize(1500, 1000);
  // Called by hand, so the new shape takes effect without waiting for a frame.
  valomir::AspectUtility::SetCamera();
  EXPECT_EQ(cam->viewport, (engine::Viewport{0, 0, 1, 1}));
  // The pointer is cleared at once, while the object itself is only looked for after the next
  // frame.
  EXPECT_EQ(valomir::AspectUtility::backgroundCam, nullptr);
  eng->frame(0.0);
  EXPECT_EQ(find("BackgroundCam"), nullptr);
}

TEST_F(Effects, TheBarsCameraOfAGoneSceneIsForgottenAndMadeAgain) {
  screen.setSize(1080, 1920);
  open("Aspect", aspectScene());
  ASSERT_NE(valomir::AspectUtility::backgroundCam, nullptr);
  // backgroundCam is static and outlives the scene, so after this second open it must not keep
  // pointing at a camera that went with the first.
  open("Aspect2", aspectScene());
  ASSERT_NE(valomir::AspectUtility::backgroundCam, nullptr);
  // Not being null is not enough, since a stale pointer would pass that too; it has to be the
  // camera found in the current scene.
  EXPECT_EQ(&valomir::AspectUtility::backgroundCam->gameObject(), find("BackgroundCam"));
}

TEST_F(Effects, AspectWithoutACameraSaysSo) {
  open("NoCam", R"({"objects": [{"name": "Keeper", "components": [{"type": "AspectUtility"}]}]})");
  EXPECT_TRUE(logged("No camera available"));
  // cam is static as well, so it must be null here and not a camera kept from an earlier scene.
  EXPECT_EQ(valomir::AspectUtility::cam, nullptr);
}

TEST_F(Effects, TheBarsAreDrawnInTheirColour) {
  screen.setSize(1080, 1920);
  open("Aspect", aspectScene());
  engine::Renderer renderer(resources, log);
  // The same shape as the 1080x1920 screen. The viewport is stored as fractions, so the bars take
  // the same share here, about 55 of the 192 rows at each end.
  auto img = renderer.renderImage(eng->scene(), 108, 192);
  ASSERT_TRUE(img);
  // Top and bottom bars (the picture's middle 42 % is the canvas).
  EXPECT_EQ(img->rgba[0], 0x10);
  EXPECT_EQ(img->rgba[1], 0x20);
  EXPECT_EQ(img->rgba[2], 0x30);
  // The pixel at column 54, row 96, the middle of the picture, where the white Image of the canvas
  // shows.
  const std::size_t centre = (static_cast<std::size_t>(96) * 108 + 54) * 4;
  EXPECT_EQ(img->rgba[centre], 255);
}

}  // namespace
