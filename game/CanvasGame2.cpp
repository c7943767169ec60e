#include "game/CanvasGame2.h"

#include <algorithm>
#include <array>

#include "catalogue/AmazonWebService.h"
#include "catalogue/LivePicture.h"
#include "catalogue/ReadFromResources.h"
#include "core/ColorUtil.h"
#include "core/GamePref.h"
#include "core/Idioma.h"
#include "core/Logs.h"
#include "core/SceneManagerLumor.h"
#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Os.h"
#include "engine/Resources.h"
#include "engine/SoundPlayer.h"
#include "engine/Text.h"
#include "game/CanvasGame.h"
#include "game/Points.h"
#include "game/Timer.h"
#include "shell/HighContrast.h"
#include "shell/Util.h"

namespace valomir {

namespace {

void show(engine::GameObject* object, bool on) {
  if (object) object->setActive(on);
}
void show(engine::Component* widget, bool on) {
  if (widget) widget->gameObject().setActive(on);
}
void setText(engine::Text* text, const std::string& value) {
  if (text) text->setText(value);
}
std::string textOf(const engine::Text* text) {
  return text ? text->text() : "";
}
void setSprite(engine::Image* image, const engine::SpritePtr& sprite) {
  if (image) image->setSprite(sprite);
}
engine::SpritePtr spriteOf(const engine::Image* image) {
  return image ? image->sprite() : nullptr;
}
float worldY(const engine::Component* widget) {
  return widget->gameObject().worldMatrix().ty;
}

// How many offline draws may be tried for a product not yet played in this game.
constexpr int kOfflineTries = 20;

}  // namespace

void CanvasGame2::fields(engine::FieldBinder& f) {
  f.field("isValidate", isValidate);
  f.field("nivellMax", nivellMax);
  f.field("timer", timer);
  f.field("textScore", textScore);
  f.field("textNivell", textNivell);
  f.field("textPointsSumar", textPointsSumar);
  f.field("textDescription", textDescription);
  f.field("textCategory", textCategory);
  f.field("imageGame", imageGame);
  f.field("imageCategory", imageCategory);
  f.field("loading", loading);
  f.field("textDescription2", textDescription2);
  f.field("textCategory2", textCategory2);
  f.field("imageGame2", imageGame2);
  f.field("imageCategory2", imageCategory2);
  f.field("loading2", loading2);
  f.field("anim", anim);
  f.field("buttonBuy", buttonBuy);
  f.field("imageVerdict", imageVerdict);
  f.field("spriteRight", spriteRight);
  f.field("spriteWrong", spriteWrong);
  f.field("sprites", sprites);
  f.field("correctAnswer", correctAnswer);
  f.field("priceFirst", priceFirst);
  f.field("category", category);
  f.field("idioma", idioma);
  f.field("potEntrar", potEntrar);
  f.field("esCorrecte", esCorrecte);
  f.field("userAnswer", userAnswer);
  f.field("isOffline", isOffline);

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
  score = GamePref::getPoints();

  timer = getComponent<Timer>();
  if (timer) {
    timer->setEnabled(true);
    timer->isUPDateTExtOrImage = false;
  } else {
    Logs::error("CanvasGame2: no Timer on " + gameObject().name() + "; answers earn the floor");
  }
  const int chosen = GamePref::getCategory();
  if (chosen >= 1 && chosen <= static_cast<int>(sprites.size())) {
    setSprite(imageCategory, sprites[chosen - 1]);
    setSprite(imageCategory2, sprites[chosen - 1]);
  }
  category = chosen;
  idioma = Idioma::getIdioma();
  Util::screenOn();
  setPoints();
  setText(textNivell, "");
  if (textPointsSumar) {
    pointsHome_ = textPointsSumar->gameObject().transform().localPosition;
    show(textPointsSumar, false);
  }

  isOffline = !AmazonWebService::hasProducts(category, idioma);
  if (isOffline) {
    Logs::warn(AmazonWebService::isAvailable()
                   ? "CanvasGame2: no live products for this category; playing the shipped lists"
                   : "CanvasGame2: live products are unavailable (" +
                         AmazonWebService::unavailableReason() + "); playing the shipped lists");
    Util::showToast(this, Idioma::getText("live_unavailable"), 2.5f);
  }
  show(buttonBuy, !isOffline);
  played_.clear();
  item.reset();
  itemFirst.reset();
  secondReady_ = false;

  startLoader();
  potEntrar = true;
  isFirtsTime = true;
}

void CanvasGame2::resetGame() {
  GamePref::savePoints(0);
  GamePref::saveNivell(1);
  GamePref::inicialitzarEncertsErrades();
  CanvasGame::premis.fill("");
  CanvasGame::encerts.fill(false);
  CanvasGame::score = 0;
  score = 0;
  isFirtsTime = true;
}

void CanvasGame2::startLoader() {
  drawing_ = true;
  if (isOffline) {
    offlineResult_ = drawOffline();
    return;
  }
  thread = ItemLoader::start(category, idioma);
}

bool CanvasGame2::loaderEnded() const {
  if (!drawing_) return false;
  return isOffline || (thread && thread->ended());
}

std::optional<Item> CanvasGame2::takeLoaded() {
  drawing_ = false;
  if (isOffline) return std::exchange(offlineResult_, std::nullopt);
  std::optional<Item> result = thread ? thread->take() : std::nullopt;
  thread.reset();
  return result;
}

std::optional<Item> CanvasGame2::drawOffline() {
  // The list reader avoids ten keys; the first place and the latest ones are those.
  std::array<std::string, 10> avoid{};
  if (itemFirst) avoid[0] = itemFirst->imatge();
  for (std::size_t i = 0; i < played_.size() && i < 9; ++i)
    avoid[i + 1] = played_[played_.size() - 1 - i];
  std::optional<Item> drawn;
  for (int attempt = 0; attempt < kOfflineTries; ++attempt) {
    drawn = ReadFromResources::drawRandomItem(avoid);
    if (!drawn || std::find(played_.begin(), played_.end(), drawn->imatge()) == played_.end())
      break;
  }
  if (!drawn) Logs::error("CanvasGame2: no product left to draw");
  return drawn;
}

void CanvasGame2::update(float) {
  if (!potEntrar || !loaderEnded()) return;
  std::optional<Item> drawn = takeLoaded();
  if (!drawn) {
    // A failed live draw is tried again at once; the shipped lists have nothing more.
    if (!isOffline) {
      startLoader();
      potEntrar = true;
    }
    return;
  }
  item = std::move(drawn);
  played_.push_back(item->imatge());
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

  if (timer) timer->startTime();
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

  if (isFirtsTime) {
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
    isFirtsTime = false;
    startLoader();
    potEntrar = true;
  } else {
    secondReady_ = true;
    startLoader();
    potEntrar = false;
  }
}

// ---------------------------------------------------------------------------------------
// Answers

engine::Color CanvasGame2::pointsColor(bool right) {
  if (HighContrast::isOn()) return right ? HighContrast::right() : HighContrast::wrong();
  const std::optional<engine::Color> colour =
      ColorUtil::hexToColor(right ? kColorRight : kColorWrong);
  return colour ? *colour : engine::Color{};
}

bool CanvasGame2::verdict(int userAnswer, float first, float second) {
  return userAnswer == 1 ? first >= second : second >= first;
}

void CanvasGame2::buttonClickValidate(int answerNumber) {
  try {
    // Only a product shown in the second place can be compared with the first.
    if (isValidate || !secondReady_ || !item || !itemFirst) return;
    if (answerNumber != 1 && answerNumber != 2) {
      Logs::error("Es Controlat: no answer button " + std::to_string(answerNumber));
      return;
    }
    userAnswer = answerNumber;
    startRoutine(answer());
  } catch (const std::exception& e) {
    Logs::error(std::string("Es Controlat: ") + e.what());
  }
}

engine::Task CanvasGame2::answer() {
  if (isValidate) co_return;
  isValidate = true;
  secondReady_ = false;
  if (timer) timer->pause();

  esCorrecte = verdict(userAnswer, priceFirst, correctAnswer);
  const int points = esCorrecte ? (timer ? Points::get(*timer, 1000) : 50) : 0;
  score += points;

  // What the summary shows of this answer.
  const int index = GamePref::getNivell() - 1;
  if (index >= 0 && index < static_cast<int>(CanvasGame::premis.size())) {
    CanvasGame::premis[index] = item ? item->imatge() : "";
    CanvasGame::encerts[index] = esCorrecte;
  }
  if (esCorrecte) {
    GamePref::incrementarEncerts();
    correctSound();
  } else {
    GamePref::incrementarErrades();
  }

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
    setSprite(imageVerdict, esCorrecte ? spriteRight : spriteWrong);
    show(imageVerdict, true);
  }
  if (!textPointsSumar) {
    setPoints();
  }

