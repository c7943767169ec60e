// Keyboard play beside the pointer, in the real scenes: the key hints show until a tap and
// come back with the next key (a phone's back key, sent as Escape, does not bring them
// back), the category grid's highlight moves by rows and columns and follows the same rule,
// and M mutes from a game screen and is applied when any screen opens.
#include <gtest/gtest.h>

#include <string>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "game/CategoryKeys.h"
#include "game/KeysHint.h"
#include "game/StartScreenExtras.h"
#include "tests/game/CanvasGameTestWorld.h"

namespace valomir {
namespace {

TEST(KeysHintRule, ShownUnlessThePlayerLastTappedOrClicked) {
  EXPECT_TRUE(KeysHint::visibleAfter(engine::InputKind::None));
  EXPECT_TRUE(KeysHint::visibleAfter(engine::InputKind::Key));
  EXPECT_FALSE(KeysHint::visibleAfter(engine::InputKind::Pointer));
}

TEST(CategoryKeysMove, ArrowsMoveAlongRowsAndColumnsAndStopAtTheEdges) {
  struct Case {
    int from;
    const char* key;
    int count, columns, to;
  };
  const Case cases[] = {
      {0, "Right", 14, 2, 1},  {1, "Right", 14, 2, 1},  // the row's end stops it
      {1, "Left", 14, 2, 0},   {0, "Left", 14, 2, 0},    {0, "Down", 14, 2, 2},
      {2, "Up", 14, 2, 0},     {1, "Up", 14, 2, 1},      // the top row stops it
      {12, "Down", 14, 2, 12}, {13, "Down", 14, 2, 13},  // so does the bottom one
      {11, "Down", 13, 2, 12},                           // a short last row: its button
      {10, "Down", 13, 2, 12}, {12, "Right", 13, 2, 12}, {4, "Down", 5, 3, 4},
      {1, "Down", 5, 3, 4},    {0, "Return", 14, 2, 0},  {3, "Down", 14, 1, 4},
      {20, "Up", 14, 2, 11},  // an index past the end is brought back first
  };
  for (const Case& c : cases)
    EXPECT_EQ(CategoryKeys::moveFocus(c.from, c.key, c.count, c.columns), c.to)
        << c.from << " " << c.key << " in " << c.count << "/" << c.columns;
  EXPECT_EQ(CategoryKeys::moveFocus(0, "Down", 0, 2), 0) << "an empty grid";
}

class KeyboardPlayTest : public ::testing::Test {
 protected:
  void open(const std::string& scene) {
    ASSERT_TRUE(world.engine->loadSceneNow(scene)) << scene;
    frame();
  }
  void frame() { world.engine->frame(1.0 / 60.0); }
  engine::GameObject* object(const std::string& path) const {
    return world.engine->scene() ? world.engine->scene()->find(path) : nullptr;
  }
  bool active(const std::string& path) const {
    engine::GameObject* o = object(path);
    EXPECT_NE(o, nullptr) << path;
    return o && o->activeInHierarchy();
  }
  // Presses a key and runs two frames: a scene it opens is switched to at the end of the
  // first.
  void key(const std::string& k) {
    world.engine->keyPressed(engine::KeyEvent{k});
    frame();
    frame();
  }
  // A tap on an empty spot of the screen (the top bar's title).
  void tap() {
    world.engine->pointerDown({0, 560});
    world.engine->pointerUp({0, 560});
    frame();
  }
  // The name of the button the grid's highlight is on, empty while it is hidden.
  std::string highlighted() const {
    engine::GameObject* keys = object("Canvas/Keys");
    auto* grid = keys ? keys->getComponent<CategoryKeys>() : nullptr;
    EXPECT_NE(grid, nullptr);
    return grid && grid->marked() ? grid->marked()->gameObject().name() : "";
  }

  testing::TestWorld world;
};

TEST_F(KeyboardPlayTest, HintsHideAfterATapAndReturnWithTheNextKey) {
  open("GameSceneSelect");
  EXPECT_TRUE(active("Canvas/TextKeys"));
  tap();
  EXPECT_FALSE(active("Canvas/TextKeys"));
  key("Escape");  // the back key goes back: the start screen, which remembers the tap
  ASSERT_EQ(world.engine->sceneName(), "MainScene");
  EXPECT_FALSE(active("Canvas/TextKeys")) << "a touch player's next screen shows no keys";
  key("T");
  ASSERT_EQ(world.engine->sceneName(), "StatsScene");
  EXPECT_TRUE(active("Canvas/textKeys"));
}

TEST_F(KeyboardPlayTest, GridHighlightFollowsTheArrowsAndHidesOnTap) {
  world.prefs.setString("IDIOMA", "es");
  open("GameSceneSelect");
  // Spanish offers 2..9 first, two to a row.
  EXPECT_EQ(highlighted(), "ButtonCategory2");
  key("Down");
  key("Down");
  key("Right");
  EXPECT_EQ(highlighted(), "ButtonCategory7");
  tap();
  EXPECT_EQ(highlighted(), "");
  // The first key after a tap only shows the highlight where it was; Return then plays it.
  key("Return");
  EXPECT_EQ(world.engine->sceneName(), "GameSceneSelect");
  EXPECT_EQ(highlighted(), "ButtonCategory7");
  key("Return");
  EXPECT_EQ(world.engine->sceneName(), "GameSceneGame1");
  EXPECT_EQ(world.prefs.getInt("category", -1), 7);
}

TEST_F(KeyboardPlayTest, LongGridScrollsToKeepTheHighlightInSight) {
  world.prefs.setString("IDIOMA", "es");
  open("GameSceneSelect");
  engine::GameObject* content = object("Canvas/ScrollView/content");
  ASSERT_NE(content, nullptr);
  const float top = content->transform().localPosition.y;
  for (int i = 0; i < 6; ++i) key("Down");
  EXPECT_GT(content->transform().localPosition.y, top) << "the list moved up";
  engine::GameObject* view = object("Canvas/ScrollView");
  engine::GameObject* last = object("Canvas/ScrollView/content/canvas/ButtonCategory17");
  ASSERT_NE(last, nullptr);
  const float bottom = view->worldMatrix().apply({0, 0}).y - view->transform().size.y / 2;
  EXPECT_GE(last->worldMatrix().apply({0, 0}).y - last->transform().size.y / 2, bottom - 0.5f);
  for (int i = 0; i < 6; ++i) key("Up");
  EXPECT_FLOAT_EQ(content->transform().localPosition.y, top) << "back at the top";
}

TEST_F(KeyboardPlayTest, MMutesOnTheGameScreenAndEveryScreenAppliesIt) {
  world.prefs.setInt("game_mode", 3);
  open("GameSceneGame1");
  key("M");
  EXPECT_EQ(world.prefs.getInt(StartScreenExtras::kMutedKey, 0), 1);
  EXPECT_TRUE(world.audio.muted());
  world.audio.setMuted(false);  // as a fresh start would find it
  open("FinishScene");
  EXPECT_TRUE(world.audio.muted()) << "the remembered mute comes back with the screen";
  key("M");
  EXPECT_EQ(world.prefs.getInt(StartScreenExtras::kMutedKey, 0), 0);
  EXPECT_FALSE(world.audio.muted());
}

}  // namespace
}  // namespace valomir
