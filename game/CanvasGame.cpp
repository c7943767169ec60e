/*
 * Runs the one-product game from the first question to the summary. A product is drawn from the
 * offline lists or by the live loader, showItem() and setUpQuestion() put it on screen, and the
 * mode's AnswerPanel prepares the answer. Keys and buttons end up in buttonClickValidate(), which
 * calls finishGame() to grade; fixedUpdate() then plays a one-second reveal and showInfoComplete()
 * brings up the next button. isValidate closes a question to further input until the next is set
 * up. The stored question number moves on inside finishGame(), so code that runs after grading
 * sees the number of the next question.
 */
#include "game/CanvasGame.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "catalogue/LivePicture.h"
#include "catalogue/ReadFromResources.h"
#include "coins/CoinsHelper.h"
#include "core/GamePref.h"
#include "core/Idioma.h"
#include "core/Logs.h"
#include "engine/Animation.h"
#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/FieldBinder.h"
#include "engine/Os.h"
#include "engine/Random.h"
#include "game/CanvasGame2.h"
#include "game/DailyChallenge.h"
#include "game/FourChoicesPanel.h"
#include "game/Frases.h"
#include "game/GameStats.h"
#include "game/PriceRandom.h"
#include "game/Timer.h"
#include "game/Widgets.h"
#include "services/PlayGames.h"
#include "shell/Util.h"

namespace valomir {

using namespace widgets;

namespace {

// Splits at every blank, keeping empty pieces.
std::vector<std::string> splitBlanks(const std::string& text) {
  // The result holds at least one piece, even for an empty text, so callers may read the first
  // without checking.
  std::vector<std::string> out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find(' ', from);
    // At the last piece `at` is npos, and substr cuts the oversized length down to the end of the
    // text.
    out.push_back(text.substr(from, at - from));
    if (at == std::string::npos) return out;
    from = at + 1;
  }
}

// The key of a number-pad label that is a whole number ("0".."9"); "." is not.
bool isWholeNumber(const std::string& num) {
  if (num.empty()) return false;
  std::int32_t value = 0;
  const char* first = num.data();
  const char* last = first + num.size();
  // from_chars accepts a leading minus but no plus, so a plus is stepped over by hand.
  if (*first == '+') ++first;
  const auto [end, ec] = std::from_chars(first, last, value);
  // The whole label must be used up: "7" passes, "7a" stops early and fails, and a number too
  // large for 32 bits fails through ec.
  return ec == std::errc() && end == last && first != last;
}

// Seconds the "no_coins" toast stays.
constexpr float kNoCoinsToastSeconds = 1.5f;

// The text of the feedback phrase of a graded answer, drawn from the phrase bank.
std::string phraseText(Grading::Phrase phrase) {
  switch (phrase) {
    case Grading::Phrase::Exact:
      return Frases::getStringMuyBien() + " " + Idioma::getText("valomir");
    case Grading::Phrase::MuyBien:
      return Frases::getStringMuyBien();
    case Grading::Phrase::Bien:
      return Frases::getStringBien();
    case Grading::Phrase::Regular:
      return Frases::getStringRegular();
    case Grading::Phrase::Poco:
      return Frases::getStringPoco();
    case Grading::Phrase::Pasado:
      return Frases::getStringPasado();
    case Grading::Phrase::Correcto:
      return Frases::getStringCorrecto();
    case Grading::Phrase::Incorrecto:
      return Frases::getStringIncorrecto();
  }
  // An empty phrase also keeps the speech bubble hidden, since showInfoComplete() shows it only
  // with text in textInfo.
  return "";
}

}  // namespace

