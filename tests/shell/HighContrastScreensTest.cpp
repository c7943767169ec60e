// High contrast on the game's real screens: the start screen's menu carries the switch and
// still holds all its entries, the switch recolours the screen at once and back, and it is
// remembered when the game starts again.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/AppContext.h"
#include "app/CommandLine.h"
#include "core/Idioma.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/PrefStore.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "language/TextToSpeechLumor.h"
#include "shell/HighContrast.h"
#include "shell/HighContrastToggle.h"

namespace {

namespace fs = std::filesystem;
using valomir::HighContrast;

class HighContrastScreens : public ::testing::Test {
 protected:
  static constexpr const char* kPanel = "Canvas/Shell/Menu/VerticalLayout";
  static constexpr const char* kSwitch = "Canvas/Shell/Menu/VerticalLayout/ButtonHighContrast";

  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("valomir-contrast-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    start();
  }
  void TearDown() override {
    app_.reset();
    valomir::Idioma::clearTranslations();
    valomir::TextToSpeechLumor::mInstance(nullptr);
    HighContrast::clearPalette();
    fs::remove_all(dir_);
  }
  // Starts the game on the start screen with the same data folder every time.
  void start() {
    app_.reset();
    valomir::Idioma::clearTranslations();
    valomir::TextToSpeechLumor::mInstance(nullptr);
    HighContrast::clearPalette();
    std::string error;
    auto options = valomir::CommandLine::parse(
        {"--headless", "--data-dir", (dir_ / "data").string(), "--settings",
         (dir_ / "none.json").string(), "--assets", VALOMIR_SOURCE_ASSETS_DIR, "--lang", "en",
         "--seed", "3", "--now", "2025-05-05T10:00"},
        error);
    ASSERT_TRUE(options) << error;
    app_ = std::make_unique<valomir::AppContext>(*options);
    app_->log().setStderrLevel(engine::LogLevel::Error);
    ASSERT_TRUE(app_->loadStartScene());
    run(3);
  }
  void run(double seconds) { app_->engine().advance(seconds); }
  engine::GameObject& obj(const std::string& path) {
    engine::GameObject* o = app_->engine().scene()->find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  void click(const std::string& path) {
    std::string why;
    ASSERT_TRUE(app_->engine().click(obj(path), &why)) << path << ": " << why;
    run(0.05);
  }
  std::string text(const std::string& path) {
    auto* t = obj(path).getComponentInChildren<engine::Text>();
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
  const float top = panel.worldMatrix().ty + panel.transform().size.y / 2;
  const float bottom = panel.worldMatrix().ty - panel.transform().size.y / 2;
  EXPECT_LE(top, 640) << "the open panel is on the canvas";
  EXPECT_GE(bottom, -640);
  int entries = 0;
  for (const auto& child : panel.children()) {
    if (!child->getComponent<engine::Button>()) continue;
    ++entries;
    SCOPED_TRACE(child->name());
    const float y = child->worldMatrix().ty;
    const float half = child->transform().size.y / 2;
    EXPECT_LE(y + half, top);
    EXPECT_GE(y - half, bottom);
  }
  EXPECT_EQ(entries, 8);
}

TEST_F(HighContrastScreens, TheSwitchRecoloursTheStartScreenAndIsRememberedNextTime) {
  const engine::Color own = modeTitle();
  const engine::Color ownButton = statsButton();
  const auto twin = HighContrast::twin(own);
  ASSERT_TRUE(twin) << "the mode title is a palette colour";
  ASSERT_NE(*twin, own);
  ASSERT_TRUE(HighContrast::twin(ownButton));

  click("Canvas/Shell/Menu/ButtonMenu");
  run(1);
  click(kSwitch);
  EXPECT_EQ(app_->prefs().getInt(HighContrast::kPrefKey, 0), 1);
  EXPECT_EQ(text(kSwitch), "High contrast: on");
  EXPECT_EQ(modeTitle(), *twin);
  EXPECT_EQ(statsButton(), *HighContrast::twin(ownButton));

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
  start();
  EXPECT_FALSE(HighContrast::isOn());
  EXPECT_EQ(modeTitle(), own);
  EXPECT_EQ(statsButton(), ownButton);
}

TEST_F(HighContrastScreens, TheShippedPalettePairsRightAndWrongApartInHue) {
  // Blue for right and orange for wrong stay apart for red-green colour blindness.
  const engine::Color right = HighContrast::color("right", engine::Color::black());
  const engine::Color wrong = HighContrast::color("wrong", engine::Color::black());
  ASSERT_NE(right, wrong);
  app_->prefs().setInt(HighContrast::kPrefKey, 1);
  const engine::Color hcRight = HighContrast::right();
  const engine::Color hcWrong = HighContrast::wrong();
  EXPECT_GT(hcRight.b, hcRight.r + 0.3f) << "right is a blue";
  EXPECT_GT(hcWrong.r, hcWrong.b + 0.3f) << "wrong is an orange";
  EXPECT_EQ(HighContrast::twin(right), hcRight);
  EXPECT_EQ(HighContrast::twin(wrong), hcWrong);
}

}  // namespace
