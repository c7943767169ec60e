// The choice modes and the hints in the real game scene: the four prices of mode 2 and their
// order, the shown price of modes 3 and 4, their buttons and keys with the verdicts they
// lead to, a second press, both hints with and without coins, and a product priced 0
// kept out of mode 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "catalogue/ReadFromResources.h"
#include "coins/CoinsHelper.h"
#include "core/GamePref.h"
#include "core/Idioma.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "game/CanvasGame.h"
#include "game/Frases.h"
#include "game/PriceRandom.h"
#include "game/StringUtil.h"
#include "game/Timer.h"
#include "shell/Util.h"
#include "tests/game/CanvasGameTestWorld.h"

namespace valomir {
namespace {

// Opens the one-product game scene in its four modes and checks labels, verdicts, points and coins
// after clicks, keys and direct calls of the handlers. open() writes language, mode and wallet to
// the preferences, loads the scene and keeps the game it finds for the helpers. setPrice() then
// swaps in a known price and draws the question again, and freezeClock() fixes the time left, so
// points can be compared exactly. Seeding the world's random source makes draws repeatable.
// PriceZeroTest reuses the fixture with its own short product list to see which products reach
// which mode.
bool contains(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// Where a made-up price for `price` may land: a third of it to three times it, give or
// take the half unit that the .99 ending can move it.
double lowest(double price) {
  // For 12.99 this is 4.33 - 0.51 = 3.82. For 0.01 the subtraction falls below zero and the floor
  // of one cent takes over.
  return std::max(0.01, price / 3 - 0.51);
}
double highest(double price) {
  // For 12.99 this is 38.97 + 0.5 = 39.47.
  return price * 3 + 0.5;
}

// Top objects tagged "Toast" under `object`.
int countToasts(const engine::GameObject& object) {
  // A tagged object counts as one and its children aren't visited, so tagged parts inside a toast
  // don't raise the count.
  if (object.tag() == "Toast") return 1;
  int n = 0;
  for (const auto& child : object.children()) n += countToasts(*child);
  return n;
}

// The number of a price text in either order ("$ 12.99", "12.99 €"); -1 when it is none.
double priceOf(const std::string& text) {
  // Exactly two decimals are required, so a typed answer such as "2 €" gives -1. The symbol is
  // optional on both sides. The pattern is static because building a regex for each label is slow.
  static const std::regex form(R"(^(?:\$ )?(\d+\.\d\d)(?: €)?$)");
  std::smatch m;
  return std::regex_match(text, m, form) ? std::stod(m[1].str()) : -1;
}

class CanvasGameModesTest : public ::testing::Test {
 protected:
  // StringUtil keeps its state outside any object, so it's reset at both ends to keep one test
  // from shaping the next.
  CanvasGameModesTest() { StringUtil::reset(); }
  ~CanvasGameModesTest() override { StringUtil::reset(); }

  // Opens the game scene in `mode` and `lang` with `coins` in the wallet.
  void open(int mode, const std::string& lang = "es", int coins = 0) {
    // The preferences are written before the load, so the scene starts with this language, mode
    // and wallet already in place.
    world.prefs.setString("IDIOMA", lang);
    world.prefs.setInt("game_mode", mode);
    world.prefs.setInt(CoinsHelper::gameCoins, coins);
    ASSERT_TRUE(world.engine->loadSceneNow("GameSceneGame1"));
    world.engine->frame(1.0 / 60.0);
    // Each load brings a new scene with its own game, so a pointer taken before open() must not be
    // used after it.
    game = world.find<CanvasGame>();
    ASSERT_NE(game, nullptr);
    // setPrice() and several tests read the item without checking it. A test that expects no
    // product therefore can't use open() and loads the scene itself.
    ASSERT_TRUE(game->item.has_value());
  }
  // Puts a product of `price` on screen and sets its question up again.
  void setPrice(float price) {
    // A reference into the item that is about to be replaced. The new Item is built completely
    // from it before the assignment, so nothing is read from i after the old value has gone.
    const Item& i = *game->item;
    game->item = Item(i.asin(), i.titol(), i.category(), i.category_int(), i.url(), i.imatge(),
                      price, i.moneda());
    // Set before the two calls below, which build the question, so that labels, shown price and
    // verdict all belong to the new price.
    game->correctAnswer = price;
    game->getNewPregunta();
    game->prepareAnswer();
  }
  // Freezes the clock after `secondsPlayed` whole running seconds (995 points at 1).
  void freezeClock(int secondsPlayed = 1) {
    // Paused first, so that later frames don't move the value set next. seconds counts down, so
    // the time played is subtracted from the full time.
    game->timer->pause();
    game->timer->seconds = static_cast<float>(game->timer->timeSeconds - secondsPlayed);
  }
  engine::GameObject* object(const std::string& name) {
    engine::GameObject* o = world.engine->scene()->findByName(name);
    EXPECT_NE(o, nullptr) << name;
    return o;
  }
  // The name must exist in the loaded scene: object() reports a missing one but still returns
  // null, which is dereferenced here. False means that the button took no click.
  bool click(const std::string& name) { return world.engine->click(*object(name)); }
  // Reads the text of a hidden button too, which lets the tests see which price a hint took away.
  std::string label(int num) {
    return game->getButton(num)->gameObject().getComponentInChildren<engine::Text>()->text();
  }
  std::vector<std::string> labels() { return {label(1), label(2), label(3), label(4)}; }
  std::string realText() const {
    return game->getPriceWithMoneda(PriceRandom::formatF2(game->correctAnswer));
  }
  bool shownButton(int num) { return game->getButton(num)->gameObject().activeInHierarchy(); }
  int coins() { return CoinsHelper::getCoins(); }
  std::string answer() { return game->textAnswer->text(); }
  // The text of the toast on screen, empty without one.
  std::string toastText() {
    if (!Util::isToastShown()) return "";
    engine::GameObject* t = world.engine->scene()->findByName("TextToast");
    auto* text = t ? t->getComponent<engine::Text>() : nullptr;
    return text ? text->text() : "";
  }
  // Runs the reveal and opens the next question.
  void next() {
    // The reveal has to run before the next button can be clicked; 1.1 s covers it.
    world.engine->advance(1.1);
    ASSERT_TRUE(click("buttonNextFinish"));
  }

  testing::TestWorld world;
  CanvasGame* game = nullptr;
};

// ---------------------------------------------------------------------------------------
// Mode 2: four prices

TEST_F(CanvasGameModesTest, FourPriceLabelsAreFourDifferentTextsOneOfThemTheRealPrice) {
  open(2);
  // The lowest prices are the tight case: for 0.01 the made-up ones must fit between 0.01 and 0.53
  // and still give four different texts.
  for (float price : {0.01f, 0.02f, 0.1f, 1.0f, 4.99f, 12.99f, 1999.0f}) {
    std::set<int> realAt;
    for (std::uint64_t seed = 1; seed <= 150; ++seed) {
      SCOPED_TRACE("price " + PriceRandom::formatF2(price) + " seed " + std::to_string(seed));
      // The seed and the reset both come before setPrice(), since that call draws the prices and
      // their order.
      world.random.seed(seed);
      StringUtil::reset();
      setPrice(price);
      const std::vector<std::string> shown = labels();
      ASSERT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), 4u) << shown[0];
      const auto at = std::find(shown.begin(), shown.end(), realText());
      ASSERT_NE(at, shown.end()) << "the real price is among them";
      // Collects positions 0 to 3 over the 150 seeds of one price; all four must turn up, or the
      // real price could be guessed from its place.
      realAt.insert(static_cast<int>(at - shown.begin()));
      for (int num = 1; num <= 4; ++num) {
        const double value = priceOf(label(num));
        // priceOf() gives -1 for a text that isn't a price, so this stops on a malformed label
        // before the range is checked.
        ASSERT_GE(value, 0.0) << label(num);
        EXPECT_GE(value, lowest(price) - 1e-9) << label(num);
        EXPECT_LE(value, highest(price)) << label(num);
        EXPECT_TRUE(shownButton(num));
        EXPECT_TRUE(game->getButton(num)->interactable());
      }
      EXPECT_EQ(answer(), "") << "nothing is chosen yet";
    }
    EXPECT_EQ(realAt.size(), 4u) << "the real price lands on every button";
  }
}

TEST_F(CanvasGameModesTest, PriceLabelsPutTheSymbolInTheOrderOfTheLanguage) {
  struct Case {
    const char* lang;
    const char* form;
    const char* real;
  };
  for (const Case& c :
       {Case{"en", R"(^\$ \d+\.\d\d$)", "$ 12.99"}, Case{"es", R"(^\d+\.\d\d €$)", "12.99 €"},
        Case{"ru", R"(^\d+\.\d\d €$)", "12.99 €"}}) {
    SCOPED_TRACE(c.lang);
    // The scene is loaded again for each language, because the preference is set before the load
    // and the labels are made afterwards.
    open(2, c.lang);
    setPrice(12.99f);
    const std::vector<std::string> shown = labels();
    EXPECT_TRUE(contains(shown, c.real)) << shown[0] << " " << shown[1];
    for (const std::string& text : shown)
      EXPECT_TRUE(std::regex_match(text, std::regex(c.form))) << text;
  }
}

TEST_F(CanvasGameModesTest, TheButtonOrderFollowsTheSeed) {
  // Seeding alone isn't the whole starting state: StringUtil is reset too, so that equal seeds
  // start from equal conditions.
  auto orderFor = [&](std::uint64_t seed) {
    world.random.seed(seed);
    StringUtil::reset();
    setPrice(12.99f);
    return labels();
  };
  open(2);
  const std::vector<std::string> first = orderFor(42);
  EXPECT_EQ(orderFor(42), first) << "the same seed gives the same buttons";
  std::set<std::vector<std::string>> others;
  for (std::uint64_t seed = 1; seed <= 10; ++seed) others.insert(orderFor(seed));
  // The sets hold whole label lists, so different made-up prices count as well as a different
  // order. More than five out of ten leaves room for chance repeats.
  EXPECT_GT(others.size(), 5u);
}

TEST_F(CanvasGameModesTest, APriceOfZeroThatSlipsThroughStillEnds) {
  open(2);
  setPrice(0.0f);  // only 0.00, 0.05 and 0.09 can be made
  const std::vector<std::string> shown = labels();
  std::set<std::string> different;
  int visible = 0;
  for (int num = 1; num <= 4; ++num) {
    // With three possible texts for four buttons, the one left without a price of its own is
    // hidden rather than given a duplicate.
    if (!shownButton(num)) continue;
    ++visible;
    different.insert(label(num));
  }
  EXPECT_EQ(visible, 3);
  EXPECT_EQ(different, (std::set<std::string>{"0.00 €", "0.05 €", "0.09 €"}));
  EXPECT_TRUE(world.logged("different prices"));
}

TEST_F(CanvasGameModesTest, PressingAPriceButtonGradesItsPriceAndASecondPressIsIgnored) {
  struct Case {
    bool firstRight;
  };
  for (const Case& c : {Case{true}, Case{false}}) {
    SCOPED_TRACE(c.firstRight ? "right first" : "wrong first");
    // The score and other class-wide values outlive a scene, so without this the second round
    // would start from the results of the first.
    testing::TestWorld::resetClassWide();
    world.prefs.setInt("NIVELL_GAMEes", 1);
    open(2);
    freezeClock();
    const std::vector<std::string> shown = labels();
    // The place of the real price in the list, from 0, plus 1 gives the button number, as labels()
    // starts with button 1.
    const int right =
        static_cast<int>(std::find(shown.begin(), shown.end(), realText()) - shown.begin()) + 1;
    // The next button, wrapping round at the end: 2 gives 3, and 4 gives 4 % 4 + 1 = 1. All labels
    // differ, so it's wrong whichever button is right.
    const int wrong = right % 4 + 1;
    const int first = c.firstRight ? right : wrong;
    const int second = c.firstRight ? wrong : right;

    ASSERT_TRUE(click("b" + std::to_string(first)));
    EXPECT_TRUE(game->isValidate);
    EXPECT_EQ(answer(), label(first));
    EXPECT_EQ(game->esCorrecte, c.firstRight);
    EXPECT_EQ(CanvasGame::score(), c.firstRight ? 995 : 0);
    EXPECT_TRUE(contains(c.firstRight ? Frases::fraseCorrecto() : Frases::fraseIncorrecto(),
                         game->textInfo->text()));
    EXPECT_FALSE(game->canvas4Answers->activeInHierarchy()) << "the buttons close";
    EXPECT_FALSE(click("b" + std::to_string(second)));

    // Called directly because the closed buttons no longer pass a click on. The handler itself
    // must refuse a second answer, or the score and the level would move twice.
    game->buttonClickValidate(second);
    game->buttonClickValidate(first);
    EXPECT_EQ(answer(), label(first));
    EXPECT_EQ(game->esCorrecte, c.firstRight);
    EXPECT_EQ(CanvasGame::score(), c.firstRight ? 995 : 0);
    EXPECT_EQ(GamePref::getNivell(), 2) << "graded once";
  }
}

// ---------------------------------------------------------------------------------------
// Modes 3 and 4: the shown price and the two buttons

TEST_F(CanvasGameModesTest, ModeThreeShowsTheRealPriceAboutHalfTheTime) {
  open(3);
  setPrice(23.9f);
  int real = 0;
  const int draws = 2000;
  for (int i = 0; i < draws; ++i) {
    game->getNewPregunta();
    game->prepareAnswer();
    const double value = priceOf(answer());
    ASSERT_GE(value, lowest(23.9)) << answer();
    ASSERT_LE(value, highest(23.9)) << answer();
    // Compared as text, so a made-up price that came out equal to the real one to the cent would
    // count as real here.
    if (answer() == realText()) ++real;
  }
  // One half, give or take four and a half standard deviations (22 each).
  EXPECT_GT(real, 900);
  EXPECT_LT(real, 1100);
}

TEST_F(CanvasGameModesTest, ModeFourShowsAMadeUpPriceAndAsksHigherOrLower) {
  open(4, "en");
  setPrice(23.9f);
  std::set<std::string> shown;
  for (int i = 0; i < 200; ++i) {
    game->getNewPregunta();
    game->prepareAnswer();
    const double value = priceOf(answer());
    ASSERT_GE(value, lowest(23.9)) << answer();
    ASSERT_LE(value, highest(23.9)) << answer();
    // Searching backwards from position 0 can match at the start and nowhere else, so this says
    // that the text begins with the symbol.
    ASSERT_EQ(answer().rfind("$ ", 0), 0u) << answer();
    shown.insert(answer());
  }
  EXPECT_GT(shown.size(), 100u) << "a fresh made-up price each time";

  // "Higher" is the true button and carries the up arrow; "lower" the down arrow.
  auto labelOf = [](engine::Button* b) {
    return b->gameObject().getComponentInChildren<engine::Text>()->text();
  };
  EXPECT_EQ(labelOf(game->b1MoreLess.get()), Idioma::getText("more"));
  EXPECT_EQ(labelOf(game->b2MoreLess.get()), Idioma::getText("less"));
  // A button's own background is an image as well. Skipping the target graphic leaves the arrow,
  // and an empty pointer comes back when there is none.
  auto arrowOf = [](engine::Button* b) {
    for (auto* image : b->gameObject().getComponentsInChildren<engine::Image>())
      if (image != b->targetGraphic()) return image->sprite();
    return engine::SpritePtr();
  };
  EXPECT_EQ(arrowOf(game->b1MoreLess.get()), game->spriteArrowUp);
  EXPECT_EQ(arrowOf(game->b2MoreLess.get()), game->spriteArrowDown);
}

TEST_F(CanvasGameModesTest, ModeThreeButtonsReadTrueAndFalse) {
  open(3);
  auto labelOf = [](engine::Button* b) {
    return b->gameObject().getComponentInChildren<engine::Text>()->text();
  };
  // Modes 3 and 4 share this pair of buttons, and the mode decides the words on them.
  EXPECT_EQ(labelOf(game->b1MoreLess.get()), Idioma::getText("true"));
  EXPECT_EQ(labelOf(game->b2MoreLess.get()), Idioma::getText("false"));
}

TEST_F(CanvasGameModesTest, TheTwoButtonsGradeTheShownPrice) {
  // In mode 3 the first button says that the shown price is real; in mode 4 it says that the real
  // price is higher. With 5.00 shown for 10.00, "higher" is right and earns 0.5 x 995 = 497.5, cut
  // to 497, while 30.00 shown earns 3 x 995 = 2985 for "false". Equal prices in mode 4 make both
  // buttons right.
  struct Case {
    int mode;
    const char* shown;
    float real;
    const char* button;
    bool right;
    int points;
  };
  // T = 995; a right answer earns shown / real x T.
  const Case cases[] = {
      {3, "10.00 €", 10.0f, "b1MoreLess", true, 995},
      {3, "10.00 €", 10.0f, "b2MoreLess", false, 0},
      {3, "30.00 €", 10.0f, "b2MoreLess", true, 2985},
      {3, "30.00 €", 10.0f, "b1MoreLess", false, 0},
      {3, "5.00 €", 10.0f, "b2MoreLess", true, 497},
      {4, "5.00 €", 10.0f, "b1MoreLess", true, 497},
      {4, "5.00 €", 10.0f, "b2MoreLess", false, 0},
      {4, "20.00 €", 10.0f, "b2MoreLess", true, 1990},
      {4, "20.00 €", 10.0f, "b1MoreLess", false, 0},
      {4, "10.00 €", 10.0f, "b1MoreLess", true, 995},
      {4, "10.00 €", 10.0f, "b2MoreLess", true, 995},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + c.shown + " " + c.button);
    testing::TestWorld::resetClassWide();
    world.prefs.setInt("NIVELL_GAMEes", 1);
    open(c.mode);
    setPrice(c.real);
    // Written after setPrice(), which draws a shown price of its own and would overwrite this one.
    // The verdict is worked out from this text.
    game->textAnswer->setText(c.shown);
    freezeClock();
    ASSERT_TRUE(click(c.button));
    EXPECT_EQ(game->isTrueButton, std::string(c.button) == "b1MoreLess");
    EXPECT_TRUE(game->isValidate);
    EXPECT_EQ(game->esCorrecte, c.right);
    EXPECT_EQ(CanvasGame::score(), c.points);
    EXPECT_EQ(answer(), c.shown) << "the shown price is the answer";
    // Both branches give back the button just pressed, so this is a second click on the same one;
    // the opposite answer is tried next, straight through the handler.
    EXPECT_FALSE(click(std::string(c.button) == "b1MoreLess" ? "b1MoreLess" : "b2MoreLess"))
        << "the chosen button no longer takes presses";
    game->buttonConfirmTrueFalse(!game->isTrueButton);
    EXPECT_EQ(CanvasGame::score(), c.points) << "a second answer is ignored";
    EXPECT_EQ(GamePref::getNivell(), 2);
  }
}

