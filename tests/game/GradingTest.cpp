// Grading of a submitted answer in the real game scene: closeness, verdict, phrase and
// points per case of each mode, the floor of the time points, the one-second reveal on the
// fixed steps, what the reveal records, the slide of the chosen button, and the phrase bank.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/GamePref.h"
#include "core/Idioma.h"
#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "game/CanvasGame.h"
#include "game/Frases.h"
#include "game/MoveEffect.h"
#include "game/PriceRandom.h"
#include "game/Timer.h"
#include "tests/game/CanvasGameTestWorld.h"

namespace valomir {
namespace {

// Answers questions in the loaded game scene and follows each answer through its two stages.
// Validation grades it at once, adds to the class-wide score and moves the question number on. The
// reveal then runs on fixed steps, and its end stores the points, counts the answer as right or
// wrong and shows the result. Tests open a scene, enter an answer, validate, and only then run the
// reveal, so they can check what each stage has and has not written. Score and results are static,
// so tables of cases reset them before each scene.
bool contains(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

class GradingTest : public ::testing::Test {
 protected:
  // Opens the game in `mode` and puts a product of `price` on screen whose clock has run
  // `secondsPlayed` whole seconds and is frozen there until the answer.
  void open(int mode, float price, int secondsPlayed = 1, const std::string& lang = "es") {
    // Language and mode are stored before the load, so the scene comes up with them.
    world.prefs.setString("IDIOMA", lang);
    world.prefs.setInt("game_mode", mode);
    ASSERT_TRUE(world.engine->loadSceneNow("GameSceneGame1"));
    world.engine->frame(1.0 / 60.0);
    // Looked up again on each open, because the pointer belongs to the scene just loaded and the
    // fixture does not own it.
    game = world.find<CanvasGame>();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->item.has_value());
    // Replaces just the price to grade against; the item drawn by the scene stays, and its picture
    // is compared later.
    game->correctAnswer = price;
    game->timer->pause();
    // The clock holds the seconds left, so one second played on a 200 s clock is 199, worth 1000 -
    // 5 = 995 points.
    game->timer->seconds = static_cast<float>(game->timer->timeSeconds - secondsPlayed);
  }
  void type(const std::string& keys) {
    // One call per character, the decimal point included, as with presses on the number pad.
    for (char c : keys) game->buttonClick(std::string(1, c));
  }
  // Runs fixed steps until the reveal ends (at most 2 s of them); returns their number.
  int reveal() {
    int steps = 0;
    // Steps the game object directly, so the engine's own time stands still meanwhile. The cap
    // ends the loop if the reveal never does; with no reveal running the result is 0.
    while (game->isShowingPrices && steps < 100) {
      game->fixedUpdate(0.02f);
      ++steps;
    }
    return steps;
  }
  template <class W>
  bool active(const W& c) {
    // Takes the parents into account: an object that is on itself but sits under a hidden canvas
    // counts as inactive.
    return c->gameObject().activeInHierarchy();
  }
  template <class W>
  std::string text(const W& t) {
    return t->text();
  }

  testing::TestWorld world;
  CanvasGame* game = nullptr;
};

// The share is answer / price, and the points are that share of 995, cut to a whole number: 17 /
// 20 = 0.85 gives 845.75, so 845. The phrase changes at 85, 70 and 50 percent, judged on the
// unrounded share: 9.99 shows as 50% but is wrong, and still earns 497. Anything above the price
// earns nothing.
TEST_F(GradingTest, TypedPriceCasesOnARealPriceOfTwenty) {
  struct Case {
    const char* keys;
    const char* percent;
    const std::vector<std::string>* phrases;
    // An exact answer draws from the same list as one of 85 percent; what sets it apart is the
    // "valomir" text added after the phrase.
    bool exact, right;
    int points;
  };
  // T = 995: the answer came in the first running second.
  const Case cases[] = {
      {"20", "100%", &Frases::fraseMuyBien(), true, true, 995},
      {"20.00", "100%", &Frases::fraseMuyBien(), true, true, 995},
      {"20.01", "", &Frases::frasePasado(), false, false, 0},
      {"17", "85%", &Frases::fraseMuyBien(), false, true, 845},
      {"16.99", "85%", &Frases::fraseBien(), false, true, 845},  // 84.95 % shows as 85
      {"14", "70%", &Frases::fraseBien(), false, true, 696},
      {"13.99", "70%", &Frases::fraseRegular(), false, true, 696},
      {"10", "50%", &Frases::fraseRegular(), false, true, 497},
      {"9.99", "50%", &Frases::frasePoco(), false, false, 497},
      {"9", "45%", &Frases::frasePoco(), false, false, 447},
      {"0.01", "0%", &Frases::frasePoco(), false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // The score would otherwise carry over from the case before, and the checks below expect this
    // case's points alone.
    testing::TestWorld::resetClassWide();
    // The world and its preferences are shared by all cases, so question number, counts and points
    // are put back by hand.
    world.prefs.setInt("NIVELL_GAMEes", 1);
    world.prefs.setInt("encerts", 0);
    world.prefs.setInt("errades", 0);
    world.prefs.setInt("POINTS_TEMA_GAME1es", 0);
    open(1, 20.0f);
    type(c.keys);
    game->buttonClickValidate();
    ASSERT_TRUE(game->isValidate);
    EXPECT_EQ(game->esCorrecte, c.right);
    EXPECT_EQ(text(game->textTantXcent), c.percent);
    const std::string info = text(game->textInfo);
    if (c.exact) {
      const std::string tail = " " + Idioma::getText("valomir");
      // Guards the unsigned subtraction below, which would wrap around on a text shorter than the
      // tail.
      ASSERT_GT(info.size(), tail.size());
      EXPECT_EQ(info.substr(info.size() - tail.size()), tail);
      EXPECT_TRUE(contains(*c.phrases, info.substr(0, info.size() - tail.size()))) << info;
    } else {
      EXPECT_TRUE(contains(*c.phrases, info)) << info;
    }
    EXPECT_EQ(CanvasGame::score(), c.points);
    EXPECT_EQ(text(game->textPoints), "+ " + std::to_string(c.points));
    EXPECT_EQ(game->textPoints->enabled(), c.points > 0) << "points of 0 are not drawn";
    // The question number moves on at the answer, while the points and the counts wait for the
    // reveal.
    EXPECT_EQ(GamePref::getNivell(), 2);
    EXPECT_EQ(world.prefs.getInt("POINTS_TEMA_GAME1es", -1), 0)
        << "stored at the end of the reveal";
    EXPECT_EQ(world.prefs.getInt("encerts", -1) + world.prefs.getInt("errades", -1), 0);

    // Earlier sounds are in the count too, so the difference across the reveal is what matters.
    const int plays = world.audio.playCount();
    reveal();
    EXPECT_EQ(world.audio.playCount() - plays, c.right ? 1 : 0) << "the cheer of a right answer";
    EXPECT_EQ(world.prefs.getInt("POINTS_TEMA_GAME1es", -1), c.points);
    EXPECT_EQ(text(game->textScore), std::to_string(c.points));
    EXPECT_EQ(world.prefs.getInt("encerts", -1), c.right ? 1 : 0);
    EXPECT_EQ(world.prefs.getInt("errades", -1), c.right ? 0 : 1);
    EXPECT_EQ(CanvasGame::encerts()[0], c.right) << "question 1 is written at index 0";
    // The picture is recorded for wrong answers as well, and the next slot stays empty.
    EXPECT_EQ(CanvasGame::premis()[0], game->item->imatge());
    EXPECT_EQ(CanvasGame::premis()[1], "");
    EXPECT_EQ(game->imageThumb->sprite(), c.right ? game->spriteThumbUp : game->spriteThumbDown);
    EXPECT_TRUE(active(game->textTantXcent));
    // The object is active even for 0 points; the text is then kept from drawing by its enabled
    // flag.
    EXPECT_TRUE(active(game->textPoints));
    EXPECT_TRUE(active(game->imageInfo));
    EXPECT_TRUE(active(game->buttonNextFinish));
  }
}

TEST_F(GradingTest, ALateAnswerEarnsTheFloorAndRunningTheClockCountsTime) {
  open(1, 20.0f);
  game->timer->startTime();
  // Well past the 200 s clock: the time points would be 0 but stop at the floor of 50, and an
  // exact price earns all of it.
  world.engine->advance(0.2 + 300);
  type("20");
  game->buttonClickValidate();
  EXPECT_EQ(CanvasGame::score(), 50);

  // An answer in the twelfth running second: 1000 - 12 x 5.
  reveal();
  // Next follows the reveal, which is what brings its button up.
  game->ButtonClickNext();
  world.engine->advance(0.2 + 11.5);
  // The new product has its own price, so it is typed with two decimals to match exactly.
  type(PriceRandom::formatF2(game->correctAnswer));
  game->buttonClickValidate();
  // The score adds up over the questions: 50 + 940 = 990.
  EXPECT_EQ(CanvasGame::score(), 50 + 940);
}

// A right answer earns 995 x shown / real: 30.00 on a real 10.00 gives 2985, and 5.00 gives 497.5,
// cut to 497. In mode 4 the true button is right when the real price is at least the shown one, so
// equal prices make both buttons right.
TEST_F(GradingTest, ChoiceModesGradeTheShownOrChosenPrice) {
  struct Case {
    int mode;
    const char* shown;
    float real;
    bool trueButton;
    bool right;
    int points;
  };
  const Case cases[] = {
      {2, "12.99 €", 12.99f, true, true, 995},  {2, "13.49 €", 12.99f, true, false, 0},
      {3, "30.00 €", 10.0f, false, true, 2985}, {3, "30.00 €", 10.0f, true, false, 0},
      {3, "10.00 €", 10.0f, true, true, 995},   {3, "10.00 €", 10.0f, false, false, 0},
      {4, "10.00 €", 10.0f, true, true, 995},   {4, "10.00 €", 10.0f, false, true, 995},
      {4, "5.00 €", 10.0f, true, true, 497},    {4, "5.00 €", 10.0f, false, false, 0},
      {4, "20.00 €", 10.0f, false, true, 1990},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + c.shown + (c.trueButton ? " true" : " false"));
    testing::TestWorld::resetClassWide();
    open(c.mode, c.real);
    // Sets the shown price and the chosen button directly instead of pressing. It has to follow
    // open, which loads a fresh scene with new objects.
    game->textAnswer->setText(c.shown);
    game->isTrueButton = c.trueButton;
    game->buttonClickValidate();
    ASSERT_TRUE(game->isValidate);
    EXPECT_EQ(game->esCorrecte, c.right);
    EXPECT_EQ(CanvasGame::score(), c.points);
    EXPECT_TRUE(contains(c.right ? Frases::fraseCorrecto() : Frases::fraseIncorrecto(),
                         text(game->textInfo)));
    // The closeness percentage belongs to typed prices; here it stays empty.
    EXPECT_EQ(text(game->textTantXcent), "");
    EXPECT_FALSE(game->b1MoreLess->interactable());
    EXPECT_FALSE(game->b2MoreLess->interactable());
    EXPECT_TRUE(game->canvasFinish->activeInHierarchy());
    // The checks below concern the sliding pair of buttons, tested for modes 3 and 4.
    if (c.mode == 2) continue;
    engine::Button* chosen = (c.trueButton ? game->b1MoreLess : game->b2MoreLess).get();
    engine::Button* other = (c.trueButton ? game->b2MoreLess : game->b1MoreLess).get();
    const engine::Vec3 desti = c.trueButton ? game->destiPositionB1 : game->destiPositionB2;
    // Validation puts this component on the chosen button, and it takes itself off once the button
    // has arrived.
    MoveEffect* slide = chosen->getComponent<MoveEffect>();
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->desti, desti);
    // The other button's own object is switched off, not merely a parent.
    EXPECT_FALSE(other->gameObject().activeSelf());
    EXPECT_EQ(game->imageInfo->gameObject().transform().localPosition,
              c.trueButton ? game->positionInfoDreta : game->positionInfoEsquerra);
    EXPECT_EQ(game->imageInfo->sprite(),
              c.trueButton ? game->spriteSpeechDret : game->spriteSpeechEsquerra);
    // The slide takes 100 / 500 = 0.2 s, so half a second leaves room, and the button must then
    // stand exactly on its target.
    world.engine->advance(0.5);  // 100 units at 500 per second
    EXPECT_EQ(chosen->gameObject().transform().localPosition, desti);
    EXPECT_EQ(chosen->getComponent<MoveEffect>(), nullptr) << "removed on arrival";
  }
}

TEST_F(GradingTest, TheRevealFlickersMadeUpPricesForOneSecondOfFixedSteps) {
  open(1, 20.0f);
  type("17");
  game->buttonClickValidate();
  ASSERT_TRUE(game->isShowingPrices);
  // While the prices flicker, the price and the thumb are visible, but whatever would give away
  // the verdict stays hidden.
  EXPECT_TRUE(active(game->textPreuReal));
  EXPECT_TRUE(active(game->imageThumb));
  EXPECT_FALSE(active(game->buttonNextFinish));
  EXPECT_FALSE(active(game->textInfo));
  EXPECT_FALSE(active(game->textPoints));
  EXPECT_FALSE(active(game->textTantXcent));
  EXPECT_FALSE(game->canvasNumbers->activeInHierarchy());

  const std::regex priceText(R"((\d+)\.(\d\d) €)");
  std::set<std::string> flickered;
  // 49 steps of 0.02 s stop just short of one second, so the reveal must still be running after
  // each of them.
  for (int step = 1; step <= 49; ++step) {  // 0.98 s
    game->fixedUpdate(0.02f);
    ASSERT_TRUE(game->isShowingPrices) << "step " << step;
    const std::string shown = text(game->textPreuReal);
    // A text that is still empty is passed over; any other must be a price with two decimals.
    if (!shown.empty()) {
      std::smatch m;
      ASSERT_TRUE(std::regex_match(shown, m, priceText)) << shown;
      const double value = std::stod(m[1].str() + "." + m[2].str());
      // For a real price of 20 the made-up ones run from about a third of it (20 / 3 = 6.67) to
      // about three times it.
      EXPECT_GE(value, 6.67);
      EXPECT_LE(value, 60.09);
      flickered.insert(shown);
    }
    EXPECT_NE(game->imageThumb->gameObject().transform().rotation, 0.0f);
    EXPECT_FALSE(active(game->buttonNextFinish));
  }
  // One second holds about five changes, but the set merges equal prices, so three different ones
  // are enough.
  EXPECT_GE(flickered.size(), 3u) << "a new price every 0.2 s";
  EXPECT_EQ(world.prefs.getInt("encerts", 0), 0) << "counted at the end of the reveal";

  game->fixedUpdate(0.02f);
  game->fixedUpdate(0.02f);  // 1.02 s: over whichever way the float sum rounds
  EXPECT_FALSE(game->isShowingPrices);
  EXPECT_EQ(text(game->textPreuReal), "20.00 €");
  EXPECT_EQ(game->imageThumb->gameObject().transform().rotation, 0.0f);
  EXPECT_EQ(game->imageThumb->sprite(), game->spriteThumbUp);
  EXPECT_EQ(world.prefs.getInt("encerts", 0), 1);
  EXPECT_TRUE(active(game->buttonNextFinish));
  EXPECT_EQ(game->animatorPreuReal->current(), CanvasGame::kPreuRealClip);
  const std::string after = text(game->textPreuReal);
  // Another 0.6 s, long enough for three more changes if the flicker had not stopped.
  for (int i = 0; i < 30; ++i) game->fixedUpdate(0.02f);
  EXPECT_EQ(text(game->textPreuReal), after) << "the real price stays";
  EXPECT_EQ(world.prefs.getInt("encerts", 0), 1) << "counted once";
}

// Typing, validating and finishing again must all do nothing, even with the reveal still running.
// Otherwise the score would grow twice, the question number would reach 3 and the answer would
// read "175 €".
TEST_F(GradingTest, APressAfterTheAnswerIsIgnored) {
  open(1, 20.0f);
  type("17");
  game->buttonClickValidate();
  const int score = CanvasGame::score();
  type("5");
  game->buttonClickValidate();
  game->finishGame();
  EXPECT_EQ(CanvasGame::score(), score);
  EXPECT_EQ(GamePref::getNivell(), 2);
  EXPECT_EQ(text(game->textAnswer), "17 €");
}

TEST_F(GradingTest, PhrasesFollowTheLanguage) {
  world.prefs.setString("IDIOMA", "es");
  // The draw is random, so either of the two phrases is accepted.
  const std::string es = Frases::getStringPoco();
  EXPECT_TRUE(es == Idioma::getText("poco1") || es == Idioma::getText("poco2")) << es;
  EXPECT_EQ(Frases::idiomaGuardat(), "es");
  EXPECT_EQ(Frases::fraseCorrecto().size(), 9u);
  // The list for right answers also takes in typed-price phrases: its seventh entry is the first
  // of fraseBien.
  EXPECT_EQ(Frases::fraseCorrecto()[6], Frases::fraseBien()[0]);

  Idioma::saveIdioma("en");
  // The first draw after the switch must already come from lists in the new language, and
  // idiomaGuardat then names it.
  const std::string en = Frases::getStringPoco();
  EXPECT_EQ(Frases::idiomaGuardat(), "en");
  EXPECT_TRUE(en == Idioma::getText("poco1") || en == Idioma::getText("poco2")) << en;
  EXPECT_FALSE(contains(Frases::frasePoco(), es)) << "no Spanish phrase left in English";

  // Every getter draws from its whole list.
  std::set<std::string> seen;
  // With 200 draws, missing a phrase of a short list is very unlikely. Comparing sets also shows
  // that nothing from outside the list is drawn.
  for (int i = 0; i < 200; ++i) seen.insert(Frases::getStringMuyBien());
  EXPECT_EQ(seen,
            std::set<std::string>(Frases::fraseMuyBien().begin(), Frases::fraseMuyBien().end()));
}

}  // namespace
}  // namespace valomir