// The strings are the names under which the fields and handlers are bound, so renaming a member
// here must leave its string alone.
void CanvasGame::fields(engine::FieldBinder& f) {
  bindSharedFields(f);
  f.field("textPoints", textPoints);
  f.field("textPreuReal", textPreuReal);
  f.field("textInfo", textInfo);
  f.field("textTantXcent", textTantXcent);
  f.field("textAnswer", textAnswer);
  f.field("imageThumb", imageThumb);
  f.field("imageInfo", imageInfo);
  f.field("image2Answers1", image2Answers1);
  f.field("image2Answers2", image2Answers2);
  f.field("b1", b1);
  f.field("b2", b2);
  f.field("b3", b3);
  f.field("b4", b4);
  f.field("b1MoreLess", b1MoreLess);
  f.field("b2MoreLess", b2MoreLess);
  f.field("buttonNextFinish", buttonNextFinish);
  f.field("buttonHelp50", buttonHelp50);
  f.field("buttonNewPregunta", buttonNewPregunta);
  f.field("canvasNumbers", canvasNumbers);
  f.field("canvas4Answers", canvas4Answers);
  f.field("canvasTrueFalse", canvasTrueFalse);
  f.field("canvasFinish", canvasFinish);
  f.field("spriteArrowUp", spriteArrowUp);
  f.field("spriteArrowDown", spriteArrowDown);
  f.field("spriteSpeechEsquerra", spriteSpeechEsquerra);
  f.field("spriteSpeechDret", spriteSpeechDret);
  f.field("spriteThumbUp", spriteThumbUp);
  f.field("spriteThumbDown", spriteThumbDown);
  f.field("animatorPreuReal", animatorPreuReal);
  f.field("urlItem", urlItem);
  f.field("localPositionB1", localPositionB1);
  f.field("localPositionB2", localPositionB2);
  f.field("destiPositionB1", destiPositionB1);
  f.field("destiPositionB2", destiPositionB2);
  f.field("positionInfoEsquerra", positionInfoEsquerra);
  f.field("positionInfoDreta", positionInfoDreta);
  f.field("isShowingPrices", isShowingPrices);
  f.field("countPrice", countPrice);
  f.field("countTotal", countTotal);
  f.field("isTrueButton", isTrueButton);
  f.field("priceAjuda", priceAjuda);
  f.field("panelAjuda", panelAjuda);
  f.field("textAjuda", textAjuda);
  f.field("textsPriceAjuda", textsPriceAjuda);
  f.field("textCoinsSpent", textCoinsSpent);

  f.method("buttonClick", [this](const std::string& num) { buttonClick(num); });
  f.method("buttonClickDeleteAll", [this](const std::string&) { buttonClickDeleteAll(); });
  f.method("buttonClickDeleteOne", [this](const std::string&) { buttonClickDeleteOne(); });
  // Without an argument it submits the typed answer; the price buttons pass their number.
  f.method("buttonClickValidate", [this](const std::string& num) {
    if (num.empty()) {
      buttonClickValidate();
      return;
    }
    int n = 0;
    const auto [end, ec] = std::from_chars(num.data(), num.data() + num.size(), n);
    // The argument must be a number to its last character: "3" chooses button 3, while "3x" is
    // logged and chooses nothing.
    if (ec != std::errc() || end != num.data() + num.size()) {
      Logs::error("CanvasGame: price button number \"" + num + "\" is not a number");
      return;
    }
    buttonClickValidate(n);
  });
  f.method("buttonConfirmTrueFalse", [this](const std::string& isTrue) {
    if (isTrue != "true" && isTrue != "false") {
      Logs::error("CanvasGame: answer button sends \"" + isTrue + "\", not true or false");
      return;
    }
    buttonConfirmTrueFalse(isTrue == "true");
  });
  f.method("buttonClickHelp50", [this](const std::string&) { buttonClickHelp50(); });
  f.method("buttonClickNewPregunta", [this](const std::string&) { buttonClickNewPregunta(); });
  f.method("ButtonClickNext", [this](const std::string&) { ButtonClickNext(); });
  f.method("ButtonClickOpenURL", [this](const std::string&) { ButtonClickOpenURL(); });
  f.method("correctSound", [this](const std::string&) { correctSound(); });
}

