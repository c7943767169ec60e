// Pictures and panels drawn by the software renderer: where they land, their colour,
// alpha, fill, tint, rotation, inherited scale, rounded corners and masks.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "tests/render/RenderFixture.h"

namespace rendertest {
namespace {

// Builds one scene object as JSON text with a single Image component; the caller adds the
// enclosing brackets of the list. `extra` is spliced inside the component after its colour and
// `objectExtra` inside the object after its size, so each must begin with a comma or be empty. The
// name and colour go in unescaped, so a quote in them would break the JSON.
std::string panel(const std::string& name, float x, float y, float w, float h,
                  const std::string& colour, const std::string& extra = "",
                  const std::string& objectExtra = "") {
  return "{\"name\": \"" + name + "\", \"position\": [" + std::to_string(x) + "," +
         std::to_string(y) + ",0], \"size\": [" + std::to_string(w) + "," + std::to_string(h) +
         "]" + objectExtra + ", \"components\": [{\"type\": \"Image\", \"color\": \"" + colour +
         "\"" + extra + "}]}";
}

// Covers the whole 720 x 1280 canvas. It has to come first in the object list, since later objects
// are painted over earlier ones.
std::string whiteBackground() {
  return panel("Bg", 0, 0, 720, 1280, "#FFFFFF");
}

// Centre and size in canvas units, with the origin in the middle of the canvas and y pointing up.
struct RectCase {
  float x, y, w, h;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of its
// type; without it a failing case would be shown as raw bytes.
void PrintTo(const RectCase& c, std::ostream* out) {
  *out << c.w << "x" << c.h << " at " << c.x << "," << c.y;
}

// RenderTest already brings the test base class, so WithParamInterface is added just for
// GetParam().
class PanelPlacement : public RenderTest, public ::testing::WithParamInterface<RectCase> {};

TEST_P(PanelPlacement, RedInsideBackgroundOutside) {
  const RectCase c = GetParam();
  loadObjects("[" + panel("P", c.x, c.y, c.w, c.h, "#FF0000") + "]");
  const auto img = draw();
  // The position is the panel's centre. For {100, 200, 200, 100} this gives l = 0, r = 200, b =
  // 150 and t = 250.
  const float l = c.x - c.w / 2, r = c.x + c.w / 2, b = c.y - c.h / 2, t = c.y + c.h / 2;
  // The probes sit one or two units to either side of an edge, so that the rounding of a canvas
  // point to a pixel does not decide the result.
  EXPECT_EQ(at(img, c.x, c.y), kRed);
  EXPECT_EQ(at(img, l + 1, t - 1), kRed);
  EXPECT_EQ(at(img, r - 2, b + 2), kRed);
  EXPECT_EQ(at(img, l - 2, c.y), kBlack);
  EXPECT_EQ(at(img, r + 1, c.y), kBlack);
  EXPECT_EQ(at(img, c.x, t + 2), kBlack);
  EXPECT_EQ(at(img, c.x, b - 2), kBlack);
}

// The last two rectangles lie near opposite corners yet wholly on the canvas (the last one reaches
// x = 320 and y = 615), because the outside probes need black canvas around them.
INSTANTIATE_TEST_SUITE_P(Rects, PanelPlacement,
                         ::testing::Values(RectCase{0, 0, 200, 100}, RectCase{100, 200, 200, 100},
                                           RectCase{-250, -500, 60, 140},
                                           RectCase{300, 600, 40, 30}));

TEST_F(RenderTest, PanelScalesWithTheTargetSize) {
  // A 1440 x 2560 target is the canvas at twice the size: every length doubles.
  loadObjects("[" + panel("P", 100, 200, 200, 100, "#FF0000") + "]");
  const auto img = draw(1440, 2560);
  const Box box = changedBox(img, kBlack);
  // Box values are pixels counted from the top left, with x1 and y1 one past the last changed
  // pixel. The panel's left edge is 100 - 200 / 2 = 0 in canvas units, hence 360 + 0 before
  // doubling; its top edge at y = 250 becomes row 640 - 250 = 390, doubled to 780.
  EXPECT_EQ(box.x0, (360 + 0) * 2);
  EXPECT_EQ(box.x1, (360 + 200) * 2);
  EXPECT_EQ(box.y0, (640 - 250) * 2);
  EXPECT_EQ(box.y1, (640 - 150) * 2);
}

// One way of making the red panel translucent: through its colour, its own object, its parent, or
// several at once.
struct AlphaCase {
  const char* name;
  // An optional fourth pair of hex digits is the alpha: 80 is 128 of 255, about one half.
  std::string colour;  // the red panel's colour
  float selfAlpha;
  float parentAlpha;
  int expectedGreenBlue;  // white under half-transparent red gives (255, x, x)
};

void PrintTo(const AlphaCase& c, std::ostream* out) {
  *out << c.name;
}

class AlphaBlend : public RenderTest, public ::testing::WithParamInterface<AlphaCase> {};

// The three alphas multiply. Over white, green and blue end at 255 * (1 - alpha): two halves give
// 0.25 and so 191, while a single half gives about 127. The parent has no image of its own, so it
// contributes nothing but its alpha.
TEST_P(AlphaBlend, HalfTransparentRedOverWhite) {
  const AlphaCase c = GetParam();
  loadObjects(
      "[" + whiteBackground() +
      ", {\"name\": \"Parent\", \"alpha\": " + std::to_string(c.parentAlpha) + ", \"children\": [" +
      panel("P", 0, 0, 200, 200, c.colour, "", ", \"alpha\": " + std::to_string(c.selfAlpha)) +
      "]}]");
  const auto img = draw();
  // Compared with a tolerance because 0.5 has no exact 8-bit value: 127.5 may round either way.
  EXPECT_TRUE(near(at(img, 0, 0), Rgba{255, c.expectedGreenBlue, c.expectedGreenBlue, 255}))
      << at(img, 0, 0);
  // The panel ends at x = 100, so this point shows the background, which the panel's alpha must
  // leave untouched.
  EXPECT_EQ(at(img, 150, 0), kWhite);
}

// The lambda turns each case's name into the test name, so the names must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Alphas, AlphaBlend,
                         ::testing::Values(AlphaCase{"colour", "#FF000080", 1, 1, 127},
                                           AlphaCase{"object", "#FF0000", 0.5f, 1, 127},
                                           AlphaCase{"parent", "#FF0000", 1, 0.5f, 127},
                                           AlphaCase{"both", "#FF0000", 0.5f, 0.5f, 191},
                                           AlphaCase{"opaque", "#FF0000", 1, 1, 0},
                                           AlphaCase{"invisible", "#FF0000", 1, 0, 255}),
                         [](const auto& info) { return std::string(info.param.name); });

// One fill setting and what it should leave visible. Origin 0 fills from the left or the bottom,
// origin 1 from the right or the top.
struct FillCase {
  const char* name;
  const char* method;
  int origin;
  float amount;
  // Which quadrants of the 400 x 400 panel are coloured.
  bool topLeft, topRight, bottomLeft, bottomRight;
};

void PrintTo(const FillCase& c, std::ostream* out) {
  *out << c.name;
}

// Holds the check shared by the plain panel and the picture, which must be cut alike for the same
// settings.
class FillAmount : public RenderTest, public ::testing::WithParamInterface<FillCase> {
 protected:
  // Expects an unrotated 400 x 400 panel centred on the canvas, red on black. The quadrant probes
  // tell which side is filled, and the bounding box tells how much.
  void check(const engine::ImageData& img) {
    const FillCase c = GetParam();
    // Comparing two booleans checks both directions: a quadrant that should be empty fails if it
    // is red. At ±150 the probes lie beyond the cuts of all the cases: a quarter from the left
    // ends at x = -100, three quarters from the top at y = -100.
    EXPECT_EQ(at(img, -150, 150) == kRed, c.topLeft) << "top left";
    EXPECT_EQ(at(img, 150, 150) == kRed, c.topRight) << "top right";
    EXPECT_EQ(at(img, -150, -150) == kRed, c.bottomLeft) << "bottom left";
    EXPECT_EQ(at(img, 150, -150) == kRed, c.bottomRight) << "bottom right";
    // The cut is where the amount says, within a pixel.
    const Box box = changedBox(img, kBlack);
    // Full and empty fills have no cut to measure, and with the method "none" the amount is
    // ignored, so its 0.2 must not be expected in the box.
    if (c.amount > 0 && c.amount < 1 && std::string(c.method) != "none") {
      const bool horizontal = std::string(c.method) == "horizontal";
      // Along the fill axis the size is the amount's share, such as 400 * 0.25 = 100; the next
      // check makes sure that the other axis keeps its full 400.
      EXPECT_NEAR(horizontal ? box.width() : box.height(), 400 * c.amount, 1.5);
      EXPECT_NEAR(horizontal ? box.height() : box.width(), 400, 1.5);
    }
  }
};

// Without a sprite the fill cuts a plain coloured rectangle.
TEST_P(FillAmount, PanelShowsOnlyTheFilledPart) {
  const FillCase c = GetParam();
  loadObjects("[" +
              panel("P", 0, 0, 400, 400, "#FF0000",
                    std::string(", \"fillMethod\": \"") + c.method +
                        "\", \"fillOrigin\": " + std::to_string(c.origin) +
                        ", \"fillAmount\": " + std::to_string(c.amount)) +
              "]");
  check(draw());
}

TEST_P(FillAmount, PictureShowsOnlyTheFilledPart) {
  const FillCase c = GetParam();
  // The sprite is red and the panel colour white, so the tint changes nothing and the probes of
  // check() still look for red.
  resources.addSprite("red", 8, 8, [](int, int) { return kRed; });
  loadObjects("[" +
              panel("P", 0, 0, 400, 400, "#FFFFFF",
                    std::string(", \"sprite\": \"red\", \"fillMethod\": \"") + c.method +
                        "\", \"fillOrigin\": " + std::to_string(c.origin) +
                        ", \"fillAmount\": " + std::to_string(c.amount)) +
              "]");
  check(draw());
}

TEST_P(FillAmount, QuarterTurnedPictureFillTurnsWithIt) {
  // A rotated picture takes another drawing path (the texture is cut, then turned). Turned a
  // quarter counter-clockwise, its own top left lands bottom left on screen, and so on.
  const FillCase c = GetParam();
  resources.addSprite("red", 8, 8, [](int, int) { return kRed; });
  loadObjects("[" +
              panel("P", 0, 0, 400, 400, "#FFFFFF",
                    std::string(", \"sprite\": \"red\", \"fillMethod\": \"") + c.method +
                        "\", \"fillOrigin\": " + std::to_string(c.origin) +
                        ", \"fillAmount\": " + std::to_string(c.amount),
                    ", \"rotation\": 90") +
              "]");
  const auto img = draw();
  // check() does not fit here, as the turn moves the quadrants and swaps the cut's axis. A quarter
  // turn takes (x, y) to (-y, x), so the panel's own top left (-150, 150) is read at (-150, -150).
  EXPECT_EQ(at(img, -150, -150) == kRed, c.topLeft) << "own top left";
  EXPECT_EQ(at(img, -150, 150) == kRed, c.topRight) << "own top right";
  EXPECT_EQ(at(img, 150, -150) == kRed, c.bottomLeft) << "own bottom left";
  EXPECT_EQ(at(img, 150, 150) == kRed, c.bottomRight) << "own bottom right";
}

INSTANTIATE_TEST_SUITE_P(
    Fills, FillAmount,
    ::testing::Values(
        FillCase{"HorizontalFromLeft", "horizontal", 0, 0.5f, true, false, true, false},
        FillCase{"HorizontalFromRight", "horizontal", 1, 0.5f, false, true, false, true},
        FillCase{"VerticalFromBottom", "vertical", 0, 0.5f, false, false, true, true},
        FillCase{"VerticalFromTop", "vertical", 1, 0.5f, true, true, false, false},
        FillCase{"QuarterFromLeft", "horizontal", 0, 0.25f, true, false, true, false},
        FillCase{"ThreeQuartersFromTop", "vertical", 1, 0.75f, true, true, false, false},
        FillCase{"Full", "horizontal", 0, 1, true, true, true, true},
        FillCase{"Empty", "vertical", 0, 0, false, false, false, false},
        FillCase{"NoFillIgnoresAmount", "none", 0, 0.2f, true, true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, PictureIsScaledToItsRect) {
  // Four quadrants: red top left, green top right, blue bottom left, white bottom right.
  resources.addSprite("quads", 2, 2, [](int x, int y) {
    // Sprite row 0 is the top of the picture, whereas canvas y grows upwards, so row 0 is looked
    // for at positive y below.
    return y == 0 ? (x == 0 ? kRed : kGreen) : (x == 0 ? kBlue : kWhite);
  });
  loadObjects("[" + panel("P", 0, 0, 400, 200, "#FFFFFF", ", \"sprite\": \"quads\"") + "]");
  const auto img = draw();
  // The points are far from the seams between the quadrants, so how the scaling treats
  // neighbouring colours there does not matter.
  EXPECT_EQ(at(img, -150, 80), kRed);
  EXPECT_EQ(at(img, 150, 80), kGreen);
  EXPECT_EQ(at(img, -150, -80), kBlue);
  EXPECT_EQ(at(img, 150, -80), kWhite);
  // The rect is 200 high and ends at y = 100, so this point lies above it.
  EXPECT_EQ(at(img, 0, 120), kBlack);
}

// White pixels make the product equal to the tint itself, so the expected colour is exact.
TEST_F(RenderTest, PictureColourMultipliesItsPixels) {
  resources.addSprite("white", 4, 4, [](int, int) { return kWhite; });
  loadObjects("[" + panel("P", 0, 0, 200, 200, "#00FF00", ", \"sprite\": \"white\"") + "]");
  EXPECT_EQ(at(draw(), 0, 0), kGreen);
}

TEST_F(RenderTest, PreserveAspectKeepsThePictureShapeInsideTheRect) {
  // A picture twice as wide as high in a square rect: a band 400 x 200 in the middle.
  resources.addSprite("wide", 4, 2, [](int, int) { return kRed; });
  loadObjects(
      "[" +
      panel("P", 0, 0, 400, 400, "#FFFFFF", ", \"sprite\": \"wide\", \"preserveAspect\": true") +
      "]");
  const auto img = draw();
  EXPECT_EQ(at(img, 0, 0), kRed);
  // Close to the band's own corner, to show that the picture fills the full width and height it
  // was fitted to.
  EXPECT_EQ(at(img, -190, 90), kRed);
  EXPECT_EQ(at(img, 0, 150), kBlack);
  EXPECT_EQ(at(img, 0, -150), kBlack);
  const Box box = changedBox(img, kBlack);
  EXPECT_NEAR(box.width(), 400, 1);
  EXPECT_NEAR(box.height(), 200, 1);
}

TEST_F(RenderTest, TransparentPicturePixelsShowWhatIsBelow) {
  // The hole has black colour values under its zero alpha, so a renderer that ignored the alpha
  // would show black instead of the white background.
  resources.addSprite("holed", 2, 1, [](int x, int) { return x == 0 ? kRed : Rgba{0, 0, 0, 0}; });
  loadObjects("[" + whiteBackground() + "," +
              panel("P", 0, 0, 400, 200, "#FFFFFF", ", \"sprite\": \"holed\"") + "]");
  const auto img = draw();
  EXPECT_EQ(at(img, -150, 0), kRed);
  EXPECT_EQ(at(img, 150, 0), kWhite);
}

// The image is white, so the pixel read is the button's tint itself. Each state is drawn anew
// after its pointer event.
TEST_F(RenderTest, PressedButtonTintDarkensItsImage) {
  loadObjects(R"([{"name": "Button", "size": [300, 120],
                   "components": [{"type": "Image", "color": "#FFFFFF"}, {"type": "Button"}]}])");
  const auto normal = at(draw(), 0, 0);
  EXPECT_EQ(normal, kWhite);
  engine->pointerDown({0, 0});
  auto* button = obj("Button").getComponent<engine::Button>();
  // These are ASSERTs because the state is read through the pointer, and the colour check means
  // nothing unless the button is really pressed.
  ASSERT_NE(button, nullptr);
  ASSERT_EQ(button->state(), engine::ButtonState::Pressed);
  const auto pressed = at(draw(), 0, 0);
  // The default pressed colour is 78 % grey.
  EXPECT_TRUE(near(pressed, Rgba{199, 199, 199, 255})) << pressed;
  // Released over it, the button is highlighted (96 %); once the pointer leaves, normal again.
  engine->pointerUp({0, 0});
  EXPECT_TRUE(near(at(draw(), 0, 0), Rgba{245, 245, 245, 255}));
  // Still on the canvas, but outside the button, which reaches just 150 units sideways and 60 up
  // and down.
  engine->pointerMove({340, 600});
  EXPECT_EQ(at(draw(), 0, 0), kWhite);
}

// The tint must apply from the first draw, with no pointer event to trigger it.
TEST_F(RenderTest, DisabledButtonShowsItsDisabledColour) {
  loadObjects(R"([{"name": "Button", "size": [300, 120],
                   "components": [{"type": "Image", "color": "#FFFFFF"},
                                  {"type": "Button", "interactable": false,
                                   "disabledColor": "#FF0000FF"}]}])");
  EXPECT_EQ(at(draw(), 0, 0), kRed);
}

