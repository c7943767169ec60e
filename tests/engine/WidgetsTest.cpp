// The widgets' logic: layout positions, animation values at known times, redraw tracking,
// the main camera and the sound player.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Animation.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/LayoutGroup.h"
#include "engine/SceneLoader.h"
#include "engine/SoundPlayer.h"
#include "engine/Text.h"

namespace enginetest {
namespace {

using engine::Vec3;

class Widgets : public EngineTest {
 protected:
  // Positions are relative to the centre of the parent, with y going up: in a parent 600 high the
  // top edge is at 300.
  Vec3 at(const std::string& path) { return obj(path).transform().localPosition; }
  // A parent `size` high with `n` children named C0.., each `w` x `h`.
  std::string layoutScene(const std::string& group, int n, float w, float h, float height = 600) {
    std::string children;
    for (int i = 0; i < n; ++i) {
      if (i) children += ",";
      // The raw string ends at the bracket and quote right after C, so neither is part of the text
      // and the names come out as C0, C1 and so on. to_string writes 10 as 10.000000, which is a
      // valid JSON number.
      children += R"({"name": "C)" + std::to_string(i) + R"(", "size": [)" + std::to_string(w) +
                  "," + std::to_string(h) + "]}";
    }
    // The group is pasted in as a complete component object, so it must bring its own braces. The
    // parent is always 600 wide.
    return R"({"objects": [{"name": "Grid", "size": [600, )" + std::to_string(height) +
           R"(], "components": [)" + group + R"(], "children": [)" + children + "]}]}";
  }
};

TEST_F(Widgets, GridFillsRowsFromTheTopWithTheBlockCentred) {
  // The children ask for 10 x 10, but a grid gives them the size of its cells.
  load("Grid", layoutScene(R"({"type": "LayoutGroup", "kind": "grid", "cellSize": [100, 50],
      "spacing": [10, 20], "padding": 30, "columns": 3})",
                           5, 10, 10));
  engine->frame(0.01);
  // Block of 3 cells: 320 wide, from -160; rows from 300 - 30 at the top.
  EXPECT_EQ(at("Grid/C0"), (Vec3{-110, 245, 0}));
  // The first centre is at -160 + 50 = -110 and the next is 100 + 10 further. In y the first row
  // is at 300 - 30 - 25 = 245, and the second is 50 + 20 lower, at 175.
  EXPECT_EQ(at("Grid/C1"), (Vec3{0, 245, 0}));
  EXPECT_EQ(at("Grid/C2"), (Vec3{110, 245, 0}));
  EXPECT_EQ(at("Grid/C3"), (Vec3{-110, 175, 0}));
  EXPECT_EQ(at("Grid/C4"), (Vec3{0, 175, 0}));
  EXPECT_EQ(obj("Grid/C4").transform().size, (engine::Vec2{100, 50}));
  // Hiding a child closes the gap on the next frame.
  obj("Grid/C1").setActive(false);
  engine->frame(0.01);
  // Four children are left, so C2 takes the second slot and C4 the fourth, which is the first of
  // the second row.
  EXPECT_EQ(at("Grid/C2"), (Vec3{0, 245, 0}));
  EXPECT_EQ(at("Grid/C4"), (Vec3{-110, 175, 0}));
}

TEST_F(Widgets, SmallGridIsCentredOnTheCellsItUses) {
  load("Grid", layoutScene(R"({"type": "LayoutGroup", "cellSize": [100, 100], "spacing": [20, 0],
      "columns": 4})",
                           2, 10, 10));
  engine->frame(0.01);
  // Two cells and one gap are 220 wide, so the block starts at -110 and the centres are at -60 and
  // 60. Centring all four columns would put C0 at -180. No kind is given, so this also shows that
  // a grid is the default.
  EXPECT_EQ(at("Grid/C0"), (Vec3{-60, 250, 0}));
  EXPECT_EQ(at("Grid/C1"), (Vec3{60, 250, 0}));
}

TEST_F(Widgets, VerticalAndHorizontalListsKeepTheChildrensSizes) {
  load("V", layoutScene(R"({"type": "LayoutGroup", "kind": "vertical", "spacing": [0, 10],
      "padding": 20})",
                        3, 200, 100));
  engine->frame(0.01);
  // The top is 300 - 20 = 280, and half of the child's height brings the centre to 230. Each
  // further child is 100 + 10 lower.
  EXPECT_EQ(at("Grid/C0"), (Vec3{0, 230, 0}));
  EXPECT_EQ(at("Grid/C1"), (Vec3{0, 120, 0}));
  EXPECT_EQ(at("Grid/C2"), (Vec3{0, 10, 0}));
  // The second scene replaces the first, so the same paths now lead to new objects.
  load("H", layoutScene(R"({"type": "LayoutGroup", "kind": "horizontal", "spacing": [10, 0]})", 3,
                        100, 60));
  engine->frame(0.01);
  // The row is 3 * 100 + 2 * 10 = 320 wide and centred, like a grid row. In y it hangs from the
  // top: 300 - 30 = 270.
  EXPECT_EQ(at("Grid/C0"), (Vec3{-110, 270, 0}));
  EXPECT_EQ(at("Grid/C1"), (Vec3{0, 270, 0}));
  EXPECT_EQ(at("Grid/C2"), (Vec3{110, 270, 0}));
}

