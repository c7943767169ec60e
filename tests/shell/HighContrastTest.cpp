// High contrast: the palette swap on a screen's widgets and its exact undoing, the stored
// switch that a newly loaded screen follows, the right and wrong colours that code asks
// for, and the menu's switch that flips it.
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "core/ColorUtil.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "shell/HighContrast.h"
#include "tests/shell/ShellWorld.h"

namespace {

using valomir::ColorUtil;
using valomir::HighContrast;

// Two names share a default colour (the first one's twin is used), six-digit colours stand
// for any opacity, eight-digit ones for themselves only, and one colour is its own twin.
const char* kPalette = R"({
  "colors": {"dark": "#1D3F7A", "darkToo": "#1D3F7A", "right": "#2E9E4F", "wrong": "#D64541",
             "overlay": "#0000008C", "surface": "#FFFFFF", "text": "#1F2A37"},
  "highContrast": {"dark": "#000000", "darkToo": "#062A66", "right": "#005AB5",
                   "wrong": "#E66100", "overlay": "#000000B3", "surface": "#FFFFFF",
                   "text": "#101010"}})";

// A screen with every kind of coloured widget: a panel, a hidden text, a label, a colour that
// is in no palette, a button with palette state colours, a camera and the scene's component.
const char* kScreen = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera", "clearColor": "#1D3F7A"}]},
  {"name": "Canvas", "size": [720, 1280], "children": [
    {"name": "Panel", "components": [{"type": "Image", "color": "#1D3F7AE6"}], "children": [
      {"name": "Hidden", "active": false, "components": [{"type": "Text", "color": "#D64541"}]}]},
    {"name": "Label", "components": [{"type": "Text", "color": "#2E9E4F"}]},
    {"name": "Plain", "components": [{"type": "Image", "color": "#123456"}]},
    {"name": "Shade", "components": [{"type": "Image", "color": "#00000033"}]},
    {"name": "Key", "size": [100, 100], "components": [
      {"type": "Image", "color": "#FFFFFF"},
      {"type": "Button", "normalColor": "#2E9E4F", "highlightedColor": "#FFFFFF",
       "pressedColor": "#1F2A37", "disabledColor": "#0000008C"}]}]},
  {"name": "HighContrast", "components": [{"type": "HighContrast"}]}]})";

engine::Color hex(const char* h) {
  return *ColorUtil::hexToColor(h);
}

// Eight hexadecimal digits, so that a failed comparison reads as a colour.
std::string rgba(engine::Color c) {
  char alpha[3];
  std::snprintf(alpha, sizeof alpha, "%02X", static_cast<unsigned>(std::lround(c.a * 255)));
  return ColorUtil::colorToHex(c) + alpha;
}

class HighContrastTest : public shellworld::World {
 protected:
  void SetUp() override {
    World::SetUp();
    resources.texts["palette"] = kPalette;
    HighContrast::clearPalette();
  }
  void TearDown() override {
    HighContrast::clearPalette();
    World::TearDown();
  }

  // Every colour of the screen that the swap may touch, in one comparable record.
  struct Colours {
    engine::Color camera, panel, hidden, label, plain, shade, key, normal, highlighted, pressed,
        disabled, tint;
    bool operator==(const Colours&) const = default;
  };
  Colours colours() {
    auto* button = get<engine::Button>("Canvas/Key");
    return {get<engine::Camera>("Main Camera")->clearColor,
            get<engine::Image>("Canvas/Panel")->color(),
            get<engine::Text>("Canvas/Panel/Hidden")->color(),
            get<engine::Text>("Canvas/Label")->color(),
            get<engine::Image>("Canvas/Plain")->color(),
            get<engine::Image>("Canvas/Shade")->color(),
            get<engine::Image>("Canvas/Key")->color(),
            button->normalColor,
            button->highlightedColor,
            button->pressedColor,
            button->disabledColor,
            get<engine::Image>("Canvas/Key")->tint()};
  }
  bool on() { return prefs.getInt(HighContrast::kPrefKey, -1) == 1; }
};

