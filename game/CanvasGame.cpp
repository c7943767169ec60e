#include "game/CanvasGame.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "catalogue/AmazonWebService.h"
#include "catalogue/LivePicture.h"
#include "catalogue/ReadFromResources.h"
#include "coins/CoinsHelper.h"
#include "core/GamePref.h"
#include "core/Idioma.h"
#include "core/Logs.h"
#include "core/TextScript.h"
#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Os.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "engine/SoundPlayer.h"
#include "engine/Text.h"
#include "game/CanvasGame2.h"
#include "game/DailyChallenge.h"
#include "game/Frases.h"
#include "game/GameStats.h"
#include "game/MoveEffect.h"
#include "game/Points.h"
#include "game/PriceRandom.h"
#include "game/StringUtil.h"
#include "game/Timer.h"
#include "services/PlayGames.h"
#include "shell/Util.h"

namespace valomir {

namespace {

void show(engine::GameObject* object, bool on) {
  if (object) object->setActive(on);
}
void show(engine::Component* widget, bool on) {
  if (widget) widget->gameObject().setActive(on);
}
bool shown(const engine::GameObject* object) {
  return object && object->activeInHierarchy();
}
void setText(engine::Text* text, const std::string& value) {
  if (text) text->setText(value);
}
void setSprite(engine::Image* image, const engine::SpritePtr& sprite) {
  if (image) image->setSprite(sprite);
}
void setInteractable(engine::Button* button, bool on) {
  if (button) button->setInteractable(on);
}
void placeAt(engine::Component* widget, const engine::Vec3& position) {
  if (!widget) return;
  widget->gameObject().transform().localPosition = position;
  widget->gameObject().markDirty();
}

// Splits at every blank, keeping empty pieces.
std::vector<std::string> splitBlanks(const std::string& text) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find(' ', from);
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
  if (*first == '+') ++first;
  const auto [end, ec] = std::from_chars(first, last, value);
  return ec == std::errc() && end == last && first != last;
}

}  // namespace