TEST_F(CanvasGameModesTest, KeysPressTheButtonsOfTheMode) {
  open(2);
  world.engine->keyPressed({"7"});
  EXPECT_FALSE(game->isValidate) << "only 1 to 4 choose a price";
  EXPECT_EQ(answer(), "");
  // Kept before the key press, so the answer is compared with what the button read while the
  // question was open.
  const std::string third = label(3);
  world.engine->keyPressed({"3"});
  EXPECT_TRUE(game->isValidate);
  EXPECT_EQ(answer(), third);

  for (const char* key : {"Left", "Right"}) {
    SCOPED_TRACE(key);
    testing::TestWorld::resetClassWide();
    open(4);
    const std::string shown = answer();
    world.engine->keyPressed({"5"});
    EXPECT_EQ(answer(), shown) << "digits do not touch the shown price";
    world.engine->keyPressed({key});
    EXPECT_TRUE(game->isValidate);
    EXPECT_EQ(game->isTrueButton, std::string(key) == "Left");
    // The opposite arrow comes after the question has been graded and must not turn the stored
    // answer round.
    world.engine->keyPressed({std::string(key) == "Left" ? "Right" : "Left"});
    EXPECT_EQ(game->isTrueButton, std::string(key) == "Left") << "the answer stands";
  }

  open(1, "es", 20);
  world.engine->keyPressed({"2"});
  EXPECT_EQ(answer(), "2 €") << "mode 1 digits still type";
  world.engine->keyPressed({"H"});
  EXPECT_EQ(answer(), "");
  EXPECT_EQ(coins(), 0) << "H is the paid reset that clears the typed answer";
}

