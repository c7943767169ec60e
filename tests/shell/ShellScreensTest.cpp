// The shell on the game's real screens, built from the shipped scenes and templates: the
// start screen's menu, About and language dialogs, flag and speech switch, and the way back
// from every screen.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/AppContext.h"
#include "app/CommandLine.h"
#include "core/Idioma.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/PrefStore.h"
#include "engine/Scene.h"
#include "engine/Speech.h"
#include "engine/Text.h"
#include "language/TextToSpeechLumor.h"
#include "shell/AspectUtility.h"
#include "shell/ButtonDropdown.h"

namespace {

namespace fs = std::filesystem;

class ShellScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("valomir-shell-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    valomir::Idioma::clearTranslations();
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
    run(3);  // the start-up gift's toast has gone
  }
  void TearDown() override {
    app_.reset();
    valomir::Idioma::clearTranslations();
    valomir::TextToSpeechLumor::mInstance(nullptr);
    fs::remove_all(dir_);
  }

  engine::Engine& eng() { return app_->engine(); }
  void run(double seconds) { eng().advance(seconds); }
  engine::GameObject& obj(const std::string& path) {
    engine::GameObject* o = eng().scene()->find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  void click(const std::string& path) {
    std::string why;
    ASSERT_TRUE(eng().click(obj(path), &why)) << path << ": " << why;
  }
  std::string text(const std::string& path) {
    auto* t = obj(path).getComponentInChildren<engine::Text>();
    return t ? t->text() : "";
  }
  std::string sprite(const std::string& path) {
    auto* image = obj(path).getComponent<engine::Image>();
    return image && image->sprite() ? image->sprite()->name : "";
  }
  void key(const char* k) {
    eng().keyPressed({k});
    run(0.05);
  }

  static constexpr const char* kMenu = "Canvas/Shell/Menu";
  static constexpr const char* kPanel = "Canvas/Shell/Menu/VerticalLayout";
  static constexpr const char* kLanguage = "Canvas/Shell/DialogChangeLanguage/Body";
  static constexpr const char* kGrid =
      "Canvas/Shell/DialogChangeLanguage/Body/ImageBackground/GridLayout/";

  fs::path dir_;
  std::unique_ptr<valomir::AppContext> app_;
};

TEST_F(ShellScreens, TheStartScreensMenuGlidesOpenAndItsEntriesWork) {
  auto* menu = obj(kMenu).getComponent<valomir::ButtonDropdown>();
  ASSERT_NE(menu, nullptr);
  const float closed = obj(kPanel).transform().localPosition.y;
  EXPECT_EQ(closed, menu->UpPosY);
  // Closed, the panel lies wholly above the top of the canvas.
  EXPECT_GT(obj(kPanel).worldMatrix().ty - obj(kPanel).transform().size.y / 2, 640);
  click("Canvas/Shell/Menu/ButtonMenu");
  run(1);
  EXPECT_EQ(obj(kPanel).transform().localPosition.y, menu->downPosY);
  EXPECT_EQ(text(std::string(kPanel) + "/ButtonAbout"), "About");
  EXPECT_EQ(text(std::string(kPanel) + "/ButtonSound"), "Read aloud: off");
  click(std::string(kPanel) + "/ButtonAbout");
  run(1);
  EXPECT_EQ(obj(kPanel).transform().localPosition.y, menu->UpPosY);
  ASSERT_TRUE(obj("Canvas/Shell/DialogAbout/Body").activeSelf());
  EXPECT_EQ(text("Canvas/Shell/DialogAbout/Body/ImageBackground/TextAppName"), "Valomir");
  EXPECT_EQ(text("Canvas/Shell/DialogAbout/Body/ImageBackground/TextVersion"), VALOMIR_VERSION);
  // The back key closes the dialog first, then quits from the start screen.
  key("Escape");
  EXPECT_FALSE(obj("Canvas/Shell/DialogAbout/Body").activeSelf());
  EXPECT_FALSE(eng().quitRequested());
  key("Escape");
  EXPECT_TRUE(eng().quitRequested());
}

TEST_F(ShellScreens, TheFlagOpensTheLanguageDialogAndAPressSwitchesTheScreen) {
  EXPECT_EQ(sprite("Canvas/TopBar/Flag"), "ui/flag_en");
  const std::string englishTagline = text("Canvas/TextTagline");
  click("Canvas/TopBar/Flag");
  run(0.05);
  ASSERT_TRUE(obj(kLanguage).activeSelf());
  EXPECT_EQ(text(std::string(kGrid) + "ButtonRU"), "Русский");
  click(std::string(kGrid) + "ButtonES");
  EXPECT_EQ(app_->prefs().getString("IDIOMA"), "es");
  EXPECT_EQ(text("Canvas/TextTagline"), valomir::Idioma::getText("app_tagline"));
  EXPECT_NE(text("Canvas/TextTagline"), englishTagline);
  EXPECT_EQ(text("Canvas/TextSelectMode"), valomir::Idioma::getText("select_mode"));
  run(0.02);
  EXPECT_EQ(sprite("Canvas/TopBar/Flag"), "ui/flag_es");
  EXPECT_EQ(obj(std::string(kGrid) + "ButtonES").getComponent<engine::Image>()->tint(),
            (engine::Color{0xF5 / 255.0f, 0xA6 / 255.0f, 0x23 / 255.0f, 1}));
  click("Canvas/Shell/DialogChangeLanguage/Body/ImageBackground/ButtonClose");
  EXPECT_FALSE(obj(kLanguage).activeSelf());
}

TEST_F(ShellScreens, TheSoundSwitchInTheMenuTurnsSpeechOnInTheGamesLanguage) {
  ASSERT_NE(app_->ctx().speech, nullptr);
  click("Canvas/Shell/Menu/ButtonMenu");
  run(1);
  click(std::string(kPanel) + "/ButtonSound");
  EXPECT_EQ(app_->prefs().getInt("sonido"), 1);
  EXPECT_EQ(text(std::string(kPanel) + "/ButtonSound"), "Read aloud: on");
  EXPECT_EQ(app_->ctx().speech->locale(), "en-GB");
  // Switching to Italian re-initialises speech in Italian.
  click("Canvas/TopBar/Flag");
  run(0.05);
  click(std::string(kGrid) + "ButtonIT");
  EXPECT_EQ(app_->ctx().speech->locale(), "it-IT");
}

TEST_F(ShellScreens, EveryOtherScreenGoesBackByKeyAndButton) {
  struct Way {
    const char* from;
    const char* button;  // empty: the key only
    const char* to;
  };
  const Way ways[] = {{"GameSceneSelect", "Canvas/TopBar/ButtonBack", "MainScene"},
                      {"FinishScene", "Canvas/TopBar/ButtonHome", "MainScene"},
                      {"GameSceneGame1", "Canvas/TopBar/ButtonBack", "GameSceneSelect"},
                      {"GameSceneGame2", "Canvas/TopBar/ButtonBack", "MainScene"}};
  for (const Way& w : ways) {
    SCOPED_TRACE(w.from);
    ASSERT_TRUE(eng().loadSceneNow(w.from));
    run(0.1);
    key("Escape");
    EXPECT_EQ(eng().sceneName(), w.to);
    if (*w.button) {
      ASSERT_TRUE(eng().loadSceneNow(w.from));
      run(0.1);
      click(w.button);
      run(0.05);
      EXPECT_EQ(eng().sceneName(), w.to);
    }
    EXPECT_FALSE(eng().quitRequested());
  }
}

TEST_F(ShellScreens, WithSpeechOnTheQuestionScreenReadsTheProductsTitleAloud) {
  engine::Speech* speech = app_->ctx().speech;
  ASSERT_NE(speech, nullptr);
  app_->prefs().setInt("sonido", 1);
  ASSERT_TRUE(eng().loadSceneNow("GameSceneGame1"));
  run(0.5);
  const std::string title = text("Canvas/textDescription");
  ASSERT_FALSE(title.empty());
  EXPECT_EQ(speech->locale(), "en-GB");
  // The title is synthesised on the speech thread (headless runs have no audio device).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (speech->spokenSamples() == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const std::size_t expected = speech->synthesize(title, "en-GB").size();
  EXPECT_GT(speech->spokenSamples(), expected / 2);
}

TEST_F(ShellScreens, TheScreensKeepTheirShapeWithTheMainCamera) {
  for (const char* scene : {"MainScene", "GameSceneSelect", "GameSceneGame1", "FinishScene"}) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(eng().loadSceneNow(scene));
    run(0.05);
    ASSERT_NE(valomir::AspectUtility::cam, nullptr);
    EXPECT_EQ(valomir::AspectUtility::cam->viewport, (engine::Viewport{0, 0, 1, 1}));
    EXPECT_EQ(valomir::AspectUtility::backgroundCam, nullptr);
  }
}

}  // namespace
