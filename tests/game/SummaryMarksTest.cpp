// Right and wrong on the real summary differ in shape, not only in colour: a check on the
// thumbnail of every right answer and a cross on every wrong one, never both; with high
// contrast on, the right and wrong counts take the high-contrast pair of colours.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "coins/CoinsHelper.h"
#include "core/Idioma.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "game/CanvasFinish.h"
#include "game/CanvasGame.h"
#include "shell/HighContrast.h"
#include "tests/game/CanvasGameTestWorld.h"

namespace valomir {
namespace {

// The real summary scene is opened with chosen answers, and its marks and text colours are read
// back. open() writes the answers and their counts first, because the scene is loaded with them,
// then runs one frame and finds the CanvasFinish. Those answers and the product keys are static in
// CanvasGame, so they outlive a scene, and the tests load an empty scene between two summaries.
class SummaryMarks : public ::testing::Test {
 protected:
  void SetUp() override {
    // This static pointer outlives a scene, so it is cleared before the test loads one.
    CoinsHelper::textCoinsStatic() = nullptr;
    world.resources.scenes["Empty"] = R"({"objects": [{"name": "Nothing"}]})";
    world.prefs.setString(Idioma::IDIOMA, "en");
    world.prefs.setInt("game_mode", 1);
    CanvasGame::premis() = {
        "10_bandages",    "12_water_glasses",   "15_handel_messiah",     "16_violin",
        "18_pool_balls",  "20_kids_wall_clock", "3_mechanical_keyboard", "4_toy_xylophone",
        "6_changing_bag", "9_strawberries"};
  }
  // Leaves the summary while the world still exists; the members are destroyed only after
  // TearDown.
  void TearDown() override { world.engine->loadSceneNow("Empty"); }

  void open(const std::array<bool, 10>& right) {
    // The answers and the two counts are stored separately and must agree: six right answers give
    // encerts 6 and errades 4.
    CanvasGame::encerts() = right;
    int count = 0;
    for (bool r : right) count += r;
    world.prefs.setInt("encerts", count);
    world.prefs.setInt("errades", 10 - count);
    ASSERT_TRUE(world.engine->loadSceneNow("FinishScene"));
    world.engine->frame(1.0 / 60.0);
    finish = world.find<CanvasFinish>();
    ASSERT_NE(finish, nullptr);
  }
  engine::GameObject* object(const std::string& name) const {
    return world.engine->scene()->findByName(name);
  }
  engine::Color textColour(const std::string& name) const {
    engine::GameObject* o = object(name);
    auto* t = o ? o->getComponent<engine::Text>() : nullptr;
    return t ? t->color() : engine::Color::clear();
  }

  testing::TestWorld world;
  CanvasFinish* finish = nullptr;
};

TEST_F(SummaryMarks, EveryRightAnswerIsCheckedAndEveryWrongOneCrossed) {
  // A mixed game, then all right and all wrong, so that both marks are tested shown and hidden at
  // each of the ten places.
  const std::array<std::array<bool, 10>, 3> games = {{
      {true, false, true, true, false, false, true, false, true, true},
      {true, true, true, true, true, true, true, true, true, true},
      {false, false, false, false, false, false, false, false, false, false},
  }};
  for (const auto& game : games) {
    open(game);
    ASSERT_EQ(finish->imagesCheck.size(), 10u);
    for (int i = 0; i < 10; ++i) {
      SCOPED_TRACE("question " + std::to_string(i + 1));
      // Object names count from 1 and the array from 0, so game[0] belongs to imagesCheck1 and
      // imagesCross1.
      engine::GameObject* check = object("imagesCheck" + std::to_string(i + 1));
      engine::GameObject* cross = object("imagesCross" + std::to_string(i + 1));
      ASSERT_TRUE(check && cross);
      EXPECT_EQ(check->activeInHierarchy(), game[i]);
      EXPECT_EQ(cross->activeInHierarchy(), !game[i]);
      auto* mark = check->getComponent<engine::Image>();
      ASSERT_TRUE(mark && mark->sprite());
      EXPECT_EQ(mark->sprite()->name, "ui/check");
      EXPECT_EQ(cross->getComponent<engine::Image>()->sprite()->name, "ui/cross");
      // The check sits on the thumbnail it marks.
      EXPECT_EQ(check->parent(), object("imagesPremis" + std::to_string(i + 1))->parent());
    }
    ASSERT_TRUE(world.engine->loadSceneNow("Empty"));
  }
}

TEST_F(SummaryMarks, HighContrastGivesTheCountsTheHighContrastPair) {
  const std::array<bool, 10> game = {true,  false, true,  false, true,
                                     false, true,  false, true,  true};
  open(game);
  // The colours are copied because the texts they come from go away with this scene.
  const engine::Color right = textColour("textEncerts");
  const engine::Color wrong = textColour("textErrades");
  EXPECT_EQ(right, HighContrast::right()) << "off: the default pair";
  EXPECT_EQ(wrong, HighContrast::wrong());
  ASSERT_TRUE(world.engine->loadSceneNow("Empty"));

  // The preference changes while the empty scene is loaded, so the next summary opens with high
  // contrast already on.
  world.prefs.setInt(HighContrast::kPrefKey, 1);
  open(game);
  EXPECT_EQ(textColour("textEncerts"), HighContrast::right());
  EXPECT_EQ(textColour("textErrades"), HighContrast::wrong());
  // right() and wrong() follow the preference, so the comparisons above would also pass if the
  // pair never changed; these two show that it did.
  EXPECT_NE(textColour("textEncerts"), right);
  EXPECT_NE(textColour("textErrades"), wrong);
  // The marks still show: the swap changes colours, never what is shown.
  EXPECT_TRUE(object("imagesCheck1")->activeInHierarchy());
  // The second answer of this game is wrong, so its cross must be the mark shown.
  EXPECT_TRUE(object("imagesCross2")->activeInHierarchy());
}

}  // namespace
}  // namespace valomir