TEST_F(CanvasGameModesTest, FIsTheFiftyFiftyInEveryMode) {
  for (int mode = 1; mode <= 4; ++mode) {
    SCOPED_TRACE(mode);
    // 45 coins pay for two hints. After the first, 25 are left, so a second press that costs
    // nothing shows the once-a-question rule and not an empty wallet.
    open(mode, "es", 45);
    world.engine->keyPressed({"F"});
    EXPECT_EQ(coins(), 25);
    if (mode == 2) {
      int visible = 0;
      for (int num = 1; num <= 4; ++num) visible += shownButton(num) ? 1 : 0;
      EXPECT_EQ(visible, 2) << "two wrong prices went";
    } else {
      EXPECT_TRUE(game->panelAjuda->activeSelf()) << "the price range shows";
    }
    world.engine->keyPressed({"F"});
    EXPECT_EQ(coins(), 25) << "once a question";
  }
}

// ---------------------------------------------------------------------------------------
// Hints

TEST_F(CanvasGameModesTest, WithoutEnoughCoinsBothHintsOnlyShowTheToast) {
  for (int mode = 1; mode <= 4; ++mode) {
    // The paid reset is offered in mode 1 only.
    const std::vector<std::string> hints =
        mode == 1 ? std::vector<std::string>{"ButtonHelp50", "ButtonNewPregunta"}
                  : std::vector<std::string>{"ButtonHelp50"};
    for (const std::string& hint : hints) {
      SCOPED_TRACE(std::to_string(mode) + " " + hint);
      // 19 is one coin short of the price of a hint, the closest balance that must still be
      // refused.
      open(mode, "es", 19);
      // Something typed gives the paid reset an answer to clear, so a reset that ran without
      // payment would show.
      if (mode == 1) game->buttonClick("7");
      const std::string before = answer();
      const std::vector<std::string> buttons = labels();
      ASSERT_TRUE(click(hint));
      EXPECT_EQ(toastText(), Idioma::getText("no_coins"));
      EXPECT_NE(toastText(), "no_coins") << "the translation, not the tag";
      EXPECT_EQ(coins(), 19);
      EXPECT_EQ(answer(), before);
      EXPECT_FALSE(game->panelAjuda->activeSelf());
      // The mode is part of the loop condition, so the body runs in mode 2 alone, where these
      // buttons are on screen.
      for (int num = 1; num <= 4 && mode == 2; ++num) EXPECT_TRUE(shownButton(num));
      EXPECT_EQ(labels(), buttons);

      // Asks for a second toast while the first is up: in mode 1 through the other hint, in the
      // other modes through the same one.
      ASSERT_TRUE(click(hints.size() == 1 || hint == "ButtonNewPregunta" ? "ButtonHelp50"
                                                                         : "ButtonNewPregunta"));
      world.engine->frame(1.0 / 60.0);
      EXPECT_EQ(countToasts(world.engine->scene()->root()), 1) << "one toast at a time";
      // Measured from the second click: after 1.3 s the toast is still there, and with the 0.4 s
      // below about 1.7 s have passed.
      world.engine->advance(1.3);
      EXPECT_TRUE(Util::isToastShown()) << "shown for 1.5 s";
      world.engine->advance(0.4);
      EXPECT_FALSE(Util::isToastShown()) << "gone after 1.5 s";
      EXPECT_EQ(coins(), 19);
    }
  }
}

