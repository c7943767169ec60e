// The game controller in the real game scene: scene start, the answer panel of each mode,
// the number pad (keys of the scene and of the keyboard), reading the answer back, what is
// and is not submitted, and the next-question button after question 9 and after question 10.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "catalogue/ReadFromResources.h"
#include "core/GamePref.h"
#include "core/Idioma.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "game/CanvasGame.h"
#include "game/PriceRandom.h"
#include "game/Timer.h"
#include "tests/game/CanvasGameTestWorld.h"

namespace valomir {
namespace {

// Drives the game controller inside a loaded game scene and checks it through three things: the
// widgets on screen, the stored preferences and the controller's own fields. A test first puts
// stored progress or replacement product lists into `world`, then calls open(), which loads the
// scene and sets `game`. The helpers that read or type an answer dereference that pointer, so they
// need open() first. Answers go in through clicks on scene objects, key events or direct handler
// calls, and engine time is then moved on to let the clock and the result reveal proceed.
class CanvasGameTest : public ::testing::Test {
 protected:
  // Opens the game scene in `lang` and `mode` with the stored progress as given.
  void open(const std::string& lang = "es", int mode = 1) {
    // Language and mode go into the preferences before the scene loads, because the controller has
    // to find them when start() runs.
    world.prefs.setString("IDIOMA", lang);
    world.prefs.setInt("game_mode", mode);
    ASSERT_TRUE(world.engine->loadSceneNow("GameSceneGame1"));
    world.engine->frame(1.0 / 60.0);  // start() runs before the first frame
    // Looked up again on each call: tests that open the scene several times need the controller of
    // the newly loaded one.
    game = world.find<CanvasGame>();
    ASSERT_NE(game, nullptr);
  }
  // Records a failure that names the object when the scene has none. Callers dereference the
  // result, so the name must exist in the scene. The lookup has to find inactive objects too,
  // because active() is also asked about hidden panels.
  engine::GameObject* object(const std::string& name) {
    engine::GameObject* o = world.engine->scene()->findByName(name);
    EXPECT_NE(o, nullptr) << name;
    return o;
  }
  bool active(const std::string& name) { return object(name)->activeInHierarchy(); }
  // The text as displayed, currency sign included: "12.5 €" in Spanish, "$ 12.5" in English, and
  // empty when nothing is typed.
  std::string answer() { return game->textAnswer->text(); }
  // A number-pad key by its label, pressed on the scene's button when there is one.
  void press(const std::string& label) {
    // Maps key labels to the names of scene objects. A label used in a test but not listed here
    // skips the scene.
    static const std::map<std::string, std::string> keys = {
        {"0", "Key0"}, {"1", "Key1"}, {"2", "Key2"}, {"3", "Key3"}, {"4", "Key4"},    {"5", "Key5"},
        {"6", "Key6"}, {"7", "Key7"}, {"8", "Key8"}, {"9", "Key9"}, {".", "KeyPoint"}};
    auto it = keys.find(label);
    // The "," of the hundredths table has no entry above, so it goes straight to the controller's
    // handler instead of through a click.
    if (it == keys.end()) {
      game->buttonClick(label);
      return;
    }
    // Receives the engine's reason when a click is refused, so the failure message can show it.
    std::string why;
    ASSERT_TRUE(world.engine->click(*object(it->second), &why)) << why;
  }
  void click(const std::string& name) {
    std::string why;
    ASSERT_TRUE(world.engine->click(*object(name), &why)) << name << ": " << why;
  }
  // Types the real price of the product on screen and submits it.
  void answerRight() {
    // The formatted price is typed one character at a time, its point included. Keys add to what
    // is already there, so the answer must be empty before this is called.
    for (char c : PriceRandom::formatF2(game->correctAnswer)) press(std::string(1, c));
    click("KeyValidate");
  }