// `tall` says whether the 400 x 80 bar ends upright.
struct RotationCase {
  float degrees;
  bool tall;
};

void PrintTo(const RotationCase& c, std::ostream* out) {
  *out << c.degrees << " degrees";
}

class Rotation : public RenderTest, public ::testing::WithParamInterface<RotationCase> {};

// Measures a solid bar by its bounding box. The bar looks the same after 90 and -90 degrees, so
// the direction of the turn is left to RotationTurnsCounterClockwise.
TEST_P(Rotation, QuarterTurnsSwapWidthAndHeight) {
  loadObjects("[" +
              panel("P", 0, 0, 400, 80, "#FF0000", "",
                    ", \"rotation\": " + std::to_string(GetParam().degrees)) +
              "]");
  const Box box = changedBox(draw(), kBlack);
  if (GetParam().tall) {
    EXPECT_NEAR(box.width(), 80, 3);
    EXPECT_NEAR(box.height(), 400, 3);
  } else {
    EXPECT_NEAR(box.width(), 400, 3);
    EXPECT_NEAR(box.height(), 80, 3);
  }
  // The middle of the box must stay at the canvas centre, pixel (360, 640), which shows that the
  // bar turns about its own centre.
  EXPECT_NEAR((box.x0 + box.x1) / 2.0, 360, 2);
  EXPECT_NEAR((box.y0 + box.y1) / 2.0, 640, 2);
}