TEST_F(CanvasGameModesTest, NewQuestionTakesTwentyCoinsAndClearsTheAnswer) {
  world.prefs.setInt("NIVELL_GAMEes", 3);
  open(1, "es", 20);
  const std::string product = game->item->imatge();
  // Two seconds take the clock away from its starting value, so a reset that restarted it would be
  // noticed below.
  world.engine->advance(2.0);
  const float clock = game->timer->seconds;
  game->buttonClick("1");
  game->buttonClick("2");
  // Blanked by hand, so that reading "3/10" afterwards proves that the reset wrote the level again
  // and that it wasn't merely left alone.
  game->textNivell->setText("");
  ASSERT_TRUE(click("ButtonNewPregunta"));
  EXPECT_EQ(coins(), 0);
  EXPECT_EQ(answer(), "");
  EXPECT_EQ(game->textNivell->text(), "3/10");
  EXPECT_FALSE(game->isValidate);
  EXPECT_EQ(game->item->imatge(), product) << "the product stays";
  EXPECT_FALSE(Util::isToastShown()) << "no toast when the coins are there";
  EXPECT_NEAR(game->timer->seconds, clock, 1e-4) << "the clock runs on";
  game->buttonClick("3");
  EXPECT_EQ(answer(), "3 €") << "the question is open";

  ASSERT_TRUE(click("ButtonNewPregunta"));
  EXPECT_EQ(toastText(), Idioma::getText("no_coins")) << "now the coins are gone";
  EXPECT_EQ(answer(), "3 €");
}

