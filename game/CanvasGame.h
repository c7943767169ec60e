// The controller of the game scene "GameSceneGame1", where all four game modes are played.
// A game is nivellMax questions; each shows one product (picture, title, category) and asks
// for its price in the way of the current mode. The shared cycle (QuestionController) draws
// the products and keeps the score; this class shows a product, reads and grades the
// answer, reveals the real price on the fixed steps and moves on. Everything that depends
// on the mode is the mode's AnswerPanel, chosen once when the scene starts.
//
// Sections: fields set by the scene; button handlers; operations used by grading and the
// answer panels; lifecycle.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "game/AnswerPanel.h"
#include "game/QuestionController.h"

namespace engine {
class Animation;
}  // namespace engine

namespace valomir {

class CanvasGame : public QuestionController {
 public:
  // Name of the clip of animatorPreuReal played when the real price is shown.
  static constexpr const char* kPreuRealClip = "preuReal";
  // Scene opened after the last question.
  static constexpr const char* kFinishScene = "FinishScene";

  // --- fields (scene-set widgets and pictures, and the controller's own state) ---
  engine::Handle<engine::Text> textPoints;           // points of the last answer
  engine::Handle<engine::Text> textPreuReal;         // price shown during and after the reveal
  engine::Handle<engine::Text> textInfo;             // feedback phrase
  engine::Handle<engine::Text> textTantXcent;        // closeness of a typed price, "85%"
  engine::Handle<engine::Text> textAnswer;           // the answer (typed, chosen or shown price)
  engine::Handle<engine::Image> imageThumb;          // thumb spinning during the reveal
  engine::Handle<engine::Image> imageInfo;           // speech bubble behind textInfo
  engine::Handle<engine::Image> image2Answers1;      // picture on the first more/less button
  engine::Handle<engine::Image> image2Answers2;      // picture on the second more/less button
  engine::Handle<engine::Button> b1;                 // four price buttons of mode 2
  engine::Handle<engine::Button> b2;                 // second price button
  engine::Handle<engine::Button> b3;                 // third price button
  engine::Handle<engine::Button> b4;                 // fourth price button
  engine::Handle<engine::Button> b1MoreLess;         // the "true" / "more" button of modes 3 and 4
  engine::Handle<engine::Button> b2MoreLess;         // the "false" / "less" button of modes 3 and 4
  engine::Handle<engine::Button> buttonNextFinish;   // next question, on the result panel
  engine::Handle<engine::Button> buttonHelp50;       // the fifty-fifty hint
  engine::Handle<engine::Button> buttonNewPregunta;  // the paid reset; offered in mode 1 only
  engine::ObjectHandle canvasNumbers;                // number pad (mode 1)
  engine::ObjectHandle canvas4Answers;               // four price buttons (mode 2)
  engine::ObjectHandle canvasTrueFalse;              // two answer buttons (modes 3 and 4)
  engine::ObjectHandle canvasFinish;                 // result panel after each answer
  engine::SpritePtr spriteArrowUp;                   // "more" picture of mode 4
  engine::SpritePtr spriteArrowDown;                 // "less" picture of mode 4
  engine::SpritePtr spriteSpeechEsquerra;            // speech bubble pointing left
  engine::SpritePtr spriteSpeechDret;                // speech bubble pointing right
  engine::SpritePtr spriteThumbUp;                   // thumb of a right answer
  engine::SpritePtr spriteThumbDown;                 // thumb of a wrong answer
  engine::Handle<engine::Animation> animatorPreuReal;  // animation of textPreuReal
  std::string urlItem;                                 // product page of the product on screen
  engine::Vec3 localPositionB1{-140, 10, 0};           // home of b1MoreLess
  engine::Vec3 localPositionB2{140, 10, 0};            // home of b2MoreLess
  engine::Vec3 destiPositionB1{-240, 10, 0};           // where a chosen b1MoreLess slides to
  engine::Vec3 destiPositionB2{240, 10, 0};            // where a chosen b2MoreLess slides to
  engine::Vec3 positionInfoEsquerra{-200, 180, 0};     // left place of the speech bubble
  engine::Vec3 positionInfoDreta{200, 180, 0};         // right place of the speech bubble
  bool isShowingPrices = false;                        // the reveal is running
  float countPrice = 0;                                // seconds since the last flickered price
  float countTotal = 0;                                // seconds of reveal so far
  bool isTrueButton = true;                            // which more/less button was pressed
  int priceAjuda = 20;                                 // price of a hint in coins
  engine::ObjectHandle panelAjuda;                     // band of the price-range hint
  engine::Handle<engine::Text> textAjuda;              // the price-range hint
  std::vector<engine::Handle<engine::Text>> textsPriceAjuda;  // the hint buttons' price labels
  engine::Handle<engine::Text> textCoinsSpent;  // "-20" flying off the coin counter when paid
  // Seconds the paid cost takes to fly off the counter, and how far it goes (canvas units).
  static constexpr float kCostFlightSeconds = 0.9f;
  static constexpr float kCostFlightDistance = 32.0f;

