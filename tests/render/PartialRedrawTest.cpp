// Partial redraws on the game's real screens: every frame of the animated states (the
// start-up gift's coins and toast, the focus ring walking the buttons, the menu gliding
// open and shut, the language dialog, a running question, the answer's reveal, the next question, a
// new size) drawn by a renderer that redraws only what changed is the same, pixel for pixel, as the
// whole frame drawn afresh.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/AppContext.h"
#include "app/CommandLine.h"
#include "core/Idioma.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ImageData.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "language/TextToSpeechLumor.h"

namespace {

namespace fs = std::filesystem;

class PartialRedraw : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("valomir-partial-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    valomir::Idioma::clearTranslations();
    std::string error;
    auto options = valomir::CommandLine::parse(
        {"--headless", "--data-dir", (dir_ / "data").string(), "--settings",
         (dir_ / "none.json").string(), "--assets", VALOMIR_SOURCE_ASSETS_DIR, "--lang", "en",
         "--seed", "5", "--now", "2025-05-05T10:00"},
        error);
    ASSERT_TRUE(options) << error;
    app_ = std::make_unique<valomir::AppContext>(*options);
    app_->log().setStderrLevel(engine::LogLevel::Error);
    partial_ = std::make_unique<engine::Renderer>(*app_->ctx().resources, app_->log());
    whole_ = std::make_unique<engine::Renderer>(*app_->ctx().resources, app_->log());
    partial_->setPartialRedraw(true);
  }
  void TearDown() override {
    partial_.reset();
    whole_.reset();
    app_.reset();
    valomir::Idioma::clearTranslations();
    valomir::TextToSpeechLumor::mInstance(nullptr);
    fs::remove_all(dir_);
  }

  engine::Engine& eng() { return app_->engine(); }

  // Draws the scene as it is now both ways and compares; counts the frames drawn in part.
  void compare(const std::string& what, int width = 450, int height = 800) {
    const auto before = partial_->partialFrames();
    const std::optional<engine::ImageData> a = partial_->renderImage(eng().scene(), width, height);
    const std::optional<engine::ImageData> b = whole_->renderImage(eng().scene(), width, height);
    ASSERT_TRUE(a && b) << what;
    ++frames_;
    if (partial_->partialFrames() > before) {
      ++partFrames_;
      redrawn_ += partial_->lastRedrawnPixels();
    }
    ASSERT_EQ(a->width, b->width);
    if (a->rgba == b->rgba) return;
    std::size_t first = 0;
    while (a->rgba[first] == b->rgba[first]) ++first;
    const std::size_t px = first / 4;
    FAIL() << what << ": frame " << frames_ << " differs first at (" << px % width << ", "
           << px / width << ")";
  }
  // `seconds` of frames of 1/60 s, each drawn both ways.
  void play(const std::string& what, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
      eng().frame(1.0 / 60);
      ASSERT_NO_FATAL_FAILURE(compare(what + " at frame " + std::to_string(i)));
    }
  }
  void key(const std::string& what, const char* k, double seconds) {
    eng().keyPressed({k});
    play(what, seconds);
  }
  // Of the frames drawn in part, the mean share of the picture redrawn.
  double meanShare() const {
    return partFrames_ ? static_cast<double>(redrawn_) / partFrames_ / (450.0 * 800.0) : 1;
  }

  fs::path dir_;
  std::unique_ptr<valomir::AppContext> app_;
  std::unique_ptr<engine::Renderer> partial_, whole_;
  int frames_ = 0, partFrames_ = 0;
  long long redrawn_ = 0;
};

TEST_F(PartialRedraw, TheStartScreensGiftRingMenuAndDialogMatchAWholeRedraw) {
  ASSERT_TRUE(app_->loadStartScene());
  ASSERT_NO_FATAL_FAILURE(compare("the first frame"));
  // The start-up gift: coins fly to the counter and its toast comes and goes.
  ASSERT_NO_FATAL_FAILURE(play("the start-up gift", 3.5));
  const int giftParts = partFrames_;
  EXPECT_GT(giftParts, 60) << "most of the gift's frames are redrawn in part";
  // The ring walks the buttons.
  for (int i = 0; i < 6; ++i) ASSERT_NO_FATAL_FAILURE(key("Tab", "Tab", 0.1));
  ASSERT_NO_FATAL_FAILURE(key("Shift+Tab", "Shift+Tab", 0.2));
  EXPECT_GT(partFrames_, giftParts) << "the ring's moves are redrawn in part";
  // The menu glides over the screen, and back.
  ASSERT_NO_FATAL_FAILURE(key("the menu", "O", 1));
  ASSERT_NO_FATAL_FAILURE(key("the menu closed", "Escape", 1));
  // The language dialog over the screen, and back.
  engine::GameObject* flag = eng().scene()->findByName("Flag");
  ASSERT_NE(flag, nullptr);
  std::string why;
  ASSERT_TRUE(eng().click(*flag, &why)) << why;
  ASSERT_NO_FATAL_FAILURE(play("the language dialog", 0.5));
  ASSERT_NO_FATAL_FAILURE(key("the dialog's ring", "Down", 0.2));
  ASSERT_NO_FATAL_FAILURE(key("the dialog closed", "Escape", 0.5));
  // Another size: drawn whole, then in part again.
  const int parts = partFrames_;
  ASSERT_NO_FATAL_FAILURE(compare("a wider picture", 800, 600));
  EXPECT_EQ(partFrames_, parts) << "a new size is drawn whole";
  ASSERT_NO_FATAL_FAILURE(compare("the first size again"));
  ASSERT_NO_FATAL_FAILURE(key("Tab again", "Tab", 0.2));
  EXPECT_GT(partFrames_, parts);
  EXPECT_LT(meanShare(), 0.5) << "a frame drawn in part redraws a small share of the picture";
}

TEST_F(PartialRedraw, AQuestionItsRevealAndTheNextMatchAWholeRedraw) {
  ASSERT_TRUE(eng().loadSceneNow("GameSceneGame1"));
  ASSERT_NO_FATAL_FAILURE(compare("the question's first frame"));
  // The clock runs (this screen does not show it): nothing to redraw.
  ASSERT_NO_FATAL_FAILURE(play("the running question", 2));
  EXPECT_GT(partFrames_, 60) << "the question's frames are redrawn in part";
  ASSERT_NO_FATAL_FAILURE(key("a digit typed", "1", 0.3));
  ASSERT_NO_FATAL_FAILURE(key("the reveal", "Return", 2));
  engine::GameObject* next = eng().scene()->findByName("buttonNextFinish");
  ASSERT_NE(next, nullptr);
  std::string why;
  ASSERT_TRUE(eng().click(*next, &why)) << why;
  ASSERT_NO_FATAL_FAILURE(play("the next question", 1.5));
  EXPECT_LT(meanShare(), 0.5);
}

}  // namespace