// ---------------------------------------------------------------------------------------
// Scene start and the question cycle

AnswerPanel& CanvasGame::panel() {
  // Makes the panel on first use, so a call that comes before start() still finds one. It follows
  // the game mode stored at that moment.
  if (!panel_) panel_ = AnswerPanel::forMode(GamePref::getGameMode(), *this);
  return *panel_;
}

void CanvasGame::start() {
  CanvasGame2::lastGameWasGame2() = false;
  // Both lists are shared with the end-of-game summary and outlast this object, so the previous
  // game's products and verdicts have to be wiped before the first draw.
  premis().fill("");
  encerts().fill(false);
  // Built afresh even when panel() has made one already, so the game follows the mode stored now.
  panel_ = AnswerPanel::forMode(GamePref::getGameMode(), *this);
  show(buttonNewPregunta, panel_->offersReset());
  beginGame();

  // Live products when the setting asks for them and the live source can serve them.
  isOffline = DailyChallenge::playing() || offlineBySetting() || !liveHasProducts();
  // The toast is for a player who wanted live products and cannot have them; a daily challenge or
  // the offline setting is offline by choice and stays silent.
  if (isOffline && !DailyChallenge::playing() && !offlineBySetting()) toastLiveUnavailable();

  // Only a game standing at question 1 is counted as begun; starting the scene at a later question
  // adds no new game.
  if (GamePref::getNivell() == 1)
    GameStats::beginGame(GamePref::getGameMode(), DailyChallenge::playing());
  // Stays true on the live path, where the product arrives later and its absence is not yet known.
  bool drawn = true;
  if (isOffline) {
    drawn = getNewRandomItemFromResources();
    if (drawn) showItem();
  } else {
    loadItemThread();
    // Must follow loadItemThread(), which clears this flag. Raised here, it asks for the first
    // product at once, as ButtonClickNext() does for the later ones.
    potEntrar = true;
    getNewPregunta();
  }
  setCanvas();
  // Has to come after setCanvas(), which opens the answer panel and would bring back the controls
  // put away here.
  if (!drawn) showNothingToDraw();
}

void CanvasGame::showNothingToDraw() {
  // An empty or missing list: say so, put the answer controls away and leave the way back.
  nothingToDraw_ = true;
  // No question will come to stop the clock, so it is paused here.
  if (timer) timer->pause();
  show(loading, false);
  show(canvasNumbers, false);
  show(canvas4Answers, false);
  show(canvasTrueFalse, false);
  show(panelAjuda, false);
  show(buttonNewPregunta, false);
  show(buttonHelp50, false);
  setText(textAnswer, "");
  setText(textDescription, Idioma::getText("no_products_to_play"));
}

// Starts drawing a live product ahead of need. Clearing potEntrar makes that product wait until
// the player asks for the next question.
void CanvasGame::loadItemThread() {
  if (isOffline) return;
  potEntrar = false;
  startDraw();
}

// A product priced 0 is refused only when the current panel needs a price; with no panel yet,
// every product passes.
bool CanvasGame::canAsk(const Item& product) const {
  return product.preu() > 0 || !panel_ || !panel_->needsPricedProduct();
}

// The first draw ignores the price. If the mode cannot ask that product, a second draw among
// priced ones replaces it, and that one may come back empty.
std::optional<Item> CanvasGame::drawOffline() {
  std::optional<Item> drawn = ReadFromResources::drawRandomItem(premis());
  if (drawn && !canAsk(*drawn)) drawn = drawPricedItem();
  return drawn;
}