void CanvasGame::fields(engine::FieldBinder& f) {
  f.field("isValidate", isValidate);
  f.field("nivellMax", nivellMax);
  f.field("timer", timer);
  f.field("textScore", textScore);
  f.field("textNivell", textNivell);
  f.field("textDescription", textDescription);
  f.field("textCategory", textCategory);
  f.field("textPoints", textPoints);
  f.field("textPreuReal", textPreuReal);
  f.field("textInfo", textInfo);
  f.field("textTantXcent", textTantXcent);
  f.field("textAnswer", textAnswer);
  f.field("imageGame", imageGame);
  f.field("imageCategory", imageCategory);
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
  f.field("buttonBuy", buttonBuy);
  f.field("buttonNextFinish", buttonNextFinish);
  f.field("loading", loading);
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
  f.field("sprites", sprites);
  f.field("animatorPreuReal", animatorPreuReal);
  f.field("correctAnswer", correctAnswer);
  f.field("category", category);
  f.field("idioma", idioma);
  f.field("urlItem", urlItem);
  f.field("localPositionB1", localPositionB1);
  f.field("localPositionB2", localPositionB2);
  f.field("destiPositionB1", destiPositionB1);
  f.field("destiPositionB2", destiPositionB2);
  f.field("positionInfoEsquerra", positionInfoEsquerra);
  f.field("positionInfoDreta", positionInfoDreta);
  f.field("isOffline", isOffline);
  f.field("isShowingPrices", isShowingPrices);
  f.field("potEntrar", potEntrar);
  f.field("countPrice", countPrice);
  f.field("countTotal", countTotal);
  f.field("isTrueButton", isTrueButton);
  f.field("esCorrecte", esCorrecte);
  f.field("priceAjuda", priceAjuda);
  f.field("panelAjuda", panelAjuda);
  f.field("textAjuda", textAjuda);
  f.field("textsPriceAjuda", textsPriceAjuda);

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

void CanvasGame::start() {
  CanvasGame2::lastGameWasGame2 = false;
  premis.fill("");
  encerts.fill(false);
  score = GamePref::getPoints();

  timer = getComponent<Timer>();
  if (timer) {
    timer->setEnabled(true);
    // In this scene the clock only measures the answer time.
    timer->isUPDateTExtOrImage = false;
  } else {
    Logs::error("CanvasGame: no Timer on " + gameObject().name() + "; answers earn the floor");
  }

  const int chosen = GamePref::getCategory();
  if (chosen != 0 && chosen >= 1 && chosen <= static_cast<int>(sprites.size()))
    setSprite(imageCategory, sprites[chosen - 1]);
  category = chosen;
  idioma = Idioma::getIdioma();

  isOffline = DailyChallenge::playing || !wantsLive(category, idioma);
  if (isOffline && !DailyChallenge::playing && !offlineBySetting())
    Util::showToast(this, Idioma::getText("live_unavailable"), 2.5f);

  Util::screenOn();
  setPoints();
  setText(textNivell, "");

  if (GamePref::getNivell() == 1)
    GameStats::beginGame(GamePref::getGameMode(), DailyChallenge::playing);
  if (isOffline) {
    if (getNewRandomItemFromResources()) showItem();
  } else {
    loadItemThread();
    potEntrar = true;
    getNewPregunta();
  }
  setCanvas();
}

bool CanvasGame::offlineBySetting() {
  return engine::context().settings
             ? engine::context().settings->getBool("isOffline", VALOMIR_DEFAULT_OFFLINE)
             : VALOMIR_DEFAULT_OFFLINE;
}

bool CanvasGame::wantsLive(int category, const std::string& idioma) {
  if (offlineBySetting()) return false;
  if (AmazonWebService::hasProducts(category, idioma)) return true;
  Logs::warn(AmazonWebService::isAvailable()
                 ? "CanvasGame: no live products for this category; playing the shipped lists"
                 : "CanvasGame: live products are unavailable (" +
                       AmazonWebService::unavailableReason() + "); playing the shipped lists");
  return false;
}

void CanvasGame::loadItemThread() {
  if (isOffline) return;
  potEntrar = false;
  thread = ItemLoader::start(category, idioma);
}

void CanvasGame::update(float) {
  if (!thread || !thread->ended() || !potEntrar) return;
  std::optional<Item> drawn = thread->take();
  thread.reset();
  // Four different prices cannot be made for a product priced 0.
  if (drawn && !(drawn->preu() > 0) && GamePref::getGameMode() == GamePref::TEMA_JOC_2_4ANWSERS)
    drawn.reset();
  if (!drawn) {
    // The draw failed: another at once, and the first product that arrives is shown.
    loadItemThread();
    potEntrar = true;
    return;
  }
  item = std::move(drawn);
  showItem();
}

bool CanvasGame::getNewRandomItemFromResources() {
  if (DailyChallenge::playing) {
    std::optional<Item> daily = DailyChallenge::itemFor(GamePref::getNivell());
    if (!daily) return false;
    item = std::move(daily);
    return true;
  }
  std::optional<Item> drawn = ReadFromResources::drawRandomItem(premis);
  // Four different prices cannot be made for a product priced 0.
  if (drawn && !(drawn->preu() > 0) && GamePref::getGameMode() == GamePref::TEMA_JOC_2_4ANWSERS)
    drawn = drawPricedItem();
  if (!drawn) {
    Logs::error("CanvasGame: no product left to draw");
    return false;
  }
  item = std::move(drawn);
  return true;
}

void CanvasGame::showItem() {
  if (!item) return;
  correctAnswer = item->preu();
  urlItem = item->url();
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

engine::Task CanvasGame::showLiveItem() {
  const std::string url = item->imatge();
  std::shared_ptr<engine::PendingHttp> download = LivePicture::download(url);
  // The predicate holds a plain pointer: the frame's own reference keeps the request alive.
  const engine::PendingHttp* request = download.get();
  co_await engine::until([request] { return request->done(); });
  setSprite(imageGame, LivePicture::sprite(url, download->response()));
  setUpQuestion();
  co_await engine::wait(0.3f);
  loadItemThread();
}

void CanvasGame::setUpQuestion() {
  setCanvas();
  isValidate = false;
  if (timer) timer->startTime();
  setText(textDescription, item->titol());
  setText(textCategory, item->category());
  show(imageGame, true);
  if (category == 0) {
    const int n = item->category_int();
    if (n >= 1 && n <= static_cast<int>(sprites.size())) setSprite(imageCategory, sprites[n - 1]);
  }
  getNewPregunta();
  show(loading, false);
  prepareAnswer();
}

void CanvasGame::setCanvas() {
  show(canvasFinish, false);
  show(canvasNumbers, true);
  const int mode = GamePref::getGameMode();
  if (mode == GamePref::TEMA_JOC_2_4ANWSERS) {
    show(canvasNumbers, false);
    show(canvas4Answers, true);
  } else if (mode == GamePref::TEMA_JOC_3_TRUE_FALSE || mode == GamePref::TEMA_JOC_4_MORE_OR_LESS) {
    show(canvasNumbers, false);
    show(canvasTrueFalse, true);
    setInteractable(b1MoreLess, true);
    setInteractable(b2MoreLess, true);
    placeAt(b1MoreLess, localPositionB1);
    placeAt(b2MoreLess, localPositionB2);
    show(b1MoreLess, true);
    show(b2MoreLess, true);
    if (mode == GamePref::TEMA_JOC_4_MORE_OR_LESS) {
      setSprite(image2Answers1, spriteArrowDown);
      setSprite(image2Answers2, spriteArrowUp);
    }
  }
}

void CanvasGame::getNewPregunta() {
  setAnswerText("");
  setText(textNivell, std::to_string(GamePref::getNivell()) + "/" + std::to_string(nivellMax));
  isValidate = false;
}

void CanvasGame::setPoints() {
  setText(textScore, std::to_string(score));
  GamePref::savePoints(score);
}

void CanvasGame::ButtonClickNext() {
  if (GamePref::getNivell() > nivellMax) {
    if (DailyChallenge::playing) {
      DailyChallenge::finish();
      engine().loadScene(DailyChallenge::kScene);
      return;
    }
    engine().loadScene(kFinishScene);
    return;
  }
  potEntrar = true;
  if (!isOffline) {
    // The frame loop shows the held product as soon as its loader has ended.
    show(loading, true);
    return;
  }
  if (getNewRandomItemFromResources()) showItem();
}

void CanvasGame::ButtonClickOpenURL() {
  // Offline products have no page; the result panel is the only place the button lives.
  if (isOffline || !shown(canvasFinish) || urlItem.empty()) return;
  ctx().os->openUrl(urlItem);
}

void CanvasGame::onDisable() {
  Util::screenOff();
  DailyChallenge::leaveGame();
}

void CanvasGame::correctSound() {
  if (auto* player = getComponent<engine::SoundPlayer>()) player->play();
}

engine::Button* CanvasGame::getButton(int num) const {
  switch (num) {
    case 1:
      return b1;
    case 2:
      return b2;
    case 3:
      return b3;
    default:
      return b4;
  }
}

std::string CanvasGame::createPriceRandom(float preu) {
  return PriceRandom::createPriceRandom(preu, *ctx().random);
}

// ---------------------------------------------------------------------------------------
// The answer: typing, price texts and reading it back

bool CanvasGame::isEnglish() const {
  return Idioma::getIdioma() == Idioma::ENGLISH;
}

std::string CanvasGame::answerText() const {
  return textAnswer ? textAnswer->text() : "";
}

void CanvasGame::setAnswerText(const std::string& text) {
  setText(textAnswer, text);
}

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
  const std::string symbol = item ? item->getMoneda() : "€";
  return isEnglish() ? symbol + " " + price : price + " " + symbol;
}

std::string CanvasGame::getAnswerWithMoneda(const std::string& number) const {
  if (!item) return "";
  const std::string current = getAnswerString();
  return getPriceWithMoneda(current + number);
}

void CanvasGame::buttonClick(const std::string& num) {
  if (isValidate) return;
  try {
    const std::string text = answerText();
    if (!text.empty() || isWholeNumber(num)) {
      if (text.find('.') == std::string::npos || num != ".")
        setAnswerText(getAnswerWithMoneda(num));
    }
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
  const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
  if (ec != std::errc() || end != last)
    throw std::runtime_error("answer \"" + answerText() + "\" is not a number");
  return value;
}

void CanvasGame::buttonClickValidate() {
  if (isValidate) return;
  try {
    if (!(getNumberAnswerFinish() > 0)) return;
    finishGame();
  } catch (const std::exception& e) {
    Logs::error(std::string("Es Controlat: ") + e.what());
    setAnswerText("");
  }
}

bool CanvasGame::onKey(const engine::KeyEvent& key) {
  const std::string& k = key.key;
  // The choice modes press their buttons, so a removed or closed button stays unpressable.
  if (shown(canvas4Answers) && k.size() == 1 && k[0] >= '1' && k[0] <= '4') {
    pressButton(getButton(k[0] - '0'));
    return true;
  }
  if (shown(canvasTrueFalse) && (k == "Left" || k == "Right")) {
    pressButton(k == "Left" ? b1MoreLess : b2MoreLess);
    return true;
  }
  if (k == "H") {
    buttonClickNewPregunta();
    return true;
  }
  if (k.size() == 1 && ((k[0] >= '0' && k[0] <= '9') || k[0] == '.')) {
    if (!shown(canvasNumbers)) return false;
    buttonClick(k);
    return true;
  }
  if (k == "Backspace") {
    if (!shown(canvasNumbers)) return false;
    buttonClickDeleteOne();
    return true;
  }
  if (k == "Return") {
    // The result panel takes Return only once its next button is there to press.
    if (shown(canvasFinish)) {
      if (buttonNextFinish && shown(&buttonNextFinish->gameObject())) ButtonClickNext();
      return true;
    }
    if (!isValidate && shown(canvasNumbers)) {
      buttonClickValidate();
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------------------
// Grading and the reveal

void CanvasGame::finishGame() {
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
  isValidate = true;
  if (timer) timer->pause();

  const float a = getNumberAnswerFinish() / 100.0f;
  const float p = correctAnswer;
  const int mode = GamePref::getGameMode();
  const int timePoints = timer ? Points::get(*timer, 1000) : 50;
  const int points = grade(mode, a, p, timePoints);
  const int nivell = GamePref::getNivell();
  GameStats::recordAnswer(mode, item ? item->category_int() : 0, a, p, esCorrecte, points, nivell,
                          nivellMax);
  DailyChallenge::recordAnswer(nivell, a, p, points);

  if (esCorrecte) PlayGames::unlockArchievement(true);
  if (textPoints) {
    textPoints->setEnabled(points > 0);
    textPoints->setText("+ " + std::to_string(points));
  }
  score += points;
  GamePref::saveNivell(GamePref::getNivell() + 1);

  show(canvasFinish, true);
  show(canvasNumbers, false);
  show(canvas4Answers, false);
  setInteractable(b1MoreLess, false);
  setInteractable(b2MoreLess, false);
  show(textTantXcent, false);
  show(imageThumb, true);

  countPrice = 0;
  countTotal = 0;
  isShowingPrices = true;
  if (animatorPreuReal) animatorPreuReal->stop();
  show(textPreuReal, true);
}

int CanvasGame::grade(int mode, float a, float p, int timePoints) {
  const float t = static_cast<float>(timePoints);
  // The share of the time points that answer a earns on price p (a price of 0 has no
  // share to give, so a right answer on it earns the time points).
  auto share = [&]() -> int { return p > 0 ? static_cast<int>(a / p * t) : timePoints; };

  if (mode == GamePref::TEMA_JOC_1_NUMBERS || mode < 1 || mode > 4) {
    if (a == p) {
      setText(textTantXcent, "100%");
      setText(textInfo, Frases::getStringMuyBien() + " " + Idioma::getText("valomir"));
      esCorrecte = true;
      return timePoints;
    }
    if (a > p) {
      setText(textTantXcent, "");
      setText(textInfo, Frases::getStringPasado());
      esCorrecte = false;
      return 0;
    }
    const float q = a / p * 100.0f;
    setText(textTantXcent, PriceRandom::formatFixed(q, 0) + "%");
    if (q >= 85.0f) {
      setText(textInfo, Frases::getStringMuyBien());
      esCorrecte = true;
    } else if (q >= 70.0f) {
      setText(textInfo, Frases::getStringBien());
      esCorrecte = true;
    } else if (q >= 50.0f) {
      setText(textInfo, Frases::getStringRegular());
      esCorrecte = true;
    } else {
      setText(textInfo, Frases::getStringPoco());
      esCorrecte = false;
    }
    return share();
  }

  if (mode == GamePref::TEMA_JOC_2_4ANWSERS) {
    esCorrecte = a == p;
  } else if (mode == GamePref::TEMA_JOC_3_TRUE_FALSE) {
    esCorrecte = isTrueButton ? a == p : a != p;
  } else {
    esCorrecte = isTrueButton ? p >= a : p <= a;
  }
  setText(textInfo, esCorrecte ? Frases::getStringCorrecto() : Frases::getStringIncorrecto());

  if (mode != GamePref::TEMA_JOC_2_4ANWSERS) {
    // The chosen button stays and slides outward; the other goes.
    engine::Button* chosen = isTrueButton ? b1MoreLess : b2MoreLess;
    engine::Button* other = isTrueButton ? b2MoreLess : b1MoreLess;
    if (chosen) {
      MoveEffect* slide = chosen->getComponent<MoveEffect>();
      if (!slide) slide = &chosen->gameObject().add<MoveEffect>();
      slide->desti = isTrueButton ? destiPositionB1 : destiPositionB2;
    }
    show(other, false);
    if (isTrueButton) {
      placeAt(imageInfo, positionInfoDreta);
      setSprite(imageInfo, spriteSpeechDret);
    }
  }
  return esCorrecte ? share() : 0;
}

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
    imageThumb->gameObject().transform().rotation = 0;
    imageThumb->gameObject().markDirty();
  }
  if (esCorrecte) {
    setSprite(imageThumb, spriteThumbUp);
    GamePref::incrementarEncerts();
  } else {
    setSprite(imageThumb, spriteThumbDown);
    GamePref::incrementarErrades();
  }
  isShowingPrices = false;
  showInfoComplete();
}

void CanvasGame::showInfoComplete() {
  if (animatorPreuReal) animatorPreuReal->play(kPreuRealClip);
  // The real price's entrance carries the cheer of a right answer.
  if (esCorrecte) correctSound();
  setText(textPreuReal, getPriceWithMoneda(PriceRandom::formatF2(correctAnswer)));
  show(imageThumb, true);
  show(textTantXcent, true);

  const int index = GamePref::getNivell() - 2;
  if (index >= 0 && index < static_cast<int>(encerts.size())) {
    encerts[index] = esCorrecte;
    premis[index] = item ? item->imatge() : "";
  }

  show(buttonNextFinish, true);
  show(textInfo, true);
  show(textPoints, true);
  show(imageInfo, textInfo && !textInfo->text().empty());
  setPoints();
}

// ---------------------------------------------------------------------------------------
// The choice modes and the hints

namespace {

// Attempts at a made-up price that differs from those already on the buttons; a real
// price of at least 0.01 needs a handful, so running out means a price of 0 got through.
constexpr int kMaxPriceAttempts = 10000;
// Seconds the "no_coins" toast stays.
constexpr float kNoCoinsToastSeconds = 1.5f;

bool isChoiceMode34(int mode) {
  return mode == GamePref::TEMA_JOC_3_TRUE_FALSE || mode == GamePref::TEMA_JOC_4_MORE_OR_LESS;
}

engine::Text* labelOf(const engine::Button* button) {
  return button ? button->gameObject().getComponentInChildren<engine::Text>() : nullptr;
}

}  // namespace

std::optional<Item> CanvasGame::drawPricedItem() const {
  const int chosen = GamePref::getCategory();
  auto priced = [&](int categori) {
    std::vector<Item> left;
    for (const std::string& line : ReadFromResources::getItemsCategori(categori)) {
      const std::string key = ReadFromResources::productKey(line);
      if (std::find(premis.begin(), premis.end(), key) != premis.end()) continue;
      std::optional<Item> product = ReadFromResources::itemFromLine(line, chosen);
      if (product && product->preu() > 0) left.push_back(std::move(*product));
    }
    return left;
  };
  std::vector<Item> left = priced(chosen);
  if (left.empty() && chosen != 0) left = priced(0);
  if (left.empty()) {
    Logs::error("CanvasGame: no product with a price left for four prices");
    return std::nullopt;
  }
  return left[ctx().random->range(0, static_cast<int>(left.size()))];
}

std::string CanvasGame::buttonLabel(const engine::Button* button) const {
  const engine::Text* label = labelOf(button);
  return label ? label->text() : "";
}

void CanvasGame::pressButton(engine::Button* button) {
  if (button) engine().click(button->gameObject());
}

void CanvasGame::setButtonAnswers() {
  if (!item) return;
  const float preu = item->preu();
  std::vector<std::string> prices{PriceRandom::formatF2(preu)};
  for (int attempt = 0; prices.size() < 4 && attempt < kMaxPriceAttempts; ++attempt) {
    std::string made = createPriceRandom(preu);
    if (std::find(prices.begin(), prices.end(), made) == prices.end())
      prices.push_back(std::move(made));
  }
  if (prices.size() < 4)
    Logs::error("CanvasGame: only " + std::to_string(prices.size()) + " different prices for " +
                item->imatge() + "; the other buttons stay away");
  StringUtil::Shuffle(prices);
  for (int i = 0; i < 4; ++i) {
    engine::Button* button = getButton(i + 1);
    const bool used = i < static_cast<int>(prices.size());
    // The answer is empty here, so each label is the plain price text.
    setText(labelOf(button), used ? getAnswerWithMoneda(prices[i]) : "");
    show(button, used);
    setInteractable(button, used);
  }
}

void CanvasGame::prepareAnswer() {
  isAjuda50Used_ = false;
  shownAnswer_.clear();
  setText(textAjuda, "");
  show(panelAjuda, false);
  for (engine::Text* price : textsPriceAjuda) setText(price, std::to_string(priceAjuda));
  if (!item) return;
  try {
    const int mode = GamePref::getGameMode();
    const float preu = item->preu();
    if (mode == GamePref::TEMA_JOC_2_4ANWSERS) {
      setButtonAnswers();
    } else if (mode == GamePref::TEMA_JOC_3_TRUE_FALSE) {
      const bool real = ctx().random->range(0, 1000) < 500;
      shownAnswer_ =
          getAnswerWithMoneda(real ? PriceRandom::formatF2(preu) : createPriceRandom(preu));
      setAnswerText(shownAnswer_);
    } else if (mode == GamePref::TEMA_JOC_4_MORE_OR_LESS) {
      shownAnswer_ = getAnswerWithMoneda(createPriceRandom(preu));
      setAnswerText(shownAnswer_);
      // The same two buttons ask "true or false?" in mode 3; here they ask which way.
      for (auto [button, tag] : {std::pair{b1MoreLess, "more"}, std::pair{b2MoreLess, "less"}}) {
        TextScript* label =
            button ? button->gameObject().getComponentInChildren<TextScript>() : nullptr;
        if (label) label->setTagName(tag);
      }
    }
  } catch (const std::exception& e) {
    Logs::error(std::string("Es Controlat: ") + e.what());
  }
}

void CanvasGame::buttonClickValidate(int num) {
  if (isValidate) return;
  engine::Button* button = getButton(num);
  // A price the fifty-fifty took away can no longer be chosen.
  if (!button || !button->gameObject().activeInHierarchy()) return;
  setAnswerText(buttonLabel(button));
  buttonClickValidate();
}

void CanvasGame::buttonConfirmTrueFalse(bool isTrue) {
  if (isValidate) return;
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
  if (GamePref::getGameMode() == GamePref::TEMA_JOC_2_4ANWSERS)
    hideTwoWrongPrices();
  else
    showPriceRange();
  isAjuda50Used_ = true;
  CoinsHelper::downCoins(priceAjuda);
}

void CanvasGame::hideTwoWrongPrices() {
  const std::string real = getPriceWithMoneda(PriceRandom::formatF2(correctAnswer));
  std::vector<engine::Button*> wrong;
  for (int num = 1; num <= 4; ++num) {
    engine::Button* button = getButton(num);
    if (button && button->gameObject().activeSelf() && buttonLabel(button) != real)
      wrong.push_back(button);
  }
  for (int removed = 0; removed < 2 && !wrong.empty(); ++removed) {
    const int at = ctx().random->range(0, static_cast<int>(wrong.size()));
    show(wrong[at], false);
    wrong.erase(wrong.begin() + at);
  }
}

void CanvasGame::showPriceRange() {
  // A window half the price wide, placed at random around it so that neither its middle
  // nor its ends give the price away, with its ends rounded outward to a plain step.
  const double preu = std::max(0.0, static_cast<double>(correctAnswer));
  const double offset = ctx().random->range(0.1f, 0.4f);
  const double step = preu >= 10 ? 1.0 : (preu >= 1 ? 0.1 : 0.01);
  const double low = std::max(0.0, std::floor(preu * (1.0 - offset) / step) * step);
  double high = std::ceil(preu * (1.5 - offset) / step) * step;
  if (high <= low) high = low + step;
  setText(textAjuda, getPriceWithMoneda(PriceRandom::formatF2(static_cast<float>(low))) +
                         " \u2013 " +
                         getPriceWithMoneda(PriceRandom::formatF2(static_cast<float>(high))));
  show(panelAjuda, true);
}

void CanvasGame::buttonClickNewPregunta() {
  if (isValidate || !item) return;
  if (!CoinsHelper::haveCoins(priceAjuda)) {
    Util::showToast(this, Idioma::getText("no_coins"), kNoCoinsToastSeconds);
    return;
  }
  CoinsHelper::downCoins(priceAjuda);
  getNewPregunta();
  // In modes 3 and 4 the answer is the price put up to be judged, which stays with the
  // rest of the question; clearing it would leave nothing to answer.
  if (isChoiceMode34(GamePref::getGameMode())) setAnswerText(shownAnswer_);
}

}  // namespace valomir
