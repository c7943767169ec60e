// The two-product game on its real scene, from the shipped lists: the mark that tells a
// right answer from a wrong one by its shape, the points' colours under high contrast, and
// the summary's play again, which reopens the game that was played.
#include <gtest/gtest.h>

#include <string>

#include "core/ColorUtil.h"
#include "core/GamePref.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "game/CanvasFinish.h"
#include "game/CanvasGame2.h"
#include "shell/HighContrast.h"
#include "tests/game/CanvasGameTestWorld.h"

namespace valomir {
namespace {

class CanvasGame2SceneTest : public ::testing::Test {
 protected:
  void TearDown() override { HighContrast::clearPalette(); }

  void open(const char* scene) {
    ASSERT_TRUE(world.engine->loadSceneNow(scene));
    run(0.1);
  }
  void run(double seconds) { world.engine->advance(seconds, 0.02); }
  engine::GameObject* object(const std::string& name) const {
    return world.engine->scene() ? world.engine->scene()->findByName(name) : nullptr;
  }
  // Waits for a product in the second place that can be answered.
  bool secondShown() {
    for (int i = 0; i < 100; ++i) {
      auto* game = world.find<CanvasGame2>();
      if (game && game->item && !game->isValidate && game->textDescription2 &&
          !game->textDescription2->text().empty())
        return true;
      run(0.05);
    }
    return false;
  }
  // Presses the right or the wrong button for the two products shown (a right one when
  // the prices are equal); whether the press was right.
  bool press(CanvasGame2& game, bool right) {
    const int rightButton = game.priceFirst >= game.correctAnswer ? 1 : 2;
    const bool equal = game.priceFirst == game.correctAnswer;
    world.engine->keyPressed({std::to_string(right || equal ? rightButton : 3 - rightButton)});
    world.engine->frame(1.0 / 60.0);
    return right || equal;
  }
  // Plays a whole two-product game up to its summary.
  void playGame2() {
    open("GameSceneGame2");
    for (int n = 1; n <= 10; ++n) {
      SCOPED_TRACE("answer " + std::to_string(n));
      ASSERT_TRUE(secondShown());
      auto* game = world.find<CanvasGame2>();
      ASSERT_NE(game, nullptr);
      press(*game, n % 2 == 0);
      run(0.8);
    }
    run(0.5);
    ASSERT_EQ(world.engine->sceneName(), "FinishScene");
  }
  void playAgain() {
    engine::GameObject* button = object("ButtonPlayAgain");
    ASSERT_NE(button, nullptr);
    std::string why;
    ASSERT_TRUE(world.engine->click(*button, &why)) << why;
    run(0.1);
  }

  testing::TestWorld world;
};

TEST_F(CanvasGame2SceneTest, ARightAndAWrongAnswerShowDifferentMarksBesideThePoints) {
  open("GameSceneGame2");
  std::string marks[2];
  for (int n = 0; n < 2; ++n) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(secondShown());
    auto* game = world.find<CanvasGame2>();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->imageVerdict, nullptr);
    const bool right = press(*game, n == 0);
    ASSERT_EQ(game->esCorrecte, right);
    EXPECT_TRUE(game->imageVerdict->gameObject().activeInHierarchy());
    ASSERT_NE(game->imageVerdict->sprite(), nullptr);
    marks[right ? 0 : 1] = game->imageVerdict->sprite()->name;
    run(0.8);
  }
  EXPECT_EQ(marks[0], "ui/check");
  EXPECT_EQ(marks[1], "ui/cross");
}

TEST_F(CanvasGame2SceneTest, ThePointsTakeTheHighContrastPairWhenTheSwitchIsOn) {
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on ? "high contrast" : "default colours");
    world.prefs.setInt(HighContrast::kPrefKey, on ? 1 : 0);
    for (const bool right : {true, false}) {
      const engine::Color expected =
          on ? (right ? HighContrast::right() : HighContrast::wrong())
             : *ColorUtil::hexToColor(right ? CanvasGame2::kColorRight : CanvasGame2::kColorWrong);
      EXPECT_EQ(CanvasGame2::pointsColor(right), expected);
    }
  }
  EXPECT_NE(CanvasGame2::pointsColor(true), CanvasGame2::pointsColor(false));
  EXPECT_NE(CanvasGame2::pointsColor(false), *ColorUtil::hexToColor(CanvasGame2::kColorWrong));

  // On the scene itself the switch recolours the screen and the wrong answer's points.
  open("GameSceneGame2");
  engine::GameObject* top = object("HighContrast");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->parent(), &world.engine->scene()->root()) << "a top-level object";
  EXPECT_NE(top->getComponent<HighContrast>(), nullptr);
  engine::GameObject* bar = object("TopBar");
  ASSERT_NE(bar, nullptr);
  const std::optional<engine::Color> twin = HighContrast::twin(*ColorUtil::hexToColor("#2E5EAA"));
  ASSERT_TRUE(twin);
  EXPECT_EQ(bar->getComponent<engine::Image>()->color(), *twin);
  ASSERT_TRUE(secondShown());
  auto* game = world.find<CanvasGame2>();
  ASSERT_NE(game, nullptr);
  if (!press(*game, false)) EXPECT_EQ(game->textPointsSumar->color(), HighContrast::wrong());
}

TEST_F(CanvasGame2SceneTest, PlayAgainReopensTheGameThatWasPlayed) {
  playGame2();
  EXPECT_TRUE(CanvasGame2::lastGameWasGame2);
  playAgain();
  EXPECT_EQ(world.engine->sceneName(), "GameSceneGame2");
  EXPECT_EQ(GamePref::getNivell(), 1);
  EXPECT_EQ(GamePref::getPoints(), 0);
  EXPECT_EQ(GamePref::getEncerts(), 0);
  EXPECT_EQ(GamePref::getErrades(), 0);
  EXPECT_EQ(CanvasGame2::score, 0);
  ASSERT_TRUE(secondShown());
  EXPECT_EQ(world.find<CanvasGame2>()->textNivell->text(), "1/10");

  // A one-product game after it: its summary plays that one again.
  world.prefs.setInt("category", 3);
  open("GameSceneGame1");
  EXPECT_FALSE(CanvasGame2::lastGameWasGame2);
  open("FinishScene");
  playAgain();
  EXPECT_EQ(world.engine->sceneName(), "GameSceneGame1");
  EXPECT_EQ(GamePref::getCategory(), 3);
}

}  // namespace
}  // namespace valomir