INSTANTIATE_TEST_SUITE_P(Turns, Rotation,
                         ::testing::Values(RotationCase{90, true}, RotationCase{-90, true},
                                           RotationCase{270, true}, RotationCase{180, false}));

// The red half's middle, right of the centre, moves from the positive x axis to the positive y
// axis; a clockwise turn would swap the two colours.
TEST_F(RenderTest, RotationTurnsCounterClockwise) {
  // A picture red on its right half: a quarter turn counter-clockwise puts red on top.
  resources.addSprite("half", 2, 1, [](int x, int) { return x == 1 ? kRed : kBlue; });
  loadObjects(
      "[" + panel("P", 0, 0, 200, 200, "#FFFFFF", ", \"sprite\": \"half\"", ", \"rotation\": 90") +
      "]");
  const auto img = draw();
  EXPECT_EQ(at(img, 0, 60), kRed);
  EXPECT_EQ(at(img, 0, -60), kBlue);
}

TEST_F(RenderTest, ParentRotationMovesChildrenAroundIt) {
  // A child 200 units right of a parent turned a quarter ends 200 units above it.
  loadObjects(R"([{"name": "Parent", "rotation": 90, "children": [)" +
              panel("Child", 200, 0, 40, 40, "#FF0000") + "]}]");
  // The child is square, so its own inherited turn does not change its outline and the probes test
  // its position alone.
  const auto img = draw();
  EXPECT_EQ(at(img, 0, 200), kRed);
  EXPECT_EQ(at(img, 200, 0), kBlack);
}

