// Colour texts and the button colour states derived from one colour.
#include <gtest/gtest.h>

#include "core/ColorUtil.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "tests/game/GameBaseFixture.h"

namespace valomir::test {
namespace {

// Checks how colours are read from and written to hex text, and how ColorUtil applies one colour
// to a button's four states or to an image. Results are compared channel by channel through
// expectColor, which allows for float rounding. The fixture also gives access to the log, where a
// refused text must leave an error line.
class ColorUtilTest : public GameBaseFixture {};

void expectColor(engine::Color got, engine::Color want) {
  EXPECT_FLOAT_EQ(got.r, want.r);
  EXPECT_FLOAT_EQ(got.g, want.g);
  EXPECT_FLOAT_EQ(got.b, want.b);
  EXPECT_FLOAT_EQ(got.a, want.a);
}

TEST_F(ColorUtilTest, HexToColor) {
  const engine::Color orange{1, 128 / 255.0f, 0, 1};
  const engine::Color halfOrange{1, 128 / 255.0f, 0, 128 / 255.0f};
  struct Case {
    const char* hex;
    engine::Color color;
  };
  // The "#" or "0x" prefix is optional and letter case does not matter. Alpha is read only from
  // exactly eight digits: 80 is 128, so 128 / 255.
  const Case cases[] = {
      {"#FF8000", orange},       {"FF8000", orange},        {"0xFF8000", orange},
      {"ff8000", orange},        {"#FF800080", halfOrange}, {"0xFF800080", halfOrange},
      {"FF800080", halfOrange},  {"#FF80008", orange},  // 7 digits: alpha stays 255
      {"FF8000FF00", orange},                           // more than 8 digits: alpha stays 255
      {"#000000", {0, 0, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hex);
    auto color = ColorUtil::hexToColor(c.hex);
    ASSERT_TRUE(color);
    expectColor(*color, c.color);
  }
}

TEST_F(ColorUtilTest, BadHexIsRefusedWithAnErrorLine) {
  // Refused are texts with fewer than six digits, a non-hex character in a colour or alpha pair,
  // and a blank after the prefix.
  for (const char* bad : {"", "#FF80", "0x", "GG8000", "#FF80ZZ", "FF8000G0", "# FF8000"}) {
    EXPECT_FALSE(ColorUtil::hexToColor(bad)) << bad;
  }
  EXPECT_TRUE(logHas("ERROR <color=red>hexToColor: not a colour: \"GG8000\""));
}

TEST_F(ColorUtilTest, ColorToHex) {
  struct Case {
    engine::Color color;
    const char* hex;
  };
  // Channels are limited to 0..1 and rounded: -0.2 gives 00, 1.5 gives FF, and 0.5 * 255 = 127.5
  // gives 80. Alpha is left out.
  const Case cases[] = {
      {{1, 128 / 255.0f, 0, 1}, "FF8000"},
      {{0, 0, 0, 0}, "000000"},
      {{1, 1, 1, 0.5f}, "FFFFFF"},
      {{-0.2f, 1.5f, 0.5f, 1}, "00FF80"},
  };
  for (const auto& c : cases) EXPECT_EQ(ColorUtil::colorToHex(c.color), c.hex);
  for (const char* hex : {"1D3F7A", "F5A623", "2E9E4F"})
    EXPECT_EQ(ColorUtil::colorToHex(*ColorUtil::hexToColor(hex)), hex);
}

TEST_F(ColorUtilTest, ButtonStatesFromOneColourAreNotClamped) {
  engine::GameObject object("Button");
  auto& button = object.add<engine::Button>();
  button.normalColor = {0.5f, 0.5f, 0.5f, 1};
  // Highlighted is the colour less 0.04 per channel and pressed less 0.22, so a red of 0.02
  // becomes -0.02 and -0.2. Alpha stays at 0.8, and disabled equals normal.
  ColorUtil::setColorToButton(engine::Color{0.02f, 0.5f, 1, 0.8f}, &button);
  expectColor(button.normalColor, {0.02f, 0.5f, 1, 0.8f});
  expectColor(button.highlightedColor, {-0.02f, 0.46f, 0.96f, 0.8f});
  expectColor(button.pressedColor, {-0.2f, 0.28f, 0.78f, 0.8f});
  expectColor(button.disabledColor, {0.02f, 0.5f, 1, 0.8f});

  ColorUtil::setColorToButton("#FF8000", &button);
  expectColor(button.normalColor, {1, 128 / 255.0f, 0, 1});
  ColorUtil::setColorToButton("nonsense", &button);  // refused: nothing changes
  expectColor(button.normalColor, {1, 128 / 255.0f, 0, 1});

  ColorUtil::setButtonTransparent(&button);
  for (engine::Color c :
       {button.normalColor, button.highlightedColor, button.pressedColor, button.disabledColor})
    expectColor(c, {1, 1, 1, 0});
  ColorUtil::setColorToButton(engine::Color{}, nullptr);  // a missing button is tolerated
}

TEST_F(ColorUtilTest, ImageVisibility) {
  engine::GameObject object("Image");
  auto& image = object.add<engine::Image>();
  // A tinted start shows that neither call keeps the old colour: both set white and differ only in
  // alpha.
  image.setColor({0.2f, 0.3f, 0.4f, 0.5f});
  ColorUtil::setImageTransparent(&image);
  expectColor(image.color(), {1, 1, 1, 0});
  ColorUtil::setImageVisible(&image);
  expectColor(image.color(), {1, 1, 1, 1});
  ColorUtil::setImageVisible(nullptr);
}

}  // namespace
}  // namespace valomir::test