TEST_F(Widgets, FitContentGrowsDownwardsKeepingTheTop) {
  load("Fit", layoutScene(R"({"type": "LayoutGroup", "cellSize": [100, 100], "spacing": [0, 10],
      "padding": 5, "columns": 2, "fitContent": true})",
                          7, 10, 10, 200));
  engine->frame(0.01);
  // 4 rows: 5 + 4*100 + 3*10 + 5 = 440 high; the top stays at 100.
  EXPECT_FLOAT_EQ(obj("Grid").transform().size.y, 440);
  // The old top is 200 / 2 = 100, so a height of 440 needs its centre at 100 - 220 = -120.
  EXPECT_FLOAT_EQ(at("Grid").y, -120);
  // Children are placed in the new height: 220 - 5 - 50 = 165. C6 is alone in the fourth row, 3 *
  // 110 lower, and stays in the left column instead of being centred.
  EXPECT_EQ(at("Grid/C0"), (Vec3{-50, 165, 0}));
  EXPECT_EQ(at("Grid/C6"), (Vec3{-50, -165, 0}));
  // Fewer children: back to its own height, never below it.
  for (int i = 2; i < 7; ++i) obj("Grid/C" + std::to_string(i)).setActive(false);
  engine->frame(0.01);
  // One row would need 5 + 100 + 5 = 110, which is less than the 200 set in the file. The object
  // also returns to its own position, so growing and shrinking doesn't make it drift.
  EXPECT_FLOAT_EQ(obj("Grid").transform().size.y, 200);
  EXPECT_FLOAT_EQ(at("Grid").y, 0);
}

class Animations : public EngineTest {
 protected:
  void loadClip(bool loop) {
    // playOnEnable starts the clip during loading, so a test finds it running without calling
    // play(). The three tracks share one clock of 0.4 s.
    load("Anim", std::string(R"({"objects": [{"name": "Pop", "components": [{"type": "Animation",
      "playOnEnable": "show", "clips": {"show": {"duration": 0.4, "loop": )") +
                     (loop ? "true" : "false") + R"(, "tracks": [
        {"property": "scale", "from": [0, 0], "to": [1, 2]},
        {"property": "position", "from": [0, -100, 0], "to": [0, 100, 0]},
        {"property": "alpha", "from": 0, "to": 1}]}}}]}]})");
  }
  engine::GameObject& pop() { return obj("Pop"); }
  engine::Animation& anim() { return *pop().getComponent<engine::Animation>(); }
};

TEST_F(Animations, TracksEaseLinearlyOverGameTime) {
  loadClip(false);
  EXPECT_TRUE(anim().isPlaying());
  // The starting values are set when the clip begins, before a frame has passed.
  EXPECT_FLOAT_EQ(pop().alpha(), 0);
  // after is the length of the next step, not the time since the start. The other members are the
  // values expected once it has passed.
  struct Point {
    double after;
    float alpha, scaleY, y;
  };
  // After 0.1 of 0.4 s a quarter is done: alpha 0.25, scale y 0.5 and y -100 + 50 = -50. The last
  // step reaches 0.5 s, past the end, and the values must stop at the end of the tracks.
  for (Point p : {Point{0.1, 0.25f, 0.5f, -50}, Point{0.1, 0.5f, 1.0f, 0},
                  Point{0.1, 0.75f, 1.5f, 50}, Point{0.2, 1, 2, 100}}) {
    engine->frame(p.after);
    EXPECT_NEAR(pop().alpha(), p.alpha, 1e-5);
    EXPECT_NEAR(pop().transform().scale.y, p.scaleY, 1e-5);
    EXPECT_NEAR(pop().transform().localPosition.y, p.y, 1e-3);
  }
  // The scale track gives two numbers and must leave z at 1.
  EXPECT_FLOAT_EQ(pop().transform().scale.z, 1);
  EXPECT_FALSE(anim().isPlaying());
  // The frames above asked for redraws themselves, so the flag is cleared before the finished clip
  // is watched.
  engine->clearRedraw();
  engine->frame(0.1);
  EXPECT_FALSE(engine->needsRedraw()) << "a finished clip no longer asks for frames";
}

TEST_F(Animations, LoopingClipWrapsAndKeepsAskingForRedraws) {
  loadClip(true);
  engine->frame(0.3);
  engine->frame(0.2);  // 0.5 s: 0.1 s into the second round
  // 0.5 - 0.4 leaves 0.1 s, a quarter of the clip. Restarting from zero would lose the time left
  // over and give 0.
  EXPECT_NEAR(pop().alpha(), 0.25f, 1e-5);
  EXPECT_TRUE(anim().isPlaying());
  engine->clearRedraw();
  engine->frame(0.01);
  EXPECT_TRUE(engine->needsRedraw());
  anim().stop();
}

