// The controller of "GameSceneGame2": two products, one above the other, and the question
// of which costs more. The first product of a game stays in the first place; every later
// one fills the second place, and the player answers with one of two buttons (1: the first
// place costs more, 2: the second place does; equal prices make either answer right).
// A game is nivellMax answers, then the summary. Products come from the live catalogue,
// drawn on a loader thread while the player answers; without it, from the shipped lists of
// the language, so that the game can always be played.
//
// For the summary, each answer is recorded like a question of the one-product game: the
// second place's picture in CanvasGame::premis, the verdict in CanvasGame::encerts, and the
// right and wrong counts.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "game/ProductPairPanel.h"
#include "game/QuestionController.h"

namespace engine {
class Animation;
}  // namespace engine

namespace valomir {

class CanvasGame2 : public QuestionController {
 public:
  CanvasGame2() { isOffline = false; }
  // Clip of `anim` played when a product enters the second place.
  static constexpr const char* kShowTextClip = "showText";
  // Colours of the floating points of a right and a wrong answer.
  static constexpr const char* kColorRight = "41B238FF";
  static constexpr const char* kColorWrong = "FF4545FF";
  // Canvas units the floating points rise per fixed step.
  static constexpr float kPointsRise = 28.0f;

  // --- fields (scene-set widgets and pictures, and the controller's own state) ---
  engine::Handle<engine::Text> textPointsSumar;   // points of the last answer, floating up
  engine::Handle<engine::Text> textDescription2;  // title in the second place
  engine::Handle<engine::Text> textCategory2;     // category text in the second place
  engine::Handle<engine::Image> imageGame2;       // picture in the second place
  engine::Handle<engine::Image> imageCategory2;   // category picture of the second place
  engine::ObjectHandle loading2;                  // loading indicator of the second place
  engine::Handle<engine::Animation> anim;         // plays kShowTextClip on a new second product
  engine::Handle<engine::Image> imageVerdict;     // mark beside the floating points: right or wrong
  engine::SpritePtr spriteRight;                  // imageVerdict's picture for a right answer
  engine::SpritePtr spriteWrong;                  // imageVerdict's picture for a wrong answer
  engine::Handle<engine::Text> textPriceFirst;    // price of the first place, after an answer
  engine::Handle<engine::Text> textPriceSecond;   // price of the second place, after an answer
  engine::Vec3 positionToast{0, 470, 0};          // where a toast goes, clear of the answers
  float priceFirst = 0;                           // price of the product in the first place
  std::optional<Item> itemFirst;                  // the product in the first place
  int userAnswer = 0;                             // number of the button pressed
  // (shared with the one-product game: the first place's title, category and picture,
  // the clock, score, counter, loader, item (the second place) and correctAnswer, its price)

  // --- class-wide (kept in the session) ---
  static bool& isFirtsTime();  // no product has been placed yet in this game
  // The game that led to the summary was this one (the summary's play again reopens it);
  // cleared when a one-product game starts.
  static bool& lastGameWasGame2();

  // --- handlers and operations ---
  // The answer buttons (userAnswer 1 or 2): starts the answer routine.
  void buttonClickValidate(int userAnswer);
  // Opens the page of the product in the second place (live products only).
  void ButtonClickOpenURL();
  // Shows the counter and opens the answer.
  void getNewPregunta();
  // Whether pressing button `userAnswer` is right for these two prices.
  static bool verdict(int userAnswer, float first, float second);
  // The colour of the points of a right or wrong answer, following the high-contrast switch.
  static engine::Color pointsColor(bool right);
  // Forgets the progress of a game, so that the next one starts at its first answer.
  static void resetGame();

  // --- lifecycle ---
  const char* typeName() const override { return "CanvasGame2"; }
  // Every field above by its name, and the handlers for the scene's buttons.
  void fields(engine::FieldBinder& f) override;
  // Starts a game: resets the running values, the clock, the category, the first loader.
  void start() override;
  // Raises the floating points to the score.
  void fixedUpdate(float fixedDeltaTime) override;
  // "1"/"Left" and "2"/"Right" press the answer buttons.
  bool onKey(const engine::KeyEvent& key) override;

 protected:
  // An unplayed product from the shipped lists of the language, or none.
  std::optional<Item> drawOffline() override;
  // A live product already in this game (the first place stays on screen all game) is
  // never asked again: the draw skips these ASINs, and one that still arrives is refused.
  std::vector<std::string> productsToAvoid() const override { return playedAsins_; }
  bool canAsk(const Item& product) const override;
  // Shows the delivered product once its picture has arrived.
  void productArrived() override;

 private:
  // Shows a delivered product (after its picture has arrived) and starts the next draw.
  engine::Task showProduct();
  // The answer: verdict, points, the pause, then the next product or the summary.
  engine::Task answer();

  ProductPairPanel panel_{*this};         // the two answer buttons
  bool secondReady_ = false;              // the second place holds an unanswered product
  std::vector<std::string> played_;       // pictures of this game's products
  std::vector<std::string> playedAsins_;  // ASINs of this game's live products
  engine::Vec3 pointsHome_{};             // where the floating points start
  bool pointsFloating_ = false;           // textPointsSumar is rising
};

}  // namespace valomir