  testing::TestWorld world;
  // Not owned: it points into the loaded scene, so it must not be used once another scene has
  // taken its place.
  CanvasGame* game = nullptr;
};

TEST_F(CanvasGameTest, StartShowsTheFirstProductOfTheStoredCategory) {
  // The points key ends in the language code, so this value belongs to Spanish. It must come back
  // as 120 both in the score text and in the class-wide score.
  world.prefs.setInt("POINTS_TEMA_GAME1es", 120);
  // The tables of prizes and right answers are class-wide and outlive a scene. Both are dirtied
  // here so that the checks further down prove that starting a game at question 1 clears them.
  CanvasGame::premis()[3] = "left over";
  CanvasGame::encerts()[3] = true;
  open("es");
  ASSERT_TRUE(game->item.has_value());
  EXPECT_EQ(game->category, 1);
  EXPECT_EQ(game->idioma, "es");
  // rfind with position 0 matches only at the start, so this tests the prefix "1_". Picture names
  // begin with the category number, as in "4_toy".
  EXPECT_EQ(game->item->imatge().rfind("1_", 0), 0u) << "category 1: " << game->item->imatge();
  EXPECT_EQ(game->correctAnswer, game->item->preu());
  ASSERT_NE(game->imageGame->sprite(), nullptr);
  EXPECT_EQ(game->imageGame->sprite()->name, "images/" + game->item->imatge());
  EXPECT_EQ(game->textDescription->text(), game->item->titol());
  EXPECT_EQ(game->textCategory->text(), Idioma::getText("ic_category1"));
  ASSERT_NE(game->imageCategory->sprite(), nullptr);
  EXPECT_EQ(game->imageCategory->sprite()->name, "ui/category1");
  EXPECT_EQ(game->textNivell->text(), "1/10");
  EXPECT_EQ(game->textScore->text(), "120");
  EXPECT_EQ(CanvasGame::score(), 120);
  EXPECT_EQ(CanvasGame::premis()[3], "");
  EXPECT_FALSE(CanvasGame::encerts()[3]);
  EXPECT_EQ(answer(), "");
  EXPECT_FALSE(game->isValidate);
  EXPECT_TRUE(world.screen.keepAwake());
  EXPECT_TRUE(active("canvasNumbers"));
  EXPECT_FALSE(active("canvasFinish"));
  EXPECT_FALSE(active("loading"));
  ASSERT_NE(game->timer, nullptr);
  EXPECT_EQ(game->timer, game->gameObject().getComponent<Timer>());
  EXPECT_FALSE(game->timer->isUPDateTExtOrImage);
  // 0.3 s goes past the 0.2 s for which the clock is held at the start.
  world.engine->advance(0.3);
  EXPECT_FALSE(game->timer->isPauseTime) << "the clock runs 0.2 s after the question is shown";

  // Switching off the controller's object must undo the keep-awake request that was checked above.
  game->gameObject().setActive(false);
  EXPECT_FALSE(world.screen.keepAwake()) << "leaving the game lets the display sleep";
}

// A list with nothing to draw (empty or missing) says so on screen, puts every answer
// control away (no live number pad, no paid hint) and leaves the way back.
TEST_F(CanvasGameTest, AListWithNothingToDrawSaysSoAndLeavesTheWayBack) {
  // Eight rounds: both kinds of unusable list in each of the four modes. A round ends in the
  // selection scene, and the next one loads the game scene again.
  for (bool missing : {false, true}) {
    for (int mode : {1, 2, 3, 4}) {
      SCOPED_TRACE(std::string(missing ? "missing" : "empty") + " list, mode " +
                   std::to_string(mode));
      world.resources.texts["LlistaES"] = "";
      // The resources check `missingTexts` before `texts`, so the name reads as absent although an
      // empty text is still stored for it.
      if (missing) world.resources.missingTexts.insert("LlistaES");
      // Drops the lists read in an earlier round, so that open() works from the texts set just
      // above.
      ReadFromResources::reset();
      // A known balance makes a hint that was charged by mistake show up as a changed number.
      world.prefs.setInt("game_coins", 500);
      open("es", mode);
      EXPECT_FALSE(game->item.has_value());
      EXPECT_FALSE(active("loading"));
      EXPECT_FALSE(active("canvasNumbers"));
      EXPECT_FALSE(active("canvas4Answers"));
      EXPECT_FALSE(active("canvasTrueFalse"));
      EXPECT_FALSE(game->buttonHelp50->gameObject().activeInHierarchy());
      const std::string message = Idioma::getText("no_products_to_play");
      // Guards the next check: if the lookup gave back its own key, the two texts could match
      // without any real message on screen.
      EXPECT_NE(message, "no_products_to_play");
      EXPECT_EQ(game->textDescription->text(), message);
      // With no product drawn, none of these keys may type an answer or spend coins.
      for (const char* key : {"5", "1", "F", "Return"}) world.engine->keyPressed({key});
      world.engine->frame(1.0 / 60.0);
      EXPECT_EQ(answer(), "");
      EXPECT_EQ(world.prefs.getInt("game_coins", -1), 500) << "no hint was paid";
      EXPECT_TRUE(active("ButtonBack"));
      click("ButtonBack");
      // The scene switch asked for by the click takes effect at the end of a frame, so one frame
      // must run before the name is checked.
      world.engine->frame(1.0 / 60.0);
      EXPECT_EQ(world.engine->sceneName(), "GameSceneSelect");
    }
  }
}

// Once the chosen category has run out, a product drawn from all categories shows its own
// category's name and picture.
TEST_F(CanvasGameTest, AFallbackProductShowsItsOwnCategory) {
  // Each row holds category, picture, title and price in hundredths, separated by tabs. With one
  // product per category, the second draw can only be the car.
  world.resources.texts["LlistaES"] = "4\ttoy\tJuguete\t1000\n5\tcar\tCoche\t2000\n";
  ReadFromResources::reset();
  // Category 4 holds the toy alone, so answering it uses the category up and forces the fallback.
  world.prefs.setInt("category", 4);
  open("es", 1);
  ASSERT_TRUE(game->item.has_value());
  EXPECT_EQ(game->item->imatge(), "4_toy");
  EXPECT_EQ(game->textCategory->text(), Idioma::getText("ic_category4"));
  answerRight();
  // Lets the reveal of the result run out before moving on.
  world.engine->advance(1.5);
  game->ButtonClickNext();
  ASSERT_TRUE(game->item.has_value());
  EXPECT_EQ(game->item->imatge(), "5_car");
  EXPECT_EQ(game->textCategory->text(), Idioma::getText("ic_category5"));
  ASSERT_NE(game->imageCategory->sprite(), nullptr);
  EXPECT_EQ(game->imageCategory->sprite()->name, "ui/category5");
}

TEST_F(CanvasGameTest, EnglishShowsTheEnglishPictureAndDollars) {
  open("en");
  ASSERT_TRUE(game->item.has_value());
  ASSERT_NE(game->imageGame->sprite(), nullptr);
  // The English picture has the extra folder "en" in its path; the Spanish one in the first test
  // sits directly under "images/".
  EXPECT_EQ(game->imageGame->sprite()->name, "images/en/" + game->item->imatge());
  press("4");
  EXPECT_EQ(answer(), "$ 4");
}

TEST_F(CanvasGameTest, EachModeShowsItsAnswerPanel) {
  struct Case {
    int mode;
    bool numbers, four, trueFalse;
  };
  // Modes 3 and 4 share one panel, so the panel flags alone cannot tell them apart; the arrow
  // pictures checked below do that for mode 4.
  for (const Case& c : {Case{1, true, false, false}, Case{2, false, true, false},
                        Case{3, false, false, true}, Case{4, false, false, true}}) {
    open("es", c.mode);
    EXPECT_EQ(active("canvasNumbers"), c.numbers) << "mode " << c.mode;
    EXPECT_EQ(active("canvas4Answers"), c.four) << "mode " << c.mode;
    EXPECT_EQ(active("canvasTrueFalse"), c.trueFalse) << "mode " << c.mode;
    EXPECT_FALSE(active("canvasFinish"));
    if (c.trueFalse) {
      EXPECT_TRUE(game->b1MoreLess->interactable());
      EXPECT_TRUE(game->b2MoreLess->interactable());
      // The two buttons must stand at the positions the controller keeps for them when a question
      // opens.
      EXPECT_EQ(game->b1MoreLess->gameObject().transform().localPosition, game->localPositionB1);
      EXPECT_EQ(game->b2MoreLess->gameObject().transform().localPosition, game->localPositionB2);
    }
    if (c.mode == 4) {
      EXPECT_EQ(game->image2Answers1->sprite(), game->spriteArrowDown);
      EXPECT_EQ(game->image2Answers2->sprite(), game->spriteArrowUp);
    }
  }
}

TEST_F(CanvasGameTest, KeysGiveTheAnswerTextAndItsHundredths) {
  struct Case {
    std::vector<std::string> keys;
    std::string es, en;
    // Compared exactly. That works in a float because the largest value here, 9999900, is a whole
    // number below 2^24 (16777216).
    float hundredths;
  };
  // The rows fix the typing rules. A leading point gains a zero, a second point is dropped
  // ("1.5.2" becomes 1.52), and a leading zero stays on screen ("05" counts as 500). Decimals
  // after the second are shown but cut, not rounded: 12.999 gives 1299, not 1300. With no keys
  // there is no currency sign either.
  const std::vector<Case> cases = {
      {{"1", "2", ".", "5"}, "12.5 €", "$ 12.5", 1250},
      {{"."}, "0. €", "$ 0.", 0},
      {{".", "."}, "0. €", "$ 0.", 0},
      {{".", "5"}, "0.5 €", "$ 0.5", 50},
      {{"0", "5"}, "05 €", "$ 05", 500},
      {{"1", "2", ".", "9", "9", "9"}, "12.999 €", "$ 12.999", 1299},
      {{"1", ".", "5", ".", "2"}, "1.52 €", "$ 1.52", 152},
      {{"1", "2", "."}, "12. €", "$ 12.", 1200},
      {{"1", "2", ","}, "12, €", "$ 12,", 1200},
      {{"7"}, "7 €", "$ 7", 700},
      {{"9", "9", "9", "9", "9"}, "99999 €", "$ 99999", 9999900},
      {{}, "", "", 0},
  };
  for (const char* lang : {"es", "en"}) {
    open(lang);
    for (const Case& c : cases) {
      // The scene is opened once per language, so the answer of the previous row has to be cleared
      // first.
      game->buttonClickDeleteAll();
      for (const std::string& k : c.keys) press(k);
      const std::string& text = std::string(lang) == "en" ? c.en : c.es;
      EXPECT_EQ(answer(), text) << lang;
      EXPECT_EQ(game->getNumberAnswerFinish(), c.hundredths) << lang << " " << text;
    }
  }
}

TEST_F(CanvasGameTest, DeleteKeysEmptyTheAnswer) {
  open("es");
  // Four characters are typed, so a key that removed just the last one would leave "12. €". Both
  // keys must clear the whole answer.
  for (const char* key : {"KeyDeleteOne", "KeyDeleteAll"}) {
    press("1");
    press("2");
    press(".");
    press("5");
    click(key);
    EXPECT_EQ(answer(), "") << key;
  }
}

TEST_F(CanvasGameTest, EmptyOrZeroAnswersAreNotSubmittedAndTheClockRuns) {
  open("es");
  // Goes past the 0.2 s hold at the start, so that an unpaused clock below means it kept running
  // through the refused submissions.
  world.engine->advance(0.5);
  // No keys at all, and three ways of typing zero; "0.00" shows that the value decides, not the
  // length of the text.
  for (const std::vector<std::string>& keys :
       std::vector<std::vector<std::string>>{{}, {"0"}, {"."}, {"0", ".", "0", "0"}}) {
    game->buttonClickDeleteAll();
    for (const std::string& k : keys) press(k);
    click("KeyValidate");
    EXPECT_FALSE(game->isValidate) << answer();
    EXPECT_FALSE(active("canvasFinish"));
    EXPECT_FALSE(game->timer->isPauseTime);
  }
  // The level still stands at the first question, so none of the four attempts was counted.
  EXPECT_EQ(GamePref::getNivell(), 1);
}

TEST_F(CanvasGameTest, AnUnreadableAnswerIsLoggedAndClearedAndTheQuestionStaysOpen) {
  open("en");
  // Written straight into the widget, because the keys cannot produce a text without the currency
  // sign and its blank.
  game->textAnswer->setText("12");  // no blank after the symbol
  click("KeyValidate");
  EXPECT_TRUE(world.logged("Es Controlat: "));
  EXPECT_EQ(answer(), "");
  EXPECT_FALSE(game->isValidate);
  // Typing must work again after the bad text was cleared, which shows that the question was not
  // closed.
  press("3");
  EXPECT_EQ(answer(), "$ 3");
}

TEST_F(CanvasGameTest, KeyboardTypesSubmitsAndMovesOn) {
  open("es");
  for (const char* k : {"1", "2", ".", "5"}) world.engine->keyPressed({k});
  EXPECT_EQ(answer(), "12.5 €");
  // Backspace empties the whole answer, just like the two delete keys on the pad.
  world.engine->keyPressed({"Backspace"});
  EXPECT_EQ(answer(), "");
  world.engine->keyPressed({"Return"});
  EXPECT_FALSE(game->isValidate) << "nothing typed";

  world.engine->keyPressed({"5"});
  world.engine->keyPressed({"Return"});
  EXPECT_TRUE(game->isValidate);
  EXPECT_TRUE(active("canvasFinish"));
  // The first Return already raised the level to 2. This second one comes during the reveal and
  // must neither submit again nor move on.
  world.engine->keyPressed({"Return"});
  EXPECT_EQ(GamePref::getNivell(), 2);
  EXPECT_TRUE(active("canvasFinish")) << "Return waits for the next button of the reveal";
  world.engine->keyPressed({"7"});
  EXPECT_EQ(answer(), "5 €") << "the pad is closed while the result shows";

  // Long enough for the reveal to bring up its next button, from which point Return means "next
  // question".
  world.engine->advance(1.1);
  ASSERT_TRUE(active("buttonNextFinish"));
  world.engine->keyPressed({"Return"});
  EXPECT_FALSE(active("canvasFinish"));
  EXPECT_EQ(game->textNivell->text(), "2/10");
  EXPECT_FALSE(game->isValidate);
  EXPECT_EQ(answer(), "");
}

TEST_F(CanvasGameTest, NextAfterQuestionNineShowsQuestionTenAndAfterTenOpensTheSummary) {
  // Starts from a stored level of 9, which saves playing eight questions first. Like the points
  // key, this one ends in the language code.
  world.prefs.setInt("NIVELL_GAMEes", 9);
  open("es");
  EXPECT_EQ(game->textNivell->text(), "9/10");
  const std::string ninth = game->item->imatge();

  answerRight();
  ASSERT_TRUE(game->isValidate);
  // The level rises when the answer is submitted, not when the next button is clicked.
  EXPECT_EQ(GamePref::getNivell(), 10);
  world.engine->advance(1.1);
  click("buttonNextFinish");
  EXPECT_EQ(game->textNivell->text(), "10/10");
  EXPECT_FALSE(active("canvasFinish"));
  EXPECT_NE(game->item->imatge(), ninth) << "an answered product does not come back";

  answerRight();
  // 11 is one past the last question; clicking next at this level leads to the summary instead of
  // a new product.
  EXPECT_EQ(GamePref::getNivell(), 11);
  world.engine->advance(1.1);
  // Submitting the tenth answer must not ask for the summary by itself; only the click below may
  // do so.
  EXPECT_FALSE(world.logged("FinishScene"));
  click("buttonNextFinish");
  world.engine->frame(1.0 / 60.0);  // the switch happens at the end of the frame
  // Two outcomes are accepted: the summary scene has opened, or its name appears in the log while
  // another scene stays loaded.
  const bool opened = world.engine->sceneName() == "FinishScene";
  EXPECT_TRUE(opened || world.logged("FinishScene")) << "the summary scene was asked for";
  if (!opened) {
    EXPECT_EQ(game->textNivell->text(), "10/10") << "no eleventh question";
  }
}

TEST_F(CanvasGameTest, WidgetsRemovedDuringAGameAreLeftOutAndTheGameGoesOn) {
  open();
  // A screen change or a stray script may take widgets away while the game holds them.
  for (const char* name : {"textPreuReal", "imageThumb", "textInfo", "imageInfo", "textPoints"})
    world.engine->destroy(*object(name));
  world.engine->frame(1.0 / 60.0);  // destruction happens at the end of the frame
  EXPECT_FALSE(game->textPreuReal) << "the field reads as gone";
  EXPECT_FALSE(game->imageThumb);

  answerRight();
  EXPECT_TRUE(game->isValidate);
  world.engine->advance(1.1);
  EXPECT_FALSE(game->isShowingPrices) << "the reveal ends without its widgets";
  // The right answer still counts and the score text, which was not removed, still follows the
  // score.
  EXPECT_EQ(GamePref::getEncerts(), 1);
  EXPECT_EQ(game->textScore->text(), std::to_string(CanvasGame::score()));
  click("buttonNextFinish");
  EXPECT_EQ(game->textNivell->text(), "2/10");
  EXPECT_FALSE(active("canvasFinish"));
}

}  // namespace
}  // namespace valomir