TEST_F(CanvasGameModesTest, TheResetIsNotOfferedWhereThereIsNothingToClear) {
  open(1, "es", 45);
  EXPECT_TRUE(object("ButtonNewPregunta")->activeInHierarchy()) << "mode 1 offers it";
  for (int mode : {2, 3, 4}) {
    SCOPED_TRACE(mode);
    open(mode, "es", 45);
    const std::string shown = answer();
    const std::vector<std::string> buttons = labels();
    EXPECT_FALSE(object("ButtonNewPregunta")->activeInHierarchy());
    EXPECT_FALSE(click("ButtonNewPregunta"));
    // The key is a second way to the same reset, and it must be as dead as the hidden button in
    // these modes.
    world.engine->keyPressed({"H"});
    // Even wired to something else, the handler takes no coins for nothing.
    game->buttonClickNewPregunta();
    EXPECT_EQ(coins(), 45);
    EXPECT_FALSE(Util::isToastShown());
    EXPECT_EQ(answer(), shown);
    EXPECT_EQ(labels(), buttons);
    ASSERT_TRUE(click(mode == 2 ? "b1" : "b1MoreLess"));
    EXPECT_TRUE(game->isValidate) << "the question is answered as before";
  }
}

TEST_F(CanvasGameModesTest, FiftyFiftyTakesTwoWrongPricesAwayForTwentyCoinsOnce) {
  open(2, "es", 45);
  // The buttons on which the remaining wrong price was found over all questions; more than one
  // shows that the choice isn't tied to a place.
  std::set<std::string> kept;
  // Eight questions stay within the ten of a game, so next() leads to another question each time.
  for (int question = 1; question <= 8; ++question) {
    SCOPED_TRACE(question);
    const int before = coins();
    const std::string real = realText();
    ASSERT_TRUE(click("ButtonHelp50"));
    EXPECT_EQ(coins(), before - 20);
    int visible = 0, wrongVisible = 0;
    for (int num = 1; num <= 4; ++num) {
      if (!shownButton(num)) {
        EXPECT_NE(label(num), real) << "the real price stays";
        EXPECT_FALSE(click("b" + std::to_string(num)));
        // Goes past the hidden button to the handler, which has to refuse a removed price on its
        // own.
        game->buttonClickValidate(num);
        EXPECT_FALSE(game->isValidate) << "a removed price cannot be chosen";
        continue;
      }
      ++visible;
      if (label(num) != real) {
        ++wrongVisible;
        kept.insert("b" + std::to_string(num));
      }
    }
    EXPECT_EQ(visible, 2);
    EXPECT_EQ(wrongVisible, 1);

    // 25 coins are still in the wallet here, enough for another hint, so it's the used hint that
    // stops a second charge.
    ASSERT_TRUE(click("ButtonHelp50"));
    EXPECT_EQ(coins(), before - 20) << "a second press costs nothing";
    int stillVisible = 0;
    for (int num = 1; num <= 4; ++num) stillVisible += shownButton(num) ? 1 : 0;
    EXPECT_EQ(stillVisible, 2) << "and removes nothing more";

    // Answer with the real price, then the next question brings all four back.
    for (int num = 1; num <= 4; ++num) {
      // Once the real price is pressed the buttons close, so shownButton() is false for the rest
      // and the loop clicks no other.
      if (shownButton(num) && label(num) == real) {
        ASSERT_TRUE(click("b" + std::to_string(num)));
      }
    }
    EXPECT_TRUE(game->esCorrecte);
    next();
    for (int num = 1; num <= 4; ++num) EXPECT_TRUE(shownButton(num));
    // Filled up again, because each question spends 20 coins and 45 would run short at the third.
    world.prefs.setInt(CoinsHelper::gameCoins, 45);
  }
  EXPECT_GT(kept.size(), 1u) << "which wrong price stays is drawn";
}