bool CanvasGame::getNewRandomItemFromResources() {
  // The daily challenge picks its product by question number rather than by chance, and it leaves
  // the list of recently met products untouched. On failure the current item is kept.
  if (DailyChallenge::playing()) {
    std::optional<Item> daily = DailyChallenge::itemFor(GamePref::getNivell());
    if (!daily) return false;
    item = std::move(daily);
    return true;
  }
  std::optional<Item> drawn = drawOffline();
  if (!drawn) {
    Logs::error("CanvasGame: no product left to draw");
    return false;
  }
  // The next games of this category prefer the products not met lately.
  ReadFromResources::rememberMet(drawn->imatge());
  item = std::move(drawn);
  return true;
}

void CanvasGame::showItem() {
  if (!item) return;
  correctAnswer = item->preu();
  urlItem = item->url();
  // A live picture has to be downloaded first, so the rest of the setup moves into a routine and
  // this call returns before the question is on screen.
  if (!isOffline) {
    startRoutine(showLiveItem());
    return;
  }

  const std::string folder = Idioma::getIdioma() == Idioma::ENGLISH ? "images/en/" : "images/";
  engine::SpritePtr picture = ctx().resources->sprite(folder + item->imatge());
  if (!picture) Logs::warn("CanvasGame: no picture " + folder + item->imatge());
  setSprite(imageGame, picture);
  setUpQuestion();
}

// Waits for the picture before setting up the question, so the timer does not run during the
// download. The address is copied because the routine outlives this call and should not depend on
// item while suspended.
engine::Task CanvasGame::showLiveItem() {
  const std::string url = item->imatge();
  std::shared_ptr<engine::PendingHttp> download = LivePicture::download(url);
  // The predicate holds a plain pointer: the frame's own reference keeps the request alive.
  const engine::PendingHttp* request = download.get();
  co_await engine::until([request] { return request->done(); });
  setSprite(imageGame, LivePicture::sprite(url, download->response()));
  setUpQuestion();
  // The next product is fetched while the player thinks, a short moment after this question has
  // appeared.
  co_await engine::wait(0.3f);
  loadItemThread();
}

void CanvasGame::setUpQuestion() {
  setCanvas();
  // Reopens the question to input; from here until finishGame() keys, buttons and hints are
  // accepted.
  isValidate = false;
  if (timer) timer->startTime();
  setText(textDescription, item->titol());
  setText(textCategory, item->category());
  show(imageGame, true);
  // With all categories, or a product of the fallback once the chosen one ran out, the
  // picture follows the product's own category.
  if (category == 0 || item->category_int() != category) {
    // Pictures are stored from index 0, so category 3 uses sprites[2]. A category without a
    // picture leaves the former one in place.
    const int n = item->category_int();
    if (n >= 1 && n <= static_cast<int>(sprites.size())) setSprite(imageCategory, sprites[n - 1]);
  }
  getNewPregunta();
  show(loading, false);
  // Comes after getNewPregunta(), which empties the answer: a price the panel writes as the answer
  // would otherwise be wiped.
  prepareAnswer();
}

void CanvasGame::setCanvas() {
  // The result panel is hidden first because AnswerPanel::open() counts on that.
  show(canvasFinish, false);
  panel().open();
}

// Draws no product: it only empties the answer and refreshes the counter, which is why the paid
// reset can use it in the middle of a question.
void CanvasGame::getNewPregunta() {
  setAnswerText("");
  showCounter();
}

void CanvasGame::ButtonClickNext() {
  // finishGame() has already advanced the number: with a maximum of 10 it stands at 11 after the
  // tenth answer, and the summary opens.
  if (GamePref::getNivell() > nivellMax) {
    openSummary();
    return;
  }
  potEntrar = true;
  if (!isOffline) {
    // The frame loop shows the held product as soon as its loader has ended.
    show(loading, true);
    return;
  }
  if (getNewRandomItemFromResources()) {
    showItem();
  } else {
    show(canvasFinish, false);
    showNothingToDraw();
  }
}

void CanvasGame::ButtonClickOpenURL() {
  // Offline products have no page; the result panel is the only place the button lives.
  if (isOffline || !shown(canvasFinish) || urlItem.empty()) return;
  ctx().os->openUrl(urlItem);
}

