/*
 * Runs the two-product game as a chain of callbacks and routines. A draw delivers a product to
 * productArrived(), showProduct() puts it on screen and starts the next draw, and a button press
 * starts answer(), which grades, waits and then lets the next product in or opens the summary.
 * Three flags keep these steps in order: potEntrar admits a drawn product, secondReady_ marks a
 * second product still unanswered, and isValidate blocks presses while an answer is being handled.
 * The first product of a game passes through the same display code and is then moved to the first
 * place.
 */
#include "game/CanvasGame2.h"

#include <algorithm>
#include <array>

#include "catalogue/LivePicture.h"
#include "catalogue/ReadFromResources.h"
#include "core/ColorUtil.h"
#include "core/GamePref.h"
#include "core/Idioma.h"
#include "core/Logs.h"
#include "core/SceneManagerLumor.h"
#include "engine/Animation.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/FieldBinder.h"
#include "engine/Os.h"
#include "game/CanvasGame.h"
#include "game/PriceRandom.h"
#include "game/Timer.h"
#include "game/Widgets.h"
#include "shell/HighContrast.h"

namespace valomir {

using namespace widgets;

namespace {

// Height in world space, so that two texts can be compared even when their parents differ.
float worldY(const engine::Component* widget) {
  return widget->gameObject().worldMatrix().ty;
}

// How many offline draws may be tried for a product not yet played in this game.
constexpr int kOfflineTries = 20;

// Lives in the session rather than in the controller, so lastGameWasGame2 can still be read once
// the summary scene has replaced this one.
struct Game2State {
  bool isFirtsTime = true;
  bool lastGameWasGame2 = false;
};

}  // namespace

bool& CanvasGame2::isFirtsTime() {
  return engine::session().get<Game2State>().isFirtsTime;
}

bool& CanvasGame2::lastGameWasGame2() {
  return engine::session().get<Game2State>().lastGameWasGame2;
}

void CanvasGame2::fields(engine::FieldBinder& f) {
  bindSharedFields(f);
  f.field("textPointsSumar", textPointsSumar);
  f.field("textDescription2", textDescription2);
  f.field("textCategory2", textCategory2);
  f.field("imageGame2", imageGame2);
  f.field("imageCategory2", imageCategory2);
  f.field("loading2", loading2);
  f.field("anim", anim);
  f.field("imageVerdict", imageVerdict);
  f.field("spriteRight", spriteRight);
  f.field("spriteWrong", spriteWrong);
  f.field("textPriceFirst", textPriceFirst);
  f.field("textPriceSecond", textPriceSecond);
  f.field("positionToast", positionToast);
  f.field("priceFirst", priceFirst);
  f.field("userAnswer", userAnswer);

  f.method("buttonClickValidate", [this](const std::string& arg) {
    const std::optional<int> number = SceneManagerLumor::parseInt(arg);
    if (!number) {
      Logs::error("Es Controlat: answer button \"" + arg + "\" is not a number");
      return;
    }
    buttonClickValidate(*number);
  });
  f.method("ButtonClickOpenURL", [this](const std::string&) { ButtonClickOpenURL(); });
  f.method("correctSound", [this](const std::string&) { correctSound(); });
}

// ---------------------------------------------------------------------------------------
// Scene start and the products

void CanvasGame2::start() {
  // Nothing on the way here resets a game (the start screen opens this scene directly),
  // so a new game starts from question 1 with no score, like one opened by the navigation.
  resetGame();
  beginGame();
  // Categories count from 1 and sprites from 0, so category 3 shows sprites[2]. Category 0 sets
  // nothing here; showProduct() then takes the picture from each product.
  if (category >= 1 && category <= static_cast<int>(sprites.size()))
    setSprite(imageCategory2, sprites[category - 1]);
  if (textPointsSumar) {
    // Read before the text is ever moved; every later flight starts from this place and returns to
    // it.
    pointsHome_ = textPointsSumar->gameObject().transform().localPosition;
    show(textPointsSumar, false);
  }

  panel_.hidePrices();

  // Live products whenever the live source can serve them; the player hears of the shipped
  // lists only when live products were asked for.
  isOffline = !liveHasProducts();
  if (isOffline && !offlineBySetting()) toastLiveUnavailable(positionToast);
  show(buttonBuy, !isOffline);
  played_.clear();
  playedAsins_.clear();
  item.reset();
  itemFirst.reset();
  secondReady_ = false;

  startDraw();
  potEntrar = true;
  isFirtsTime() = true;
}

// Clears the stored progress and the arrays that the summary reads together, so no result of an
// earlier game remains. It touches no widgets and needs no controller.
void CanvasGame2::resetGame() {
  GamePref::savePoints(0);
  GamePref::saveNivell(1);
  GamePref::inicialitzarEncertsErrades();
  premis().fill("");
  encerts().fill(false);
  score() = 0;
  isFirtsTime() = true;
}

std::optional<Item> CanvasGame2::drawOffline() {
  // The list reader avoids ten keys; the first place and the latest ones are those.
  std::array<std::string, 10> avoid{};
  if (itemFirst) avoid[0] = itemFirst->imatge();
  // Fills places 1 to 9 from the newest backwards. With 12 products played, avoid[1] is
  // played_[11] and avoid[9] is played_[3]; older ones no longer fit, which is why the loop below
  // checks the whole of played_.
  for (std::size_t i = 0; i < played_.size() && i < 9; ++i)
    avoid[i + 1] = played_[played_.size() - 1 - i];
  std::optional<Item> drawn;
  // Stops at the first unplayed product or when the reader has none. If all 20 tries give played
  // products, the last one is kept, so a short list leads to a repeat instead of ending the game.
  for (int attempt = 0; attempt < kOfflineTries; ++attempt) {
    drawn = ReadFromResources::drawRandomItem(avoid);
    if (!drawn || std::find(played_.begin(), played_.end(), drawn->imatge()) == played_.end())
      break;
  }
  if (!drawn) Logs::error("CanvasGame2: no product left to draw");
  return drawn;
}

// Offline products are accepted here because drawOffline() has already dealt with repeats, and a
// product without an ASIN cannot be compared.
bool CanvasGame2::canAsk(const Item& product) const {
  if (isOffline || product.asin().empty()) return true;
  return std::find(playedAsins_.begin(), playedAsins_.end(), product.asin()) == playedAsins_.end();
}

// The product is recorded before showProduct() runs, because that routine starts the next draw,
// which must already avoid this one.
void CanvasGame2::productArrived() {
  played_.push_back(item->imatge());
  if (isOffline) ReadFromResources::rememberMet(item->imatge());
  if (!isOffline && !item->asin().empty()) playedAsins_.push_back(item->asin());
  potEntrar = false;
  startRoutine(showProduct());
}

engine::Task CanvasGame2::showProduct() {
  correctAnswer = item->preu();
  engine::SpritePtr picture;
  if (isOffline) {
    const std::string folder = idioma == Idioma::ENGLISH ? "images/en/" : "images/";
    picture = ctx().resources->sprite(folder + item->imatge());
    if (!picture) Logs::warn("CanvasGame2: no picture " + folder + item->imatge());
  } else {
    const std::string url = item->imatge();
    std::shared_ptr<engine::PendingHttp> download = LivePicture::download(url);
    // The predicate holds a plain pointer: the frame's own reference keeps the request alive.
    const engine::PendingHttp* request = download.get();
    co_await engine::until([request] { return request->done(); });
    picture = LivePicture::sprite(url, download->response());
  }

  // The clock starts only after the wait for the picture, so download time is not counted against
  // the player.
  if (timer) timer->startTime();
  panel_.hidePrices();
  setText(textDescription2, item->titol());
  setText(textCategory2, item->category());
  setSprite(imageGame2, picture);
  show(imageGame2, true);
  if (category == 0) {
    const int n = item->category_int();
    if (n >= 1 && n <= static_cast<int>(sprites.size())) setSprite(imageCategory2, sprites[n - 1]);
  }
  if (anim) anim->play(kShowTextClip);
  getNewPregunta();
  show(loading2, false);

  // The first product was just written to the second place; its texts and pictures are copied to
  // the first place before the second is emptied. Resetting item and leaving secondReady_ false
  // keeps the answer buttons without effect until a second product is shown.
  if (isFirtsTime()) {
    setText(textCategory, textOf(textCategory2));
    setText(textDescription, textOf(textDescription2));
    setSprite(imageGame, spriteOf(imageGame2));
    setSprite(imageCategory, spriteOf(imageCategory2));
    show(imageGame, true);
    show(loading, false);
    setText(textCategory2, "");
    setText(textDescription2, "");
    setSprite(imageGame2, nullptr);
    // The second place waits for its product in view of the player.
    show(loading2, true);
    itemFirst = item;
    priceFirst = correctAnswer;
    item.reset();
    isFirtsTime() = false;
    startDraw();
    // The second product may enter at once, as there is nothing to answer yet. In the other branch
    // potEntrar stays false, so the product drawn ahead is held until answer() opens the way.
    potEntrar = true;
  } else {
    secondReady_ = true;
    startDraw();
    potEntrar = false;
  }
}

// ---------------------------------------------------------------------------------------
// Answers

engine::Color CanvasGame2::pointsColor(bool right) {
  if (HighContrast::isOn()) return right ? HighContrast::right() : HighContrast::wrong();
  const std::optional<engine::Color> colour =
      ColorUtil::hexToColor(right ? kColorRight : kColorWrong);
  // A colour text that cannot be read gives the default colour.
  return colour ? *colour : engine::Color{};
}

// The second price is the one graded against, while the first price travels inside the answer
// together with the button number. answer() passes its values in the same order.
bool CanvasGame2::verdict(int userAnswer, float first, float second) {
  return Grading::grade(ProductPairPanel::gradingMode(), second,
                        ProductPairPanel::answer(userAnswer, first), 0)
      .right;
}

void CanvasGame2::buttonClickValidate(int answerNumber) {
  try {
    // Only a product shown in the second place can be compared with the first.
    if (isValidate || !secondReady_ || !item || !itemFirst) return;
    if (answerNumber != 1 && answerNumber != 2) {
      Logs::error("Es Controlat: no answer button " + std::to_string(answerNumber));
      return;
    }
    // Stored before the routine starts, because answer() reads the field and takes no argument.
    userAnswer = answerNumber;
    startRoutine(answer());
  } catch (const std::exception& e) {
    Logs::error(std::string("Es Controlat: ") + e.what());
  }
}

engine::Task CanvasGame2::answer() {
  if (isValidate) co_return;
  // Both flags change before the first wait, so a second press during the pause cannot score the
  // same product twice.
  isValidate = true;
  secondReady_ = false;
  if (timer) timer->pause();

  const Grading::Result result = gradeNow(ProductPairPanel::gradingMode(), correctAnswer,
                                          ProductPairPanel::answer(userAnswer, priceFirst));
  esCorrecte = result.right;
  const int points = result.points;
  // The total changes now, but the score on screen follows when setPoints() runs, normally once
  // the floating points have reached it.
  score() += points;

  // What the summary shows of this answer.
  recordForSummary(GamePref::getNivell() - 1, esCorrecte);
  countAnswer(esCorrecte);
  if (esCorrecte) correctSound();

  if (textPointsSumar) {
    textPointsSumar->setText(std::to_string(points));
    textPointsSumar->setColor(pointsColor(esCorrecte));
    textPointsSumar->gameObject().transform().localPosition = pointsHome_;
    textPointsSumar->gameObject().markDirty();
    show(textPointsSumar, true);
    pointsFloating_ = true;
  }
  // The verdict is told by a shape as well, for players who cannot tell the colours apart.
  if (imageVerdict) {
    setSprite(imageVerdict, HighContrast::picture(esCorrecte ? spriteRight : spriteWrong));
    show(imageVerdict, true);
  }
  // Without the floating text no flight will end in fixedUpdate(), so the score is refreshed here.
  if (!textPointsSumar) setPoints();
  // Both prices stay in view while the answer settles.
  if (itemFirst && item)
    panel_.showPrices(priceText(PriceRandom::formatF2(priceFirst), itemFirst->getMoneda()),
                      priceText(PriceRandom::formatF2(correctAnswer), item->getMoneda()));

  co_await engine::wait(0.7f);
  // After the last answer isValidate stays true, so no further press is accepted while the summary
  // is on its way.
  if (GamePref::getNivell() != nivellMax) {
    isValidate = false;
    // The level advances only after the answer was recorded under the old one: question 1 goes to
    // index 0, and only then does the level become 2.
    GamePref::saveNivell(GamePref::getNivell() + 1);
    potEntrar = true;
    // The second place shows the loading sign until the held product is let in.
    if (!drawEnded()) show(loading2, true);
    co_return;
  }
  co_await engine::wait(0.2f);
  // Shows the final score even if the floating points have not arrived yet.
  setPoints();
  lastGameWasGame2() = true;
  openSummary();
}

void CanvasGame2::fixedUpdate(float) {
  if (!pointsFloating_ || !textPointsSumar || !textScore) return;
  // Moves one step per call until the text is level with the score or above it. With a gap of 100
  // units at scale 1, four steps of 28 reach 112, and the fifth call ends the flight.
  if (worldY(textPointsSumar.get()) < worldY(textScore.get())) {
    textPointsSumar->gameObject().transform().localPosition.y += kPointsRise;
    textPointsSumar->gameObject().markDirty();
    return;
  }
  pointsFloating_ = false;
  show(textPointsSumar, false);
  setPoints();
  textPointsSumar->setText("");
  // Back at its home while hidden, ready for the next answer.
  textPointsSumar->gameObject().transform().localPosition = pointsHome_;
}

void CanvasGame2::ButtonClickOpenURL() {
  // item is also empty between the placing of the first product and the arrival of the second.
  if (isOffline || !item || item->url().empty()) return;
  ctx().os->openUrl(item->url());
}

void CanvasGame2::getNewPregunta() {
  showCounter();
}

bool CanvasGame2::onKey(const engine::KeyEvent& key) {
  return panel_.onKey(key.key);
}

}  // namespace valomir
