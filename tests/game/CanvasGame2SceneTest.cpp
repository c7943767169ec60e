// The two-product game on its real scene, from the shipped lists: the mark that tells a
// right answer from a wrong one by its shape, the points' colours under high contrast, and
// the summary's play again, which reopens the game that was played.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/ColorUtil.h"
#include "core/GamePref.h"
#include "core/Idioma.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "game/CanvasFinish.h"
#include "game/CanvasGame2.h"
#include "game/KeysHint.h"
#include "game/PriceRandom.h"
#include "shell/HighContrast.h"
#include "shell/Util.h"
#include "tests/game/CanvasGameTestWorld.h"

namespace valomir {
namespace {

// Plays the two-product game on its scene through key presses and clicks, then checks what the
// screen and the saved counters show. A test opens a scene with open(), waits in secondShown()
// until a question can be answered, and answers with press(), which works out the key from the
// game's own two prices and reports whether the press was right. Time is moved by run() or by
// single frames, so the waits between answers are part of each test. The game component is looked
// up again after a wait instead of being kept across questions.
class CanvasGame2SceneTest : public ::testing::Test {
 protected:
  // The palette is reached without an object, so it isn't tied to one fixture; clearing it keeps a
  // test that turned the switch on from colouring the next one.
  void TearDown() override { HighContrast::clearPalette(); }