// The parent's scale applies to the child's offset as well as its size: (200, 100) becomes (100,
// 50), and 200 x 200 becomes 100 x 100.
TEST_F(RenderTest, ParentScaleHalvesChildren) {
  loadObjects(R"([{"name": "Parent", "scale": [0.5, 0.5, 1], "children": [)" +
              panel("Child", 200, 100, 200, 200, "#FF0000") + "]}]");
  const Box box = changedBox(draw(), kBlack);
  // Centre (100, 50) in canvas units, 100 x 100.
  EXPECT_EQ(box.width(), 100);
  EXPECT_EQ(box.height(), 100);
  EXPECT_EQ(box.x0, 360 + 100 - 50);
  // The top edge is at y = 50 + 50 = 100, so the first row is 640 - 100 = 540.
  EXPECT_EQ(box.y0, 640 - 50 - 50);
}

// The child has a real size of 200 x 200 and scale of its own is left unset, so it can vanish
// through the parent alone.
TEST_F(RenderTest, ZeroScaleHidesAnObjectAndItsChildren) {
  loadObjects(R"([{"name": "Parent", "scale": [0, 0, 1], "children": [)" +
              panel("Child", 0, 0, 200, 200, "#FF0000") + "]}]");
  EXPECT_TRUE(changedBox(draw(), kBlack).empty());
}