  co_await engine::wait(0.7f);
  if (GamePref::getNivell() != nivellMax) {
    isValidate = false;
    GamePref::saveNivell(GamePref::getNivell() + 1);
    potEntrar = true;
    // The second place shows the loading sign until the held product is let in.
    if (!loaderEnded()) show(loading2, true);
    co_return;
  }
  co_await engine::wait(0.2f);
  setPoints();
  lastGameWasGame2 = true;
  engine().loadScene(SceneManagerLumor::FinishScene);
}

void CanvasGame2::fixedUpdate(float) {
  if (!pointsFloating_ || !textPointsSumar || !textScore) return;
  if (worldY(textPointsSumar) < worldY(textScore)) {
    textPointsSumar->gameObject().transform().localPosition.y += kPointsRise;
    textPointsSumar->gameObject().markDirty();
    return;
  }
  pointsFloating_ = false;
  show(textPointsSumar, false);
  setPoints();
  textPointsSumar->setText("");
  textPointsSumar->gameObject().transform().localPosition = pointsHome_;
}

void CanvasGame2::ButtonClickOpenURL() {
  if (isOffline || !item || item->url().empty()) return;
  ctx().os->openUrl(item->url());
}

void CanvasGame2::setPoints() {
  setText(textScore, std::to_string(score));
  GamePref::savePoints(score);
  CanvasGame::score = score;
}

void CanvasGame2::getNewPregunta() {
  setText(textNivell, std::to_string(GamePref::getNivell()) + "/" + std::to_string(nivellMax));
  isValidate = false;
}

void CanvasGame2::correctSound() {
  if (auto* player = getComponent<engine::SoundPlayer>()) player->play();
}

void CanvasGame2::onDisable() {
  Util::screenOff();
}

bool CanvasGame2::onKey(const engine::KeyEvent& key) {
  if (key.key == "1" || key.key == "Left" || key.key == "Up") {
    buttonClickValidate(1);
    return true;
  }
  if (key.key == "2" || key.key == "Right" || key.key == "Down") {
    buttonClickValidate(2);
    return true;
  }
  return false;
}

}  // namespace valomir
