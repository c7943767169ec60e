// What the one-product game (CanvasGame) and the two-product game (CanvasGame2) share:
// the question cycle's product source (a live loader on a worker thread, or a draw from the
// shipped lists), the clock and its grading, the score and the question counter, the
// record of each answer for the summary, and the hand-over to the summary. The two games
// differ only in how a product is shown and how an answer is taken and revealed.
//
// Sections: fields the scene sets or the cycle keeps; class-wide values read by the
// summary; operations for the games; lifecycle.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/Item.h"
#include "catalogue/ItemLoader.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Resources.h"
#include "game/Grading.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace valomir {

class Timer;

class QuestionController : public engine::Component {
 public:
  // --- fields (scene-set widgets and pictures, and the cycle's own state) ---
  bool isValidate = false;                       // the question was answered; answers wait
  int nivellMax = 10;                            // questions in a game
  engine::Handle<Timer> timer;                   // the clock on this object (found at start)
  engine::Handle<engine::Text> textScore;        // running score
  engine::Handle<engine::Text> textNivell;       // question counter, "3/10"
  engine::Handle<engine::Text> textDescription;  // product title (the first place in two products)
  engine::Handle<engine::Text> textCategory;     // product category text
  engine::Handle<engine::Image> imageGame;       // product picture
  engine::Handle<engine::Image> imageCategory;   // category picture
  engine::ObjectHandle loading;                  // loading indicator
  engine::Handle<engine::Button> buttonBuy;      // product page; only with live products
  std::vector<engine::SpritePtr> sprites;        // category pictures, index category - 1
  float correctAnswer = 0;                       // real price of the product being asked
  int category = 0;                              // chosen category, copied at start
  std::string idioma;                            // language code, copied at start
  std::optional<Item> item;                      // the product being asked
  std::unique_ptr<ItemLoader> thread;            // the live loader the frame loop waits for
  bool potEntrar = false;                        // a delivered product may be shown at once
  bool esCorrecte = false;                       // verdict on the last answer
  bool isOffline = true;                         // products come from the shipped lists

  // --- class-wide, read by the end-of-game summary (kept in the session) ---
  static int& score();                           // running score of the game
  static std::array<std::string, 10>& premis();  // product key per answered question
  static std::array<bool, 10>& encerts();        // right answer per question

  // --- operations for the games ---
  // Shows the score and stores it.
  void setPoints();
  // Plays the clip of the SoundPlayer on this object (for the scene's animations).
  void correctSound();
  // The price text of `number` with `symbol`: "$ 12.99" in "en", "12.99 €" elsewhere.
  static std::string priceText(const std::string& number, const std::string& symbol);
  // Whether the current language puts the currency symbol first.
  static bool isEnglish();
  // Whether the player waits for a live product: one may be shown at once, and none came yet.
  bool isWaitingForLiveProduct() const { return !isOffline && potEntrar && drawing_; }
  // The setting "isOffline", or the build's default when it is absent.
  static bool offlineBySetting();

  // --- lifecycle ---
  // Takes a drawn product once its draw has ended and the cycle may show it.
  void update(float deltaTime) override;
  // Lets the display sleep again.
  void onDisable() override;

 protected:
  QuestionController() = default;
  // Binds the shared fields above by their names.
  void bindSharedFields(engine::FieldBinder& f);
  // The start shared by both games: score, clock, chosen category and its picture,
  // language, lit display, score label, empty counter.
  void beginGame();
  // Whether the live catalogue can serve the chosen category and language (logged when not).
  bool liveHasProducts() const;
  // Tells the player that live products were asked for and cannot be had, with the toast
  // at `position` (the template's own place when none is given).
  void toastLiveUnavailable(const std::optional<engine::Vec3>& position = std::nullopt);
  // Shows the counter of the current question and opens it for an answer.
  void showCounter();
  // Grades `answer` on `price` in `mode` with the seconds the clock has run.
  Grading::Result gradeNow(int mode, float price, const Grading::Answer& answer) const;
  // Records the answer of question `index` (0-based) for the summary: the product's picture
  // name and the verdict.
  void recordForSummary(int index, bool right);
  // Counts a right or a wrong answer in the store.
  static void countAnswer(bool right);
  // After the last question: the daily challenge's result, or the summary.
  void openSummary();

  // Starts the draw of the next product: a live loader, or a draw from the shipped lists.
  void startDraw();
  // Whether a started draw has a result to take.
  bool drawEnded() const;
  // A product from the shipped lists for the next question, or none.
  virtual std::optional<Item> drawOffline() = 0;
  // Whether a drawn product can be asked (a failed live draw is tried again at once).
  virtual bool canAsk(const Item& /*product*/) const { return true; }
  // ASINs a live draw must not deliver (the products already in this game).
  virtual std::vector<std::string> productsToAvoid() const { return {}; }
  // A drawn product arrived in `item`; the game shows it.
  virtual void productArrived() = 0;

 private:
  std::optional<Item> takeDrawn();
  // The player chose the shipped lists: the live draw stops and the shipped lists serve.
  void useShippedLists();
  bool drawing_ = false;               // a draw was started and not yet taken
  std::optional<Item> offlineResult_;  // the product of an offline draw
};

}  // namespace valomir