void CanvasGame::onDisable() {
  QuestionController::onDisable();
  DailyChallenge::leaveGame();
}

// Numbers other than 1, 2 and 3 all lead to the fourth button.
engine::Button* CanvasGame::getButton(int num) const {
  switch (num) {
    case 1:
      return b1.get();
    case 2:
      return b2.get();
    case 3:
      return b3.get();
    default:
      return b4.get();
  }
}

std::string CanvasGame::createPriceRandom(float preu) {
  return PriceRandom::createPriceRandom(preu, *ctx().random);
}

// ---------------------------------------------------------------------------------------
// The answer: typing, price texts and reading it back

std::string CanvasGame::answerText() const {
  return textOf(textAnswer);
}

void CanvasGame::setAnswerText(const std::string& text) {
  setText(textAnswer, text);
}

// Takes the number out of the displayed price. In English the symbol comes first, so the number is
// the second piece; otherwise it is the first. An empty answer gives an empty string, and an
// English text without a blank throws, so callers that handle input catch it.
std::string CanvasGame::getAnswerString() const {
  const std::string text = answerText();
  if (text.empty()) return "";
  const std::vector<std::string> pieces = splitBlanks(text);
  if (!isEnglish()) return pieces[0];
  if (pieces.size() < 2)
    throw std::runtime_error("answer \"" + text + "\" has no number after the symbol");
  return pieces[1];
}

std::string CanvasGame::getPriceWithMoneda(const std::string& price) const {
  return priceText(price, item ? item->getMoneda() : "€");
}

// The symbol is part of the text, so a digit cannot just be appended: "12 €" is reduced to "12",
// becomes "125" and gets its symbol again.
std::string CanvasGame::getAnswerWithMoneda(const std::string& number) const {
  if (!item) return "";
  const std::string current = getAnswerString();
  return getPriceWithMoneda(current + number);
}

void CanvasGame::buttonClick(const std::string& num) {
  if (isValidate) return;
  try {
    const std::string text = answerText();
    // An empty answer can only begin with a digit here; once there is text, other labels are let
    // through, except a second decimal point.
    if (!text.empty() || isWholeNumber(num)) {
      if (text.find('.') == std::string::npos || num != ".")
        setAnswerText(getAnswerWithMoneda(num));
    }
    // A point pressed on an empty answer was skipped above and becomes "0.", so the text still
    // starts with a digit.
    if (answerText().empty() && num == ".") setAnswerText(getAnswerWithMoneda("0."));
  } catch (const std::exception& e) {
    Logs::error(std::string("Es Controlat: ") + e.what());
    setAnswerText("");
  }
}

void CanvasGame::buttonClickDeleteAll() {
  setAnswerText("");
}

void CanvasGame::buttonClickDeleteOne() {
  setAnswerText("");
}

// Returns the answer in hundredths, which finishGame() divides by 100. "12.5" becomes "12.50" and
// then 1250; "3.456" is cut, not rounded, to 345; "7" gives 700. An empty answer gives 0.
float CanvasGame::getNumberAnswerFinish() const {
  std::string s = getAnswerString();
  for (char& c : s)
    if (c == ',') c = '.';
  const std::size_t dot = s.find('.');
  if (dot != std::string::npos) {
    const std::size_t decimals = s.size() - dot - 1;
    if (decimals > 2)
      s = s.substr(0, dot + 3);
    else if (decimals == 1)
      s += "0";
    else if (decimals == 0)
      s += "00";
  } else {
    s += "00";
  }
  std::string digits;
  for (char c : s)
    if (c != '.') digits += c;
  float value = 0;
  const char* first = digits.data();
  const char* last = first + digits.size();
  // The fixed format refuses exponents, and anything left over after the number makes the answer
  // invalid.
  const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
  if (ec != std::errc() || end != last)
    throw std::runtime_error("answer \"" + answerText() + "\" is not a number");
  return value;
}