TEST_F(Animations, UnknownClipIsLoggedAndIgnored) {
  loadClip(false);
  anim().play("hide");
  // A wrong name doesn't interrupt the clip that is already playing.
  EXPECT_EQ(anim().current(), "show");
  EXPECT_NE(lines("WARN")[0].find("no clip 'hide'"), std::string::npos);
}

TEST_F(Widgets, RedrawIsNeededOnlyAfterAVisibleChange) {
  load("Idle", R"({"objects": [{"name": "Label", "components": [{"type": "Text", "text": "a"}]},
                             {"name": "Box", "components": [{"type": "Image"}]}]})");
  EXPECT_TRUE(engine->needsRedraw()) << "a new scene is drawn once";
  engine->frame(0.01);
  // clearRedraw() takes the place of drawing here, so that every check below starts with no
  // request pending.
  engine->clearRedraw();
  engine->frame(0.01);
  EXPECT_FALSE(engine->needsRedraw()) << "an idle frame draws nothing";
  auto* text = obj("Label").getComponent<engine::Text>();
  text->setText("a");
  EXPECT_FALSE(engine->needsRedraw()) << "the same text changes nothing";
  text->setText("b");
  EXPECT_TRUE(engine->needsRedraw());
  engine->clearRedraw();
  obj("Box").getComponent<engine::Image>()->setFillAmount(0.5f);
  EXPECT_TRUE(engine->needsRedraw());
  engine->clearRedraw();
  obj("Box").setActive(false);
  EXPECT_TRUE(engine->needsRedraw());
  engine->clearRedraw();
  // A transform moved by game code without markDirty() is caught at the end of the frame.
  obj("Label").transform().localPosition.x = 30;
  // The change is found by the frame, so the check comes after it and not directly after the
  // assignment as for the setters above.
  engine->frame(0.01);
  EXPECT_TRUE(engine->needsRedraw());
  engine->clearRedraw();
  engine->requestRedraw();
  EXPECT_TRUE(engine->needsRedraw());
}

TEST_F(Widgets, MainCameraIsTheMarkedOneElseTheFirstLive) {
  load("Cams", R"({"objects": [
      {"name": "Back", "components": [{"type": "Camera", "clearColor": "#000000", "depth": -1}]},
      {"name": "Front", "components": [{"type": "Camera", "main": true,
                                        "viewport": [0, 0.1, 1, 0.8], "drawsCanvas": true}]}]})");
  auto* front = obj("Front").getComponent<engine::Camera>();
  // Back comes first in the file, so the main mark must outweigh the order.
  EXPECT_EQ(engine::Camera::mainCamera(*engine), front);
  EXPECT_EQ(front->viewport, (engine::Viewport{0, 0.1f, 1, 0.8f}));
  obj("Front").setActive(false);
  // The mark counts for nothing while its object is inactive.
  EXPECT_EQ(engine::Camera::mainCamera(*engine), obj("Back").getComponent<engine::Camera>());
  // A viewport needs four numbers, and three refuse the whole scene.
  resources.scenes["Bad"] = R"({"objects": [{"name": "C", "components": [
      {"type": "Camera", "viewport": [0, 0, 1]}]}]})";
  EXPECT_FALSE(engine->loadSceneNow("Bad"));
  EXPECT_NE(lines("ERROR")[0].find("Camera.viewport"), std::string::npos);
}

// Stands in for real sound output and remembers what was asked of it. The mute flag and the
// counter are inherited from Audio.
class CountingAudio : public engine::Audio {
 public:
  void play(const engine::SoundPtr& clip, float volume) override {
    // A muted player or an empty clip is not counted and leaves lastVolume as it was.
    if (!muted_ && clip) {
      ++plays_;
      lastVolume = volume;
    }
  }
  float lastVolume = 0;
};

TEST_F(Widgets, SoundPlayerPlaysOnEnableAndOnDemand) {
  CountingAudio audio;
  ctx.audio = &audio;
  auto clip = std::make_shared<engine::Sound>();
  clip->name = "sounds/coin";
  // The clip has to be in the resources before loading, because the scene refers to it by name.
  resources.sounds["sounds/coin"] = clip;
  load("Sound", R"({"objects": [{"name": "S", "components": [
      {"type": "SoundPlayer", "clip": "sounds/coin", "volume": 0.5, "playOnEnable": true}]}]})");
  // The first play has happened during loading, without a frame.
  EXPECT_EQ(audio.playCount(), 1);
  EXPECT_FLOAT_EQ(audio.lastVolume, 0.5f);
  EXPECT_TRUE(engine::invokeMethod(*obj("S").getComponent<engine::SoundPlayer>(), "play", ""));
  EXPECT_EQ(audio.playCount(), 2);
  // audio is a local variable that ends before the fixture does. The engine goes first, while
  // audio still exists, and then the context drops its pointer.
  engine.reset();
  ctx.audio = nullptr;
}

}  // namespace
}  // namespace enginetest