// A scale of -1 in y turns the picture upside down about its centre: the red top row is then found
// below the middle.
TEST_F(RenderTest, MirroredScaleFlipsThePicture) {
  resources.addSprite("topred", 1, 2, [](int, int y) { return y == 0 ? kRed : kBlue; });
  loadObjects(
      "[" +
      panel("P", 0, 0, 200, 200, "#FFFFFF", ", \"sprite\": \"topred\"", ", \"scale\": [1, -1, 1]") +
      "]");
  const auto img = draw();
  EXPECT_EQ(at(img, 0, -60), kRed);
  EXPECT_EQ(at(img, 0, 60), kBlue);
}

// Covers three separate reasons for not drawing: the object is inactive, an ancestor is inactive,
// or the Image component is disabled.
TEST_F(RenderTest, InactiveObjectsAndDisabledImagesAreNotDrawn) {
  loadObjects("[" + panel("Off", -200, 0, 100, 100, "#FF0000", "", ", \"active\": false") +
              ", {\"name\": \"OffParent\", \"active\": false, \"children\": [" +
              panel("Child", 200, 0, 100, 100, "#FF0000") + "]}, " +
              panel("On", 0, 300, 100, 100, "#00FF00") + "]");
  auto img = draw();
  EXPECT_EQ(at(img, -200, 0), kBlack);
  EXPECT_EQ(at(img, 200, 0), kBlack);
  EXPECT_EQ(at(img, 0, 300), kGreen);
  // Disables the component while its object stays active. The scene is not loaded again, so the
  // second draw must notice the change by itself.
  obj("On").getComponent<engine::Image>()->setEnabled(false);
  img = draw();
  EXPECT_EQ(at(img, 0, 300), kBlack);
}