void CanvasGame::buttonClickValidate() {
  if (isValidate) return;
  try {
    // Turns away an empty answer and zero without closing the question, so the player can go on
    // typing.
    if (!(getNumberAnswerFinish() > 0)) return;
    finishGame();
  } catch (const std::exception& e) {
    Logs::error(std::string("Es Controlat: ") + e.what());
    setAnswerText("");
  }
}

bool CanvasGame::onKey(const engine::KeyEvent& key) {
  const std::string& k = key.key;
  if (nothingToDraw_) return false;  // only the way back is left
  // Return is taken even while the reveal is still running, so it cannot reach the panel as
  // another answer.
  if (k == "Return" && shown(canvasFinish)) {
    // The result panel takes Return only once its next button is there to press.
    if (shown(buttonNextFinish)) ButtonClickNext();
    return true;
  }
  // The panel is asked before the hint keys, so a mode can claim F or H for itself.
  if (panel().onKey(k)) return true;
  if (k == "F") {
    buttonClickHelp50();
    return true;
  }
  if (k == "H" && panel().offersReset()) {
    buttonClickNewPregunta();
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------
// Grading and the reveal

void CanvasGame::finishGame() {
  // Clears what the last verdict left behind; the result panel opens further down, before the
  // reveal has filled these in again.
  show(imageThumb, false);
  show(textPreuReal, false);
  show(buttonNextFinish, false);
  show(textInfo, false);
  show(textPoints, false);
  show(imageInfo, false);
  setText(textTantXcent, "");
  placeAt(imageInfo, positionInfoEsquerra);
  setSprite(imageInfo, spriteSpeechEsquerra);
  show(buttonBuy, !isOffline);

  if (isValidate) return;
  // Set before any points are given, so a second call cannot grade or pay the same question twice.
  isValidate = true;
  if (timer) timer->pause();

  const float a = getNumberAnswerFinish() / 100.0f;
  const float p = correctAnswer;
  const Grading::Result result = gradeNow(panel().gradingMode(), p, {a, isTrueButton});
  esCorrecte = result.right;
  setText(textTantXcent, result.closeness);
  setText(textInfo, phraseText(result.phrase));
  panel().showChoice();
  const int points = result.points;
  // Read before the number is advanced below, because the statistics and the daily challenge
  // record the question just answered.
  const int nivell = GamePref::getNivell();
  GameStats::recordAnswer(GamePref::getGameMode(), item ? item->category_int() : 0, a, p,
                          esCorrecte, points, nivell, nivellMax);
  DailyChallenge::recordAnswer(nivell, a, p, points);

  if (esCorrecte) PlayGames::unlockArchievement(true);
  if (textPoints) {
    // Zero points disable the label, which would otherwise read "+ 0".
    textPoints->setEnabled(points > 0);
    textPoints->setText("+ " + std::to_string(points));
  }
  score() += points;
  GamePref::saveNivell(GamePref::getNivell() + 1);

  show(canvasFinish, true);
  show(canvasNumbers, false);
  show(canvas4Answers, false);
  // These two buttons are disabled, not hidden like the number pad and the four prices.
  setInteractable(b1MoreLess, false);
  setInteractable(b2MoreLess, false);
  show(textTantXcent, false);
  show(imageThumb, true);

  countPrice = 0;
  countTotal = 0;
  // Hands over to fixedUpdate(), which does nothing until this flag is set and clears it when the
  // reveal ends.
  isShowingPrices = true;
  if (animatorPreuReal) animatorPreuReal->stop();
  show(textPreuReal, true);
}

// countTotal measures the whole second of the reveal, while countPrice restarts each time a new
// random price is shown, a little over every 0.2 seconds. Once the second is over, the last part
// runs a single time.
void CanvasGame::fixedUpdate(float fixedDeltaTime) {
  if (!isShowingPrices) return;
  countPrice += fixedDeltaTime;
  countTotal += fixedDeltaTime;
  if (countTotal < 1.0f) {
    if (countPrice > 0.2f) {
      setText(textPreuReal, getPriceWithMoneda(createPriceRandom(correctAnswer)));
      countPrice = 0;
    }
    if (imageThumb) {
      imageThumb->gameObject().transform().rotation += fixedDeltaTime * 800.0f;
      imageThumb->gameObject().markDirty();
    }
    return;
  }
  if (imageThumb) {
    // The spin stops at an arbitrary angle, so the thumb is set upright before it shows the
    // verdict.
    imageThumb->gameObject().transform().rotation = 0;
    imageThumb->gameObject().markDirty();
  }
  setSprite(imageThumb, esCorrecte ? spriteThumbUp : spriteThumbDown);
  countAnswer(esCorrecte);
  isShowingPrices = false;
  showInfoComplete();
}

// Replaces the random prices with the real one and completes the result. The summary index counts
// from 0: after the first answer the stored number is 2, which gives 0.
void CanvasGame::showInfoComplete() {
  if (animatorPreuReal) animatorPreuReal->play(kPreuRealClip);
  // The real price's entrance carries the cheer of a right answer.
  if (esCorrecte) correctSound();
  setText(textPreuReal, getPriceWithMoneda(PriceRandom::formatF2(correctAnswer)));
  show(imageThumb, true);
  show(textTantXcent, true);

  // The question number has already moved on to the next question.
  recordForSummary(GamePref::getNivell() - 2, esCorrecte);

  // Until this button is shown, Return is swallowed by onKey() without moving on.
  show(buttonNextFinish, true);
  show(textInfo, true);
  show(textPoints, true);
  show(imageInfo, textInfo && !textInfo->text().empty());
  setPoints();
}

// ---------------------------------------------------------------------------------------
// The choice modes and the hints

std::optional<Item> CanvasGame::drawPricedItem() const {
  const int chosen = GamePref::getCategory();
  // Collects the products of one category that have a price and have not been asked in this game;
  // lines that give no product are passed over.
  auto priced = [&](int categori) {
    std::vector<Item> left;
    for (const std::string& line : ReadFromResources::getItemsCategori(categori)) {
      const std::string key = ReadFromResources::productKey(line);
      if (std::find(premis().begin(), premis().end(), key) != premis().end()) continue;
      // The player's chosen category is passed even when the list searched is the wider one.
      std::optional<Item> product = ReadFromResources::itemFromLine(line, chosen);
      if (product && product->preu() > 0) left.push_back(std::move(*product));
    }
    return left;
  };
  std::vector<Item> left = priced(chosen);
  // Once the chosen category has run out, all categories are searched; a game already using all of
  // them has nothing wider to try.
  if (left.empty() && chosen != 0) left = priced(0);
  if (left.empty()) {
    Logs::error("CanvasGame: no product with a price left for four prices");
    return std::nullopt;
  }
  return left[ctx().random->range(0, static_cast<int>(left.size()))];
}

void CanvasGame::pressButton(engine::Button* button) {
  if (button) engine().click(button->gameObject());
}

void CanvasGame::setButtonAnswers() {
  // Uses a temporary four-price panel, so it works in any mode and leaves the game's own panel as
  // it is.
  if (item) FourChoicesPanel(*this).prepare(*item);
}

void CanvasGame::prepareAnswer() {
  // The fifty-fifty can be bought once per question, so each new question makes it available
  // again.
  isAjuda50Used_ = false;
  setText(textAjuda, "");
  show(panelAjuda, false);
  for (const auto& price : textsPriceAjuda) setText(price, std::to_string(priceAjuda));
  if (!item) return;
  try {
    // A panel that fails to prepare is logged, and the question stays on screen.
    panel().prepare(*item);
  } catch (const std::exception& e) {
    Logs::error(std::string("Es Controlat: ") + e.what());
  }
}

void CanvasGame::buttonClickValidate(int num) {
  if (isValidate) return;
  engine::Button* button = getButton(num);
  // A price the fifty-fifty took away can no longer be chosen.
  if (!shown(button)) return;
  // The price on the button is treated as if typed, so its label must have the layout that
  // getAnswerString() takes apart.
  setAnswerText(textOf(labelOf(button)));
  buttonClickValidate();
}

void CanvasGame::buttonConfirmTrueFalse(bool isTrue) {
  if (isValidate) return;
  // Stored first because finishGame() passes it to the grading. The answer text must already hold
  // a price above zero, or the press is ignored.
  isTrueButton = isTrue;
  buttonClickValidate();
}

void CanvasGame::buttonClickHelp50() {
  // A hint helps with an open question only; after the answer it would change nothing.
  if (isValidate || !item || isAjuda50Used_) return;
  if (!CoinsHelper::haveCoins(priceAjuda)) {
    Util::showToast(this, Idioma::getText("no_coins"), kNoCoinsToastSeconds);
    return;
  }
  // The hint is given before it is paid for, so a panel that throws costs the player no coins.
  panel().help50();
  isAjuda50Used_ = true;
  payHint();
}

void CanvasGame::payHint() {
  CoinsHelper::downCoins(priceAjuda);
  if (!textCoinsSpent) return;
  // The label's place and colour are noted once, before its first flight. A later payment may find
  // it moved and half faded, and would take that for its resting state.
  if (!costHomeKnown_) {
    costHome_ = textCoinsSpent->gameObject().transform().localPosition;
    costColour_ = textCoinsSpent->color();
    costHomeKnown_ = true;
  }
  setText(textCoinsSpent, "-" + std::to_string(priceAjuda));
  startRoutine(flyCost());
}

engine::Task CanvasGame::flyCost() {
  // Each flight takes a new number. When a second payment comes during the first, flight 1 sees
  // that the counter is 2 and ends at its next frame without touching the label.
  const int flight = ++costFlights_;
  if (!textCoinsSpent) co_return;
  const engine::Color colour = costColour_;
  show(textCoinsSpent, true);
  const double start = ctx().gameClock ? ctx().gameClock->time() : 0;
  for (;;) {
    if (flight != costFlights_ || !textCoinsSpent) co_return;  // a newer payment took over
    // Without a game clock the flight counts as finished at once, so the loop cannot run forever.
    const double t = ctx().gameClock ? ctx().gameClock->time() - start : kCostFlightSeconds;
    if (t >= kCostFlightSeconds) break;
    // f goes from 0 to 1. Halfway, at 0.5, the label has covered half the distance and keeps 0.75
    // of its opacity, so most of the fading falls in the second half.
    const float f = static_cast<float>(t) / kCostFlightSeconds;
    placeAt(textCoinsSpent, costHome_ + engine::Vec3{0, kCostFlightDistance * f, 0});
    engine::Color c = colour;
    c.a = colour.a * (1.0f - f * f);
    textCoinsSpent->setColor(c);
    co_await engine::nextFrame();
  }
  if (flight != costFlights_ || !textCoinsSpent) co_return;
  // Colour and place are restored before hiding, so the label is not left faded and displaced.
  textCoinsSpent->setColor(colour);
  placeAt(textCoinsSpent, costHome_);
  show(textCoinsSpent, false);
}

void CanvasGame::buttonClickNewPregunta() {
  // Only a typed answer can be cleared; elsewhere the coins would buy nothing.
  if (!panel().offersReset() || isValidate || !item) return;
  if (!CoinsHelper::haveCoins(priceAjuda)) {
    Util::showToast(this, Idioma::getText("no_coins"), kNoCoinsToastSeconds);
    return;
  }
  // Only the typed answer is reset: the product stays, and a fifty-fifty already bought remains
  // used and its range stays on show.
  payHint();
  getNewPregunta();
}

}  // namespace valomir