TEST_F(HighContrastTest, TwinsOfTheDefaultColours) {
  struct Case {
    const char* colour;
    std::optional<const char*> twin;
  };
  const Case cases[] = {
      {"#2E9E4F", "#005AB5"},       // a six-digit default
      {"#2E9E4F80", "#005AB580"},   // at another opacity: the twin keeps it
      {"#1D3F7A", "#000000"},       // shared by two names: the first one's twin
      {"#0000008C", "#000000B3"},   // an eight-digit default is matched whole
      {"#00000033", std::nullopt},  // ... and only whole
      {"#FFFFFF", "#FFFFFF"},       // its own twin
      {"#123456", std::nullopt},    // in no palette
      {"#2E9E4E", std::nullopt},    // one step off a default
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colour);
    const auto twin = HighContrast::twin(hex(c.colour));
    ASSERT_EQ(twin.has_value(), c.twin.has_value());
    if (twin) {
      EXPECT_EQ(rgba(*twin), rgba(hex(*c.twin)));
    }
  }
}

TEST_F(HighContrastTest, TurningItOnSwapsTheScreenAndOffGivesEveryColourBackExactly) {
  open("Screen", kScreen);
  const Colours own = colours();
  EXPECT_EQ(own.label, hex("#2E9E4F")) << "off, the file's colours stay";

  HighContrast::setOn(true);
  EXPECT_TRUE(on());
  const Colours swapped = colours();
  EXPECT_EQ(swapped.camera, hex("#000000"));
  EXPECT_EQ(swapped.panel, hex("#000000E6"));
  EXPECT_EQ(swapped.hidden, hex("#E66100")) << "hidden widgets too";
  EXPECT_EQ(swapped.label, hex("#005AB5"));
  EXPECT_EQ(swapped.plain, own.plain);
  EXPECT_EQ(swapped.shade, own.shade);
  EXPECT_EQ(swapped.key, own.key);
  EXPECT_EQ(swapped.normal, hex("#005AB5"));
  EXPECT_EQ(swapped.highlighted, own.highlighted);
  EXPECT_EQ(swapped.pressed, hex("#101010"));
  EXPECT_EQ(swapped.disabled, hex("#000000B3"));
  EXPECT_EQ(swapped.tint, hex("#005AB5")) << "the button's tint shows its new state colour";
  auto* key = get<engine::Image>("Canvas/Key");
  EXPECT_GT(key->outline(), 0) << "a white panel on the white background gets an edge";
  EXPECT_EQ(key->outlineColor(), hex("#101010"));
  EXPECT_EQ(get<engine::Image>("Canvas/Plain")->outline(), 0) << "other panels keep none";

  HighContrast::setOn(true);
  EXPECT_EQ(colours(), swapped) << "on twice is on once";

  HighContrast::setOn(false);
  EXPECT_FALSE(on());
  EXPECT_EQ(prefs.getInt(HighContrast::kPrefKey, -1), 0);
  EXPECT_EQ(colours(), own);
  EXPECT_EQ(key->outline(), 0);

  // And round again: the memo of the first swap does not stand in the way.
  HighContrast::setOn(true);
  EXPECT_EQ(colours(), swapped);
  HighContrast::setOn(false);
  EXPECT_EQ(colours(), own);
}

TEST_F(HighContrastTest, TheStoredSwitchColoursEveryNewlyLoadedScreen) {
  prefs.setInt(HighContrast::kPrefKey, 1);
  open("Screen", kScreen);
  EXPECT_EQ(get<engine::Text>("Canvas/Label")->color(), hex("#005AB5"));
  EXPECT_EQ(get<engine::Camera>("Main Camera")->clearColor, hex("#000000"));
  open("Again", kScreen);
  EXPECT_EQ(get<engine::Image>("Canvas/Panel")->color(), hex("#000000E6"));

  HighContrast::setOn(false);
  EXPECT_EQ(get<engine::Image>("Canvas/Panel")->color(), hex("#1D3F7AE6"));
  open("Third", kScreen);
  EXPECT_EQ(get<engine::Image>("Canvas/Panel")->color(), hex("#1D3F7AE6"));
  EXPECT_EQ(get<engine::Text>("Canvas/Label")->color(), hex("#2E9E4F"));
}