// "Under" spans x from -100 to 100 and "Over" from -50 to 150, so x = -80 belongs to the first
// alone and x = 0 to both.
TEST_F(RenderTest, LaterObjectsDrawOverEarlierOnes) {
  loadObjects("[" + panel("Under", 0, 0, 200, 200, "#FF0000") + "," +
              panel("Over", 50, 0, 200, 200, "#0000FF") + "]");
  const auto img = draw();
  EXPECT_EQ(at(img, -80, 0), kRed);
  EXPECT_EQ(at(img, 0, 0), kBlue);
}

// With radius 40 the top left arc is centred at (-160, 60). The point (-199, 99) is about 55 units
// from it and so cut away, while (-170, 70) is about 14 away and stays.
TEST_F(RenderTest, RoundedCornersCutTheCorners) {
  loadObjects("[" + panel("P", 0, 0, 400, 200, "#FF0000", ", \"cornerRadius\": 40") + "]");
  const auto img = draw();
  EXPECT_EQ(at(img, -199, 99), kBlack);  // the very corner is outside the arc
  EXPECT_EQ(at(img, 199, -100), kBlack);
  EXPECT_EQ(at(img, -199, 0), kRed);  // the straight edges stay
  EXPECT_EQ(at(img, 0, 99), kRed);
  EXPECT_EQ(at(img, -170, 70), kRed);  // inside the arc
  EXPECT_EQ(at(img, 0, 0), kRed);
}