TEST_F(CanvasGameModesTest, FiftyFiftyShowsANarrowRangeThatHoldsThePriceInModeOne) {
  const std::regex range(R"(^(\d+\.\d\d) € – (\d+\.\d\d) €$)");
  for (int mode : {1}) {
    // The prices cover the three rounding steps allowed for below: a cent under 1, a tenth from 1,
    // and a whole unit from 10.
    for (float price : {0.37f, 4.5f, 23.9f, 450.0f}) {
      SCOPED_TRACE(std::to_string(mode) + " " + PriceRandom::formatF2(price));
      open(mode, "es", 40);
      setPrice(price);
      EXPECT_FALSE(game->panelAjuda->activeSelf());
      std::set<std::string> middles;
      for (int i = 0; i < 20; ++i) {
        world.prefs.setInt(CoinsHelper::gameCoins, 40);
        // Preparing the answer again makes the hint available once more for the same product, so
        // twenty windows can be compared for one price.
        game->prepareAnswer();
        ASSERT_TRUE(click("ButtonHelp50"));
        EXPECT_EQ(coins(), 20);
        ASSERT_TRUE(click("ButtonHelp50"));
        EXPECT_EQ(coins(), 20) << "once per question";
        ASSERT_TRUE(game->panelAjuda->activeInHierarchy());
        std::smatch m;
        const std::string text = game->textAjuda->text();
        ASSERT_TRUE(std::regex_match(text, m, range)) << text;
        const double low = std::stod(m[1].str()), high = std::stod(m[2].str());
        EXPECT_LT(low, price) << text;
        EXPECT_GT(high, price) << text;
        // Half the price plus one rounding step for each end: 23.9 allows 11.95 + 2 = 13.95, and
        // 0.37 allows 0.185 + 0.02 = 0.205.
        EXPECT_LE(high - low, price * 0.5 +
                                  2 * (price >= 10  ? 1
                                       : price >= 1 ? 0.1
                                                    : 0.01) +
                                  1e-6)
            << text;
        // Kept as text with two decimals, so tiny differences in the arithmetic don't pass for
        // different windows.
        middles.insert(PriceRandom::formatF2(static_cast<float>((low + high) / 2)));
      }
      EXPECT_GT(middles.size(), 1u) << "the window is not always centred on the price";
      game->getNewPregunta();
      game->prepareAnswer();
      EXPECT_FALSE(game->panelAjuda->activeSelf()) << "a new question hides it";
    }
  }
}