TEST_F(HighContrastTest, AColourTheGameChangedWhileOnIsLeftAsTheGameSetIt) {
  open("Screen", kScreen);
  HighContrast::setOn(true);
  get<engine::Text>("Canvas/Label")->setColor(hex("#123456"));
  HighContrast::setOn(false);
  EXPECT_EQ(get<engine::Text>("Canvas/Label")->color(), hex("#123456"));
  EXPECT_EQ(get<engine::Image>("Canvas/Panel")->color(), hex("#1D3F7AE6"));
  // Changed by the game to a default colour, it gets that colour's twin next time.
  get<engine::Text>("Canvas/Label")->setColor(hex("#D64541"));
  HighContrast::setOn(true);
  EXPECT_EQ(get<engine::Text>("Canvas/Label")->color(), hex("#E66100"));
}

TEST_F(HighContrastTest, RightAndWrongFollowTheSwitch) {
  EXPECT_EQ(HighContrast::right(), hex("#2E9E4F"));
  EXPECT_EQ(HighContrast::wrong(), hex("#D64541"));
  HighContrast::setOn(true);  // no scene yet: only the switch is stored
  EXPECT_TRUE(on());
  EXPECT_EQ(HighContrast::right(), hex("#005AB5"));
  EXPECT_EQ(HighContrast::wrong(), hex("#E66100"));
  EXPECT_EQ(HighContrast::color("nothing", hex("#123456")), hex("#123456"));
  HighContrast::setOn(false);
  EXPECT_EQ(HighContrast::right(), hex("#2E9E4F"));
}

TEST_F(HighContrastTest, WithoutAPaletteNothingChangesAndRightAndWrongStillDiffer) {
  resources.texts.erase("palette");
  HighContrast::clearPalette();
  prefs.setInt(HighContrast::kPrefKey, 1);
  open("Screen", kScreen);
  EXPECT_EQ(get<engine::Text>("Canvas/Label")->color(), hex("#2E9E4F"));
  EXPECT_NE(HighContrast::right(), HighContrast::wrong());
  EXPECT_TRUE(logged("no palette"));
}

TEST_F(HighContrastTest, ABrokenPaletteIsLoggedAndChangesNothing) {
  resources.texts["palette"] = R"({"colors": {"right": "#2E9E4F"}, "highContrast": )";
  HighContrast::clearPalette();
  prefs.setInt(HighContrast::kPrefKey, 1);
  open("Screen", kScreen);
  EXPECT_EQ(get<engine::Text>("Canvas/Label")->color(), hex("#2E9E4F"));
  EXPECT_TRUE(logged("bad palette"));
}

// The menu's switch, titled after its state.
TEST_F(HighContrastTest, TheMenuSwitchFlipsTheScreenAndItsTitle) {
  resources.texts["string"] =
      std::string(shellworld::kStrings) +
      "high_contrast_on\tAlto contraste: sí\tHigh contrast: on\ta\tb\tc\n"
      "high_contrast_off\tAlto contraste: no\tHigh contrast: off\ta\tb\tc\n";
  valomir::Idioma::clearTranslations();
  std::string screen = kScreen;
  screen.insert(screen.rfind("]}"), R"(,
    {"name": "Switch", "size": [300, 80], "components": [
       {"type": "Image"}, {"type": "Button"}, {"type": "HighContrastToggle"}],
     "children": [{"name": "Text", "components": [{"type": "Text"}]}]})");
  open("Screen", screen);
  const Colours own = colours();
  EXPECT_EQ(textAt("Switch"), "High contrast: off");
  click("Switch");
  EXPECT_TRUE(on());
  EXPECT_EQ(textAt("Switch"), "High contrast: on");
  EXPECT_EQ(get<engine::Text>("Canvas/Label")->color(), hex("#005AB5"));
  click("Switch");
  EXPECT_FALSE(on());
  EXPECT_EQ(textAt("Switch"), "High contrast: off");
  EXPECT_EQ(colours(), own);
}

}  // namespace