TEST_F(RenderTest, TranslucentRoundedPanelBlendsOnceEverywhere) {
  // Its pieces must not overlap: every inner point has the same colour.
  loadObjects("[" + whiteBackground() + "," +
              panel("P", 0, 0, 400, 200, "#FF000080", ", \"cornerRadius\": 40") + "]");
  const auto img = draw();
  // The centre serves as the reference for the other points, so the exact rounding of the blend
  // does not matter to them.
  const Rgba centre = at(img, 0, 0);
  // The first element spells out std::pair so that the list's type can be deduced; the others may
  // then be plain braces. The points lie along the edges and next to the corners, where separately
  // drawn pieces would meet.
  for (auto [x, y] : {std::pair{-199.f, 0.f},
                      {0.f, 99.f},
                      {-150.f, 90.f},
                      {150.f, -90.f},
                      {-150.f, -50.f},
                      {150.f, 50.f}})
    EXPECT_EQ(at(img, x, y), centre) << x << "," << y;
  // Equal points could still all be wrong, so the colour itself is checked too. A second blend of
  // the same half red would bring 127 down to about 63.
  EXPECT_TRUE(near(centre, Rgba{255, 127, 127, 255})) << centre;
}

// "Big" is a grandchild of the mask, and "Inner" between them has no image, so the clip must pass
// down through the whole subtree. "Big" reaches 300 units each way and would show at both black
// probes if it were not clipped.
TEST_F(RenderTest, MaskClipsDescendantsToItsRect) {
  loadObjects(R"([{"name": "Mask", "size": [200, 200],
                   "components": [{"type": "Image", "color": "#0000FF", "mask": true}],
                   "children": [{"name": "Inner", "children": [)" +
              panel("Big", 0, 0, 600, 600, "#FF0000") + "]}]}, " +
              panel("Sibling", 0, 300, 100, 100, "#00FF00") + "]");
  const auto img = draw();
  EXPECT_EQ(at(img, 0, 0), kRed);
  EXPECT_EQ(at(img, 98, 98), kRed);
  EXPECT_EQ(at(img, 150, 0), kBlack);
  EXPECT_EQ(at(img, 0, -150), kBlack);
  EXPECT_EQ(at(img, 0, 300), kGreen);  // the mask ends with its subtree
  const Box box = changedBox(img, kBlack);
  // Just the x limits are compared: the green sibling is narrower than the mask but reaches
  // higher, so it would stretch the box in y.
  EXPECT_EQ(box.x0, 360 - 100);
  EXPECT_EQ(box.x1, 360 + 100);
}

// In x the outer mask spans -100 to 100 and the inner one 0 to 200, leaving 0 to 100; in y both
// span -100 to 100. The masks are black like the cleared target, so the box measures the red panel
// alone.
TEST_F(RenderTest, NestedMasksClipToTheirIntersection) {
  loadObjects(R"([{"name": "Outer", "size": [200, 200],
                   "components": [{"type": "Image", "color": "#000000", "mask": true}],
                   "children": [{"name": "Inner", "position": [100, 0, 0], "size": [200, 200],
                      "components": [{"type": "Image", "color": "#000000", "mask": true}],
                      "children": [)" +
              panel("Big", 0, 0, 800, 800, "#FF0000") + "]}]}]");
  const Box box = changedBox(draw(), kBlack);
  EXPECT_EQ(box.x0, 360);
  EXPECT_EQ(box.x1, 360 + 100);
  EXPECT_EQ(box.y0, 640 - 100);
  EXPECT_EQ(box.y1, 640 + 100);
}

TEST_F(RenderTest, NothingIsDrawnOutsideTheCanvas) {
  // A panel far wider than the canvas, on a square target: the bars stay clean.
  loadObjects("[" + panel("Wide", 0, 0, 3000, 200, "#FF0000") + "]");
  // The scale is 1080 / 1280, so the canvas covers x from about 236 to 844 and the panel, about
  // 2531 pixels wide, would reach both sides of the target if it were not clipped.
  const auto img = draw(1080, 1080);
  // Read by raw pixel, as the point lies in a bar beside the canvas; row 540 is the middle of the
  // panel's height.
  EXPECT_EQ(pixel(img, 10, 540), kBlack);
  EXPECT_EQ(pixel(img, 540, 540), kRed);
}

}  // namespace
}  // namespace rendertest