  // A failed ASSERT in here leaves open() but not the test that called it, so callers still check
  // what they look up afterwards.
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
    // Polls 100 times, 0.05 s apart, so a question that doesn't come gives false after about 5 s
    // of game time instead of hanging.
    for (int i = 0; i < 100; ++i) {
      auto* game = world.find<CanvasGame2>();
      // isValidate still set means the last answer is on show, and an empty second description
      // means the second product isn't there yet; a press would come too early in both cases.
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
    // Button 1 stands for a first price at least as high as the second. With 20 and 10 the right
    // key is 1 and the wrong one 3 - 1 = 2.
    const int rightButton = game.priceFirst >= game.correctAnswer ? 1 : 2;
    // Equal prices make both buttons right, so no wrong press exists; callers must go by the
    // returned value, not by what they asked for.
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
      // Odd questions aim for a wrong answer and even ones for a right answer, so the game reaches
      // its summary with a mix.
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
  // Slot 0 is for the mark of a right answer and slot 1 for a wrong one, filed by what press()
  // returned.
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
  // The order matters: the preference is left at 1 after the loop, and the two checks below it and
  // the scene opened next rely on that.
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
  // A press that turned out right because the prices were equal has no wrong colour to check.
  if (!press(*game, false)) {
    EXPECT_EQ(game->textPointsSumar->color(), HighContrast::wrong());
  }
}

TEST_F(CanvasGame2SceneTest, PlayAgainReopensTheGameThatWasPlayed) {
  playGame2();
  // Asked on the summary, when the game's own scene has already been replaced, so the answer has
  // to outlive that scene.
  EXPECT_TRUE(CanvasGame2::lastGameWasGame2());
  playAgain();
  EXPECT_EQ(world.engine->sceneName(), "GameSceneGame2");
  EXPECT_EQ(GamePref::getNivell(), 1);
  EXPECT_EQ(GamePref::getPoints(), 0);
  EXPECT_EQ(GamePref::getEncerts(), 0);
  EXPECT_EQ(GamePref::getErrades(), 0);
  EXPECT_EQ(CanvasGame2::score(), 0);
  ASSERT_TRUE(secondShown());
  EXPECT_EQ(world.find<CanvasGame2>()->textNivell->text(), "1/10");

  // A one-product game after it: its summary plays that one again.
  world.prefs.setInt("category", 3);
  open("GameSceneGame1");
  EXPECT_FALSE(CanvasGame2::lastGameWasGame2());
  // The summary is opened directly: opening the one-product scene was enough to change which game
  // is replayed, without an answer given.
  open("FinishScene");
  playAgain();
  EXPECT_EQ(world.engine->sceneName(), "GameSceneGame1");
  EXPECT_EQ(GamePref::getCategory(), 3);
}

TEST_F(CanvasGame2SceneTest, BothPricesShowAfterAnAnswerUntilTheNextProduct) {
  world.prefs.setString("IDIOMA", "es");
  open("GameSceneGame2");
  for (int n = 1; n <= 2; ++n) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(secondShown());
    auto* game = world.find<CanvasGame2>();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->textPriceFirst, nullptr);
    ASSERT_NE(game->textPriceSecond, nullptr);
    EXPECT_FALSE(game->textPriceFirst->gameObject().activeInHierarchy()) << "hidden while asked";
    EXPECT_FALSE(game->textPriceSecond->gameObject().activeInHierarchy());
    // Copied before the press, so the texts are compared with the prices of this question whatever
    // the game loads next.
    const float first = game->priceFirst;
    const float second = game->correctAnswer;
    press(*game, true);
    EXPECT_TRUE(game->textPriceFirst->gameObject().activeInHierarchy());
    EXPECT_TRUE(game->textPriceSecond->gameObject().activeInHierarchy());
    EXPECT_EQ(game->textPriceFirst->text(), PriceRandom::formatF2(first) + " €");
    EXPECT_EQ(game->textPriceSecond->text(), PriceRandom::formatF2(second) + " €");
    // The prices must still be up 0.6 s after the press; with the 0.3 s below, 0.9 s have passed
    // before secondShown() waits for the next question.
    run(0.6);
    EXPECT_TRUE(game->textPriceSecond->gameObject().activeInHierarchy()) << "for a moment";
    run(0.3);
  }
  ASSERT_TRUE(secondShown());
  EXPECT_FALSE(world.find<CanvasGame2>()->textPriceSecond->gameObject().activeInHierarchy())
      << "the next product hides them";
}

TEST_F(CanvasGame2SceneTest, TheOfflineToastOnlyWhenLiveProductsWereAskedFor) {
  // The build's default plays the shipped lists: nothing to tell.
  world.settings.set("isOffline", true);
  open("GameSceneGame2");
  EXPECT_TRUE(world.find<CanvasGame2>()->isOffline);
  EXPECT_FALSE(Util::isToastShown());

  // Live products asked for, and no account to get them with.
  world.settings.set("isOffline", false);
  open("GameSceneGame2");
  auto* game = world.find<CanvasGame2>();
  ASSERT_NE(game, nullptr);
  // The game falls back to offline play although the setting asked for live products, and this is
  // the case that the toast reports.
  EXPECT_TRUE(game->isOffline);
  ASSERT_TRUE(Util::isToastShown());
  engine::GameObject* toast = object("Toast");
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->transform().localPosition.y, game->positionToast.y);
  // Clear of both answer buttons: no corner or centre of the toast lies on one.
  const engine::Affine2 m = toast->worldMatrix();
  // Half sizes, used as offsets from the toast's world position: its centre, its four corners and
  // the middle of one long edge are tested against each button.
  const float w = toast->transform().size.x / 2, h = toast->transform().size.y / 2;
  for (const char* name : {"button1", "button2"}) {
    engine::GameObject* button = object(name);
    ASSERT_NE(button, nullptr);
    for (const auto& [x, y] :
         {std::pair{0.0f, 0.0f}, {-w, -h}, {w, -h}, {-w, h}, {w, h}, {0.0f, -h}}) {
      EXPECT_FALSE(button->containsPoint({m.tx + x, m.ty + y})) << name;
    }
  }
}

TEST_F(CanvasGame2SceneTest, TheKeyHintLineNamesTheAnswerKeys) {
  world.prefs.setString("IDIOMA", "en");
  open("GameSceneGame2");
  engine::GameObject* hint = object("TextKeysHint");
  ASSERT_NE(hint, nullptr);
  ASSERT_NE(hint->getComponent<engine::Text>(), nullptr);
  EXPECT_EQ(hint->getComponent<engine::Text>()->text(), Idioma::getText("keys_hint_pair"));
  // Guards the check above, which would also pass if both sides were the bare tag of a text with
  // no translation.
  EXPECT_NE(Idioma::getText("keys_hint_pair"), "keys_hint_pair");
  KeysHint* keys = nullptr;
  world.engine->forEachComponent([&](engine::Component& c) {
    if (!keys) keys = dynamic_cast<KeysHint*>(&c);
  });
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(keys->hints, engine::handlesOf(std::vector<engine::GameObject*>{hint}))
      << "shown and hidden with input";
}

}  // namespace
}  // namespace valomir
