// Where the shipped screens put things, measured on the real scenes: the question screen's
// top bar keeps its widgets apart, the chosen true/false button ends its slide out of
// sight under the result panel, and the daily gift's toast leaves the start screen's
// buttons free.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AppContext.h"
#include "core/Idioma.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PrefStore.h"
#include "engine/Scene.h"
#include "language/TextToSpeechLumor.h"
#include "tests/support/InProcessGame.h"

namespace {

namespace fs = std::filesystem;

// An axis-aligned box in canvas units.
struct Box {
  // Edges are given in this order, and top is the larger y, as y grows upwards on the canvas.
  float left, bottom, right, top;
};

// Streaming a box into a failed expectation prints its four edges, so a failure shows by how much
// a widget is out of place.
std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "[" << b.left << ", " << b.bottom << " .. " << b.right << ", " << b.top << "]";
}

// The canvas box around an object's rect (its size centred on its world origin).
Box boxOf(const engine::GameObject& o) {
  const engine::Affine2 m = o.worldMatrix();
  const float w = o.transform().size.x / 2, h = o.transform().size.y / 2;
  // The box starts inside out, so the first corner replaces all four edges and the later ones can
  // only widen it.
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  // All four corners are mapped because the matrix may turn or mirror the rect. A 100 by 40 rect
  // turned by 90 degrees must give a box 40 wide and 100 tall.
  for (engine::Vec2 corner : {engine::Vec2{-w, -h}, {w, -h}, {-w, h}, {w, h}}) {
    const engine::Vec2 p = m.apply(corner);
    b.left = std::min(b.left, p.x);
    b.right = std::max(b.right, p.x);
    b.bottom = std::min(b.bottom, p.y);
    b.top = std::max(b.top, p.y);
  }
  return b;
}

// The comparisons are strict, so boxes that only share an edge do not overlap: for 0..10 and
// 10..20 the test 10 < 10 fails.
bool overlap(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// Edges may coincide here, so a box counts as inside itself.
bool inside(const Box& inner, const Box& outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.bottom >= outer.bottom &&
         inner.top <= outer.top;
}

class ScreenLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep runs going on at the same time out of each other's
    // saved data.
    dir_ = fs::temp_directory_path() /
           ("valomir-layout-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier run with the same process id would bring its old preferences
    // along.
    fs::remove_all(dir_);
    std::string error;
    app_ = testsupport::startInProcess({dir_ / "data", "en", 5, ""}, error);
    ASSERT_TRUE(app_) << error;
  }
  void TearDown() override {
    // The app goes before its folder, so nothing it still does while closing can touch data
    // already removed. This also runs when SetUp failed, where resetting an empty pointer does
    // nothing.
    app_.reset();
    testsupport::forgetRun();
    fs::remove_all(dir_);
  }

  engine::Engine& eng() { return app_->engine(); }
  void run(double seconds) { eng().advance(seconds); }
  engine::GameObject& obj(const std::string& path) {
    engine::GameObject* o = eng().scene()->find(path);
    // Throwing makes the test fail with the path in its message instead of following a null
    // pointer. A scene must already be loaded.
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  Box box(const std::string& path) { return boxOf(obj(path)); }

  fs::path dir_;
  std::unique_ptr<valomir::AppContext> app_;
};

TEST_F(ScreenLayout, TheQuestionScreensTopBarHasABackButtonBesideItsOtherWidgets) {
  ASSERT_TRUE(eng().loadSceneNow("GameSceneGame1"));
  run(0.1);
  const Box bar = box("Canvas/TopBar");
  const std::vector<std::string> widgets = {"ButtonBack",  "CategoryBack", "textCategory",
                                            "LabelNivell", "textNivell",   "LabelScore",
                                            "textScore"};
  for (std::size_t i = 0; i < widgets.size(); ++i) {
    const Box a = box("Canvas/TopBar/" + widgets[i]);
    EXPECT_TRUE(inside(a, bar)) << widgets[i] << " " << a << " leaves the bar " << bar;
    // Starting at i + 1 checks each pair once and no widget against itself: seven widgets give 21
    // pairs.
    for (std::size_t j = i + 1; j < widgets.size(); ++j) {
      const Box b = box("Canvas/TopBar/" + widgets[j]);
      EXPECT_FALSE(overlap(a, b)) << widgets[i] << " " << a << " covers " << widgets[j] << " " << b;
    }
  }
}

TEST_F(ScreenLayout, TheChosenTrueFalseButtonEndsItsSlideHiddenUnderTheResultPanel) {
  struct Case {
    int mode;
    const char* button;
  };
  const Case cases[] = {{3, "b1MoreLess"}, {3, "b2MoreLess"}, {4, "b1MoreLess"}, {4, "b2MoreLess"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + c.button);
    // The mode is stored before the scene loads, so the screen finds it when it starts. Loading
    // anew for each case also discards the answer given in the case before.
    app_->prefs().setInt("game_mode", c.mode);
    ASSERT_TRUE(eng().loadSceneNow("GameSceneGame1"));
    run(1.0);
    engine::GameObject& chosen = obj(std::string("Canvas/canvasTrueFalse/") + c.button);
    std::string why;
    ASSERT_TRUE(eng().click(chosen, &why)) << why;
    run(1.5);  // the slide and the reveal are over
    ASSERT_TRUE(obj("Canvas/canvasFinish").activeInHierarchy());
    // An inactive button would be hidden wherever it stood, so the box check below means something
    // only while the button is still active.
    ASSERT_TRUE(chosen.activeInHierarchy());
    // The panel is drawn after the buttons, so a button wholly inside it cannot show.
    EXPECT_GT(obj("Canvas/canvasFinish").siblingIndex(),
              obj("Canvas/canvasTrueFalse").siblingIndex());
    const Box panel = box("Canvas/canvasFinish/FinishBack");
    // The button's box is measured again here, after the slide, and must lie wholly within the
    // panel's picture.
    EXPECT_TRUE(inside(boxOf(chosen), panel))
        << c.button << " " << boxOf(chosen) << " shows past the panel " << panel;
  }
}

TEST_F(ScreenLayout, TheDailyGiftsToastLeavesTheStartScreensButtonsFree) {
  // Without this stored value the start screen takes the day as new and hands out the gift, which
  // is what brings up the toast.
  app_->prefs().deleteKey("dailyCoins");
  ASSERT_TRUE(eng().loadSceneNow("MainScene"));
  run(1.5);  // the mode buttons have come in; the toast stays 3.5 s
  engine::GameObject* toast = eng().scene()->findByName("Toast");
  ASSERT_NE(toast, nullptr) << "no gift toast on a new day";
  ASSERT_TRUE(toast->activeInHierarchy());
  // The toast is measured once, while it is still up; no game time passes during the loop, so the
  // boxes all belong to the same moment.
  const Box t = boxOf(*toast);
  for (const char* path :
       {"Canvas/ButtonMode1", "Canvas/ButtonMode2", "Canvas/ButtonMode3", "Canvas/ButtonMode4",
        "Canvas/ButtonDaily", "Canvas/ButtonStats", "Canvas/TopBar/CoinCounter",
        "Canvas/TopBar/Flag", "Canvas/Shell/Menu/ButtonMenu"}) {
    EXPECT_FALSE(overlap(t, box(path)))
        << "the toast " << t << " covers " << path << " " << box(path);
  }
}

}  // namespace
