// High contrast on the game's real screens: the start screen's menu carries the switch and
// still holds all its entries, the switch recolours the screen at once and back, and it is
// remembered when the game starts again.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/AppContext.h"
#include "core/Idioma.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/PrefStore.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "language/TextToSpeechLumor.h"
#include "shell/HighContrast.h"
#include "shell/HighContrastToggle.h"
#include "shell/LargeText.h"
#include "tests/support/InProcessGame.h"

namespace {

namespace fs = std::filesystem;
using valomir::HighContrast;

// Each test gets a whole game running in this process. start() replaces app_, so a reference from
// obj() or a component pointer taken before a restart must be looked up again afterwards.
class HighContrastScreens : public ::testing::Test {
 protected:
  static constexpr const char* kPanel = "Canvas/Shell/Menu/VerticalLayout";
  static constexpr const char* kSwitch = "Canvas/Shell/Menu/VerticalLayout/ButtonHighContrast";

  void SetUp() override {
    // Process id and test name together keep tests that run at the same time out of each other's
    // folders.
    dir_ = fs::temp_directory_path() /
           ("valomir-contrast-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Leftovers of an earlier run could hold a stored switch, and the tests expect to begin with
    // it off.
    fs::remove_all(dir_);
    start();
  }
  void TearDown() override {
    // The game goes first, so that it no longer runs on the folder deleted below.
    app_.reset();
    testsupport::forgetRun();
    fs::remove_all(dir_);
  }
  // Starts the game on the start screen with the same data folder every time.
  void start() {
    // Without this, the assignment below would build the new game while the old one still lived,
    // and both would use the same data folder.
    app_.reset();
    std::string error;
    app_ = testsupport::startInProcess({dir_ / "data", "en", 3, ""}, error);
    // A failure here leaves only start(). When SetUp made the call, gtest then skips the test
    // body.
    ASSERT_TRUE(app_) << error;
    ASSERT_TRUE(app_->loadStartScene());
    run(3);
  }
  void run(double seconds) { app_->engine().advance(seconds); }
  engine::GameObject& obj(const std::string& path) {
    engine::GameObject* o = app_->engine().scene()->find(path);
    // The exception makes gtest fail the test with the missing path in its message, where a null
    // pointer would crash the whole run.
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  void click(const std::string& path) {
    std::string why;
    ASSERT_TRUE(app_->engine().click(obj(path), &why)) << path << ": " << why;
    // A little game time passes so that callers look at the screen after the click has taken
    // effect.
    run(0.05);
  }
  std::string text(const std::string& path) {
    auto* t = obj(path).getComponentInChildren<engine::Text>();
    // An object without a text gives an empty string, which then fails the caller's comparison
    // with a title.
    return t ? t->text() : "";
  }
  // The colour of the first mode's title, a palette colour with a twin of its own.
  engine::Color modeTitle() {
    return obj("Canvas/ButtonMode1/TextMode").getComponent<engine::Text>()->color();
  }
  engine::Color statsButton() {
    return obj("Canvas/ButtonStats").getComponent<engine::Image>()->color();
  }

  fs::path dir_;
  std::unique_ptr<valomir::AppContext> app_;
};

TEST_F(HighContrastScreens, TheMenuHoldsTheSwitchAndEveryEntryFitsItsPanel) {
  click("Canvas/Shell/Menu/ButtonMenu");
  run(1);
  ASSERT_NE(obj(kSwitch).getComponent<valomir::HighContrastToggle>(), nullptr);
  EXPECT_EQ(text(kSwitch), "High contrast: off");
  engine::GameObject& panel = obj(kPanel);
  // The matrix gives the panel's centre with y pointing up, so half the height is added for the
  // top edge. A panel 1200 high centred at 0 spans 600 to -600, within the canvas's 640 to -640.
  const float top = panel.worldMatrix().ty + panel.transform().size.y / 2;
  const float bottom = panel.worldMatrix().ty - panel.transform().size.y / 2;
  EXPECT_LE(top, 640) << "the open panel is on the canvas";
  EXPECT_GE(bottom, -640);
  int entries = 0;
  for (const auto& child : panel.children()) {
    // Children without a button are no entries, so they are neither measured nor counted.
    if (!child->getComponent<engine::Button>()) continue;
    ++entries;
    SCOPED_TRACE(child->name());
    const float y = child->worldMatrix().ty;
    const float half = child->transform().size.y / 2;
    EXPECT_LE(y + half, top);
    EXPECT_GE(y - half, bottom);
  }
  // The count catches an entry that has vanished, which the loop alone would pass over. Adding a
  // menu entry means raising it.
  EXPECT_EQ(entries, 9);
}

TEST_F(HighContrastScreens, TheSwitchRecoloursTheStartScreenAndIsRememberedNextTime) {
  const engine::Color own = modeTitle();
  const engine::Color ownButton = statsButton();
  const auto twin = HighContrast::twin(own);
  ASSERT_TRUE(twin) << "the mode title is a palette colour";
  // A palette colour may be its own twin, and then the recolouring checks below would pass without
  // any change on screen.
  ASSERT_NE(*twin, own);
  ASSERT_TRUE(HighContrast::twin(ownButton));

  click("Canvas/Shell/Menu/ButtonMenu");
  run(1);
  click(kSwitch);
  EXPECT_EQ(app_->prefs().getInt(HighContrast::kPrefKey, 0), 1);
  EXPECT_EQ(text(kSwitch), "High contrast: on");
  EXPECT_EQ(modeTitle(), *twin);
  EXPECT_EQ(statsButton(), *HighContrast::twin(ownButton));

  // What was read from the old screen is kept as plain colour values, so it can still be compared
  // after the restart.
  start();  // the game again, same data folder
  EXPECT_TRUE(HighContrast::isOn());
  EXPECT_EQ(modeTitle(), *twin);
  EXPECT_EQ(statsButton(), *HighContrast::twin(ownButton));
  EXPECT_EQ(text(kSwitch), "High contrast: on");

  click("Canvas/Shell/Menu/ButtonMenu");
  run(1);
  click(kSwitch);
  EXPECT_EQ(modeTitle(), own);
  EXPECT_EQ(statsButton(), ownButton);
  EXPECT_EQ(text(kSwitch), "High contrast: off");
  // The second restart shows that off is stored too, and not just on.
  start();
  EXPECT_FALSE(HighContrast::isOn());
  EXPECT_EQ(modeTitle(), own);
  EXPECT_EQ(statsButton(), ownButton);
}

TEST_F(HighContrastScreens, TheShippedPalettePairsRightAndWrongApartInHue) {
  // Blue for right and orange for wrong stay apart for red-green colour blindness.
  const engine::Color right = HighContrast::color("right", engine::Color::black());
  // Black is what a name absent from the palette falls back to. With both names absent the two
  // colours would be equal and the next check would stop the test.
  const engine::Color wrong = HighContrast::color("wrong", engine::Color::black());
  ASSERT_NE(right, wrong);
  // The plain colours are read before this line because right() and wrong() follow the stored
  // switch from here on.
  app_->prefs().setInt(HighContrast::kPrefKey, 1);
  const engine::Color hcRight = HighContrast::right();
  const engine::Color hcWrong = HighContrast::wrong();
  // Channels run from 0 to 1. A blue such as #005AB5 has b = 181/255, about 0.71, and r = 0, which
  // clears the 0.3 margin.
  EXPECT_GT(hcRight.b, hcRight.r + 0.3f) << "right is a blue";
  EXPECT_GT(hcWrong.r, hcWrong.b + 0.3f) << "wrong is an orange";
  EXPECT_EQ(HighContrast::twin(right), hcRight);
  EXPECT_EQ(HighContrast::twin(wrong), hcWrong);
}

// A picture without its colours: each pixel transparent (0), dark (1) or light (2).
std::vector<int> shapeOf(const engine::Sprite& s) {
  std::vector<int> shape;
  const auto& p = s.image.rgba;
  // Opacity is tested first, so a white pixel with alpha 100 counts as transparent. An opaque
  // (230, 97, 0) averages 109 and is dark. The bound on i + 3 skips an incomplete last pixel.
  for (std::size_t i = 0; i + 3 < p.size(); i += 4)
    shape.push_back(p[i + 3] < 128 ? 0 : (p[i] + p[i + 1] + p[i + 2]) / 3 > 128 ? 2 : 1);
  return shape;
}

TEST_F(HighContrastScreens, HighContrastShowsFlatBackgroundsAndMarksOfDifferentShapes) {
  auto sprite = [&](const std::string& path) {
    return obj(path).getComponent<engine::Image>()->sprite();
  };
  ASSERT_TRUE(sprite("Canvas"));
  EXPECT_EQ(sprite("Canvas")->name, "ui/bg_main");
  click("Canvas/Shell/Menu/ButtonMenu");
  run(1);
  click(kSwitch);
  EXPECT_EQ(sprite("Canvas")->name, "ui/bg_main_hc");
  // A flat background: one colour from top to bottom.
  const auto& bg = sprite("Canvas")->image;
  // An empty image would make the subtraction below wrap round to a huge offset.
  ASSERT_FALSE(bg.empty());
  const std::size_t last = bg.rgba.size() - 4;
  for (int k = 0; k < 4; ++k) EXPECT_EQ(bg.rgba[k], bg.rgba[last + k]);
  click(kSwitch);
  EXPECT_EQ(sprite("Canvas")->name, "ui/bg_main") << "off gives the gradient back";

  // Right and wrong marks that differ without colour: in light and dark alone they differ.
  click(kSwitch);
  // The switch is already on when this scene loads, so its marks must come up in their high
  // contrast form without another click.
  ASSERT_TRUE(app_->engine().loadSceneNow("GameSceneGame1"));
  run(3);
  const std::string trueFalse = "Canvas/canvasTrueFalse/";
  const auto right = sprite(trueFalse + "b1MoreLess/image2Answers2");
  const auto wrong = sprite(trueFalse + "b2MoreLess/image2Answers1");
  ASSERT_TRUE(right && wrong);
  EXPECT_EQ(right->name, "ui/check_hc");
  EXPECT_EQ(wrong->name, "ui/cross_hc");
  // With equal sizes the same index means the same pixel in both shapes, and the loop below can
  // index b by the length of a.
  ASSERT_EQ(right->width(), wrong->width());
  ASSERT_EQ(right->height(), wrong->height());
  const auto a = shapeOf(*right), b = shapeOf(*wrong);
  std::size_t differ = 0;
  for (std::size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
  // More than a fifth of the pixels must differ: for 64 by 64 marks that is at least 820 of 4096.
  EXPECT_GT(differ, a.size() / 5) << "without colour the two marks look alike";
}

// Height in pixels of what the text of `object` draws on the full-size canvas (the rows that
// change when it is hidden).
int drawnHeight(valomir::AppContext& app, engine::GameObject& object) {
  auto* text = object.getComponentInChildren<engine::Text>();
  if (!text) return 0;
  engine::Renderer renderer(*app.ctx().resources, app.log());
  const auto shown = renderer.renderImage(app.engine().scene(), 720, 1280);
  const engine::Color own = text->color();
  // Zero opacity hides the text while its object stays active, and no game time passes between the
  // two pictures, so the rows that differ are the text's own.
  text->setColor({own.r, own.g, own.b, 0});
  const auto hidden = renderer.renderImage(app.engine().scene(), 720, 1280);
  // The colour is put back before the early return, so a failed rendering leaves the screen as it
  // was.
  text->setColor(own);
  if (!shown || !hidden) return 0;
  int top = -1, bottom = -1;
  for (int y = 0; y < shown->height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * shown->width * 4;
    if (std::memcmp(&shown->rgba[row], &hidden->rgba[row], shown->width * 4) == 0) continue;
    if (top < 0) top = y;
    bottom = y;
  }
  // Both end rows count: first row 600 and last row 627 give 28. Unchanged rows between them are
  // included, and a text that draws nothing gives 0.
  return top < 0 ? 0 : bottom - top + 1;
}

TEST_F(HighContrastScreens, TheLargeTextSwitchGrowsTheTextsAndIsRememberedNextTime) {
  const std::string large = std::string(kPanel) + "/ButtonLargeText";
  // The share entry is measured because its title stays the same, while the switch's own title
  // changes with its state.
  const std::string share = std::string(kPanel) + "/ButtonShare";
  click("Canvas/Shell/Menu/ButtonMenu");
  run(1);
  EXPECT_EQ(text(large), "Large text: off");
  const int before = drawnHeight(*app_, obj(share));
  // A height of 0 would let the growth limits below pass with nothing drawn.
  ASSERT_GT(before, 0);
  click(large);
  EXPECT_EQ(app_->prefs().getInt(valomir::LargeText::kPrefKey, 0), 1);
  EXPECT_EQ(text(large), "Large text: on");
  EXPECT_FLOAT_EQ(app_->ctx().textScale, valomir::LargeText::kScale);
  const int after = drawnHeight(*app_, obj(share));
  // The limits leave room for whole pixel rows: a text 20 px high before must come out between 23
  // and 27.
  EXPECT_GE(after, before * 1.15) << before << " px before, " << after << " px after";
  EXPECT_LE(after, before * 1.35) << before << " px before, " << after << " px after";

  start();  // the game again, same data folder
  EXPECT_FLOAT_EQ(app_->ctx().textScale, valomir::LargeText::kScale);
  // The restarted game has its menu closed, and drawnHeight() needs the share entry visible on the
  // canvas.
  click("Canvas/Shell/Menu/ButtonMenu");
  run(1);
  EXPECT_EQ(text(large), "Large text: on");
  click(large);
  EXPECT_FLOAT_EQ(app_->ctx().textScale, 1.0f);
  EXPECT_EQ(drawnHeight(*app_, obj(share)), before);
  start();
  EXPECT_FLOAT_EQ(app_->ctx().textScale, 1.0f);
}

}  // namespace