  // --- button handlers ---
  // Number pad key "0".."9" or ".".
  void buttonClick(const std::string& num);
  // Clears the answer.
  void buttonClickDeleteAll();
  // Clears the whole answer too (the pad has no single-character delete).
  void buttonClickDeleteOne();
  // Submits the answer when it reads as more than 0.
  void buttonClickValidate();
  // Next question, or the summary after the last one.
  void ButtonClickNext();
  // Opens the product page (live products only, on the result panel).
  void ButtonClickOpenURL();
  // A price button of mode 2 (1..4; any other number is b4): submits its price.
  void buttonClickValidate(int num);
  // An answer button of modes 3 and 4: b1MoreLess sends true, b2MoreLess false.
  void buttonConfirmTrueFalse(bool isTrue);
  // Fifty-fifty hint: two wrong prices go in mode 2, a price range shows in the others.
  void buttonClickHelp50();
  // Paid reset of the current question: clears the typed answer of mode 1 for priceAjuda
  // coins; the product and the clock stay. The other modes have nothing to clear, so it
  // is not offered there and does nothing.
  void buttonClickNewPregunta();

  // --- operations used by grading and the answer panels ---
  // The number part of textAnswer; throws std::runtime_error when it has none to give.
  std::string getAnswerString() const;
  // The answer text after appending `number` to the current number part; empty without a product.
  std::string getAnswerWithMoneda(const std::string& number) const;
  // The price text of `price`: "$ 12.99" in "en", "12.99 €" elsewhere.
  std::string getPriceWithMoneda(const std::string& price) const;
  // The answer in whole hundredths (12.345 -> 1234); throws when it does not read as a number.
  float getNumberAnswerFinish() const;
  // Clears the answer, shows the counter and opens the question.
  void getNewPregunta();
  // Shows the answer panel of the current mode.
  void setCanvas();
  // b1, b2, b3 for 1, 2, 3; b4 for any other number.
  engine::Button* getButton(int num) const;
  // Grades the submitted answer and starts the reveal.
  void finishGame();
  // Shows the outcome at the end of the reveal.
  void showInfoComplete();
  // A made-up price for `preu` from the engine's random generator.
  std::string createPriceRandom(float preu);
  // Draws the next offline product into `item`; false when the lists have none left.
  bool getNewRandomItemFromResources();
  // Shows `item` and sets the question up (a live product once its picture has arrived).
  void showItem();
  // Starts a loader of the next live product; does nothing offline.
  void loadItemThread();
  // Labels b1..b4 with the real price and three different made-up ones, shuffled.
  void setButtonAnswers();
  // The answer of the mode for a question just set up: the four prices of mode 2, the
  // shown price of modes 3 and 4; also closes the hints of the previous question.
  void prepareAnswer();
  // Sets textAnswer's text (when the scene has one).
  void setAnswerText(const std::string& text);
  // textAnswer's text, empty without the widget.
  std::string answerText() const;
  // Presses `button` as a pointer would (nothing when it is hidden or not interactable).
  void pressButton(engine::Button* button);
  // The panel of the current mode (chosen at start; the number pad before that).
  AnswerPanel& panel();

  // --- lifecycle ---
  const char* typeName() const override { return "CanvasGame"; }
  // Every field above by its name, and the handlers for the scene's buttons.
  void fields(engine::FieldBinder& f) override;
  // Starts the game: arrays, score, clock, category, first product, panel.
  void start() override;
  // The reveal, one fixed step at a time.
  void fixedUpdate(float fixedDeltaTime) override;
  // Lets the display sleep again.
  void onDisable() override;
  // The result panel's Return, the mode's keys, F for the fifty-fifty and H for the paid
  // reset where it is offered.
  bool onKey(const engine::KeyEvent& key) override;

 protected:
  std::optional<Item> drawOffline() override;
  bool canAsk(const Item& product) const override;
  void productArrived() override { showItem(); }

 private:
  // An unplayed product with a price above 0 (mode 2 cannot offer four prices for 0).
  std::optional<Item> drawPricedItem() const;
  // The question set up for `item` once its picture is on imageGame.
  void setUpQuestion();
  // Downloads the live product's picture, then sets the question up and starts the next loader.
  engine::Task showLiveItem();
  std::unique_ptr<AnswerPanel> panel_;  // the answer panel of the mode
  bool nothingToDraw_ = false;          // the list had no product: only the way back is left
  // Says that the list has nothing to play and puts the answer controls away.
  void showNothingToDraw();
  bool isAjuda50Used_ = false;  // the fifty-fifty was used on this question
  // Takes a hint's price off the wallet and shows it fly off the coin counter.
  void payHint();
  // The flight of textCoinsSpent: up and away beside the counter while it fades, then hidden.
  engine::Task flyCost();
  engine::Vec3 costHome_{};     // where textCoinsSpent starts (its place in the scene)
  engine::Color costColour_{};  // and its colour there
  bool costHomeKnown_ = false;  // costHome_ was read
  int costFlights_ = 0;         // flights started; only the latest one moves the text
};

}  // namespace valomir