// Modes 3 and 4 show a price to judge: a range that left it out would settle the answer
// (outside it the shown price cannot be the real one, and the real one lies on the range's
// side). Over many seeded questions the range holds both prices, its middle (in
// proportion) is the shown price, and its width alone never tells a real shown price from
// a made-up one.
TEST_F(CanvasGameModesTest,
       FiftyFiftyRangeHoldsTheShownPriceAsWellAsTheRealOneInModesThreeAndFour) {
  const std::regex range(R"(^(\d+\.\d\d) € – (\d+\.\d\d) €$)");
  for (int mode : {3, 4}) {
    SCOPED_TRACE(mode);
    open(mode, "es", 0);
    int questions = 0, outside = 0, madeUpShown = 0;
    // Starting values that the first measured width of each kind replaces: 0 for a maximum, a huge
    // number for a minimum.
    double widestWhenReal = 0, narrowestWhenMadeUp = 1e9;
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
      world.random.seed(seed);
      for (float price : {0.01f, 0.37f, 1.0f, 4.5f, 9.99f, 23.9f, 99.5f, 450.0f, 1299.0f}) {
        for (int i = 0; i < 12; ++i) {
          // Exactly the price of one hint, so the balance of 0 checked below shows that each range
          // was paid for once.
          world.prefs.setInt(CoinsHelper::gameCoins, 20);
          setPrice(price);  // draws the shown price again
          const double shown = priceOf(answer());
          ASSERT_GT(shown, 0) << answer();
          ASSERT_TRUE(click("ButtonHelp50"));
          ASSERT_EQ(coins(), 0);
          std::smatch m;
          const std::string text = game->textAjuda->text();
          ASSERT_TRUE(std::regex_match(text, m, range)) << text;
          const double low = std::stod(m[1].str()), high = std::stod(m[2].str());
          // Rounded the way the game prints it, since the ends of the range are read back from
          // text with two decimals.
          const double real = std::stod(PriceRandom::formatF2(price));
          ++questions;
          if (!(low < std::min(real, shown) && high > std::max(real, shown))) ++outside;
          EXPECT_LT(low, std::min(real, shown)) << text << " shown " << answer();
          EXPECT_GT(high, std::max(real, shown)) << text << " shown " << answer();
          // The middle is meant as a ratio: 10 shown in a range of 5 to 20 is centred, as both
          // ratios are 2. Below 1, rounding to cents shifts the ends too much for this comparison.
          if (low >= 1) {
            // Evenly placed in proportion, up to the rounding of its ends to a tenth of
            // their leading digit.
            EXPECT_NEAR(std::log(high / shown), std::log(shown / low), std::log(1.25))
                << text << " shown " << answer();
          }
          // A low end printed as 0.00 would divide by zero; it's counted as one cent instead.
          const double width = std::log(high / std::max(low, 0.01));
          // Both sides are compared as printed prices, because the shown one was read back from
          // text and needn't equal the float exactly.
          if (PriceRandom::formatF2(static_cast<float>(shown)) == PriceRandom::formatF2(price)) {
            widestWhenReal = std::max(widestWhenReal, width);
          } else {
            ++madeUpShown;
            narrowestWhenMadeUp = std::min(narrowestWhenMadeUp, width);
          }
        }
      }
    }
    // 540 questions. A stray exit from the loops would leave fewer and make the zero below mean
    // less.
    EXPECT_EQ(questions, 5 * 9 * 12);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(madeUpShown, 0);
    // Mode 4 shows made-up prices, so there may be no real shown price there to give a width for
    // comparison.
    if (mode == 3) {
      EXPECT_GT(widestWhenReal, narrowestWhenMadeUp)
          << "widths of real and made-up shown prices overlap: the width decides nothing";
    }
  }
}

// The question screen shows the balance; a paid hint takes its price off it at once, and
// the price ("-20") flies off the counter and is gone within a second. A second payment
// while the first still flies starts the flight again from the counter.
TEST_F(CanvasGameModesTest, PaidHintsShowTheirCostFlyingOffTheCoinCounter) {
  for (int mode : {1, 3}) {
    SCOPED_TRACE(mode);
    // 45 coins cover both payments of mode 1, and the counter goes 45, 25, 5.
    open(mode, "es", 45);
    engine::GameObject* counter = object("TextCoins");
    engine::GameObject* spent = object("textCoinsSpent");
    ASSERT_TRUE(counter->activeInHierarchy());
    EXPECT_EQ(counter->getComponent<engine::Text>()->text(), "45");
    EXPECT_FALSE(spent->activeInHierarchy());
    // Noted before the first flight, so the checks can tell that the text leaves this place and
    // that it's back there at the end.
    const engine::Vec3 home = spent->transform().localPosition;
    ASSERT_TRUE(click("ButtonHelp50"));
    EXPECT_EQ(counter->getComponent<engine::Text>()->text(), "25");
    ASSERT_TRUE(spent->activeInHierarchy());
    EXPECT_EQ(spent->getComponent<engine::Text>()->text(), "-20");
    world.engine->advance(0.45);
    EXPECT_TRUE(spent->activeInHierarchy());
    EXPECT_GT(spent->transform().localPosition.y, home.y) << "it moves off the counter";
    EXPECT_LT(spent->getComponent<engine::Text>()->color().a, 1.0f) << "and fades";
    if (mode == 1) {
      ASSERT_TRUE(click("ButtonNewPregunta"));
      EXPECT_EQ(counter->getComponent<engine::Text>()->text(), "5");
      EXPECT_TRUE(spent->activeInHierarchy());
      // 1.05 s after the first payment, when that flight would be over. The text is still visible
      // because the second payment started the time again.
      world.engine->advance(0.6);
      EXPECT_TRUE(spent->activeInHierarchy()) << "the second flight runs its whole length";
    }
    world.engine->advance(1.0);
    EXPECT_FALSE(spent->activeInHierarchy());
    EXPECT_EQ(spent->transform().localPosition.y, home.y);
    EXPECT_EQ(spent->getComponent<engine::Text>()->color().a, 1.0f);
    // Neither mode pays here: in mode 1 the 5 coins left are too few, and in mode 3 the 25 would
    // do but the hint was already used on this question.
    ASSERT_TRUE(click("ButtonHelp50"));
    EXPECT_FALSE(spent->activeInHierarchy()) << "nothing paid, nothing flies";
  }
}

TEST_F(CanvasGameModesTest, HintsDoNothingOnceTheQuestionIsAnswered) {
  open(2, "es", 100);
  ASSERT_TRUE(click("b1"));
  ASSERT_TRUE(game->isValidate);
  const int score = CanvasGame::score();
  // 100 coins rule out an empty wallet as the reason for the refusal, and the direct calls rule
  // out a closed button. What's left is the answered question.
  game->buttonClickHelp50();
  game->buttonClickNewPregunta();
  EXPECT_EQ(coins(), 100);
  EXPECT_TRUE(game->isValidate) << "the answered question does not open again";
  world.engine->advance(1.1);
  // Tried again after the reveal has run, since the question must stay closed then too and not
  // just during the animation.
  game->buttonClickValidate(2);
  EXPECT_EQ(CanvasGame::score(), score);
  EXPECT_EQ(GamePref::getNivell(), 2);

  // The reset of mode 1 leaves an answered question alone too.
  world.prefs.setInt("NIVELL_GAMEes", 1);
  open(1, "es", 100);
  game->buttonClick("5");
  // Without a number the handler grades the typed answer; with one it grades the price on that
  // button.
  game->buttonClickValidate();
  ASSERT_TRUE(game->isValidate);
  world.engine->advance(1.1);
  // The button itself still takes the click, so it's the handler that has to leave coins and
  // answer alone.
  ASSERT_TRUE(click("ButtonNewPregunta"));
  world.engine->keyPressed({"H"});
  EXPECT_EQ(coins(), 100);
  EXPECT_TRUE(game->isValidate);
}

TEST_F(CanvasGameModesTest, HintButtonsShowTheirPriceInCoins) {
  open(1);
  for (const char* hint : {"ButtonHelp50", "ButtonNewPregunta"}) {
    engine::GameObject* button = object(hint);
    engine::GameObject* price = button->findByName("TextPrice");
    ASSERT_NE(price, nullptr) << hint;
    // Compared with the game's own field rather than a fixed number, so the label has to follow
    // the price that the game holds.
    EXPECT_EQ(price->getComponent<engine::Text>()->text(), std::to_string(game->priceAjuda));
    engine::GameObject* coin = button->findByName("Coin");
    ASSERT_NE(coin, nullptr) << hint;
    ASSERT_NE(coin->getComponent<engine::Image>()->sprite(), nullptr);
    EXPECT_EQ(coin->getComponent<engine::Image>()->sprite()->name, "ui/coin");
  }
}

// ---------------------------------------------------------------------------------------
// A product priced 0

class PriceZeroTest : public CanvasGameModesTest {
 protected:
  // Category 1 holds five products priced 0 and one priced; category 2 twelve priced.
  void useList(bool anyPriced = true) {
    // One product to a line, with tabs between category, key, title and price. Without priced
    // products the list is just the five that cost 0.
    std::vector<std::string> lines;
    for (int i = 1; i <= 5; ++i)
      lines.push_back("1\tfree" + std::to_string(i) + "\tFree sample " + std::to_string(i) + "\t0");
    if (anyPriced) {
      lines.push_back("1\tpriced\tPriced product\t1999");
      for (int i = 1; i <= 12; ++i)
        lines.push_back("2\tp" + std::to_string(i) + "\tProduct " + std::to_string(i) + "\t" +
                        std::to_string(100 * i + 99));
    }
    // The list is put where the loader keeps a file it has read, under matching names, so it
    // stands in for the shipped one. Call this before the scene is loaded.
    ReadFromResources::loadedFile() = lines;
    ReadFromResources::fileName() = "LlistaES";
    ReadFromResources::fileNameLoaded() = "LlistaES";
    world.prefs.setInt("category", 1);
  }
};

TEST_F(PriceZeroTest, NeverReachesModeTwo) {
  useList();
  open(2);
  std::set<std::string> played;
  // Category 1 has one product that mode 2 may use, so ten different questions need nine more from
  // the twelve of category 2.
  for (int question = 1; question <= 10; ++question) {
    SCOPED_TRACE(question);
    ASSERT_TRUE(game->item.has_value());
    EXPECT_GT(game->item->preu(), 0.0f) << game->item->imatge();
    const std::vector<std::string> shown = labels();
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), 4u);
    played.insert(game->item->imatge());
    ASSERT_TRUE(click("b1"));
    // The tenth answer ends the game, so there is no further question to open after it.
    if (question < 10) next();
  }
  EXPECT_EQ(played.size(), 10u);
  EXPECT_EQ(played.count("1_priced"), 1u) << "the one priced product of the category comes";
}

TEST_F(PriceZeroTest, StillComesInTheOtherModes) {
  useList();
  open(1);
  std::set<std::string> played;
  // Six questions match the six products of category 1, five free and one priced. Six different
  // ones, with a free one among them, show that price 0 is no bar here.
  for (int question = 1; question <= 6; ++question) {
    played.insert(game->item->imatge());
    game->buttonClick("1");
    game->buttonClickValidate();
    ASSERT_TRUE(game->isValidate);
    next();
  }
  EXPECT_EQ(played.size(), 6u);
  EXPECT_EQ(played.count("1_free1"), 1u) << "category 1 is played out before the others";
}

TEST_F(PriceZeroTest, WithNoPricedProductLeftModeTwoHasNoQuestionInsteadOfHanging) {
  useList(false);
  world.prefs.setString("IDIOMA", "es");
  world.prefs.setInt("game_mode", 2);
  // Loaded by hand because open() asserts that there is a product, and its absence is the expected
  // result here.
  ASSERT_TRUE(world.engine->loadSceneNow("GameSceneGame1"));
  world.engine->frame(1.0 / 60.0);
  game = world.find<CanvasGame>();
  ASSERT_NE(game, nullptr);
  EXPECT_FALSE(game->item.has_value());
  // The log line shows that the search gave up knowingly, and that the empty item isn't just a
  // question still on its way.
  EXPECT_TRUE(world.logged("no product with a price left"));
}

}  // namespace
}  // namespace valomir
