/*
 * Runs the cycle that draws a product, hands it to the game and grades the answer. A draw either
 * finishes at once from the shipped lists or runs in a loader; update polls it and, when potEntrar
 * allows, moves the product into item and calls productArrived. drawing_ stays true from startDraw
 * until takeDrawn, so one draw is not taken twice. The score and the answer records live in the
 * session rather than in the object, so the summary can read them after the scene changes.
 */
#include "game/QuestionController.h"

#include "catalogue/AmazonWebService.h"
#include "core/GamePref.h"
#include "core/Idioma.h"
#include "core/Logs.h"
#include "core/SceneManagerLumor.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/FieldBinder.h"
#include "engine/Settings.h"
#include "engine/SoundPlayer.h"
#include "game/DailyChallenge.h"
#include "game/Timer.h"
#include "game/Widgets.h"
#include "shell/Util.h"

namespace valomir {

using namespace widgets;

namespace {

struct GameTally {
  int score = 0;
  std::array<std::string, 10> premis{};
  std::array<bool, 10> encerts{};
};

// The three accessors below return references into this one session object, so a write through
// them is seen by both games and the summary.
GameTally& tally() {
  return engine::session().get<GameTally>();
}

}  // namespace

int& QuestionController::score() {
  return tally().score;
}

std::array<std::string, 10>& QuestionController::premis() {
  return tally().premis;
}

std::array<bool, 10>& QuestionController::encerts() {
  return tally().encerts;
}

void QuestionController::bindSharedFields(engine::FieldBinder& f) {
  f.field("isValidate", isValidate);
  f.field("nivellMax", nivellMax);
  f.field("timer", timer);
  f.field("textScore", textScore);
  f.field("textNivell", textNivell);
  f.field("textDescription", textDescription);
  f.field("textCategory", textCategory);
  f.field("imageGame", imageGame);
  f.field("imageCategory", imageCategory);
  f.field("loading", loading);
  f.field("buttonBuy", buttonBuy);
  f.field("sprites", sprites);
  f.field("correctAnswer", correctAnswer);
  f.field("category", category);
  f.field("idioma", idioma);
  f.field("potEntrar", potEntrar);
  f.field("esCorrecte", esCorrecte);
  f.field("isOffline", isOffline);
}

void QuestionController::beginGame() {
  // Must come before setPoints below, which writes the session's score back to the store.
  score() = GamePref::getPoints();

  timer = getComponent<Timer>();
  if (timer) {
    timer->setEnabled(true);
    // In the game scenes the clock only measures the answer time.
    timer->isUPDateTExtOrImage = false;
  } else {
    Logs::error(std::string(typeName()) + ": no Timer on " + gameObject().name() +
                "; answers earn the floor");
  }

  // liveHasProducts and startDraw work from these two copies, so they must be set before either
  // runs. Categories count from 1: category 3 takes sprites[2], and a number outside the list
  // leaves the picture alone.
  category = GamePref::getCategory();
  idioma = Idioma::getIdioma();
  if (category >= 1 && category <= static_cast<int>(sprites.size()))
    setSprite(imageCategory, sprites[category - 1]);

  Util::screenOn();
  setPoints();
  setText(textNivell, "");
}

bool QuestionController::offlineBySetting() {
  return engine::context().settings
             ? engine::context().settings->getBool("isOffline", VALOMIR_DEFAULT_OFFLINE)
             : VALOMIR_DEFAULT_OFFLINE;
}

bool QuestionController::liveHasProducts() const {
  if (AmazonWebService::hasProducts(category, idioma)) return true;
  const std::string who = typeName();
  Logs::warn(AmazonWebService::isAvailable()
                 ? who + ": no live products for this category; playing the shipped lists"
                 : who + ": live products are unavailable (" +
                       AmazonWebService::unavailableReason() + "); playing the shipped lists");
  return false;
}

void QuestionController::toastLiveUnavailable(const std::optional<engine::Vec3>& position) {
  engine::GameObject* toast =
      Util::showToastFrom(this, Util::TOAST_TEMPLATE, Idioma::getText("live_unavailable"), 2.5f);
  if (toast && position) {
    toast->transform().localPosition = *position;
    toast->markDirty();
  }
}

void QuestionController::showCounter() {
  setText(textNivell, std::to_string(GamePref::getNivell()) + "/" + std::to_string(nivellMax));
  isValidate = false;
}

void QuestionController::setPoints() {
  setText(textScore, std::to_string(score()));
  GamePref::savePoints(score());
}

void QuestionController::correctSound() {
  if (auto* player = getComponent<engine::SoundPlayer>()) player->play();
}

bool QuestionController::isEnglish() {
  return Idioma::getIdioma() == Idioma::ENGLISH;
}

std::string QuestionController::priceText(const std::string& number, const std::string& symbol) {
  return isEnglish() ? symbol + " " + number : number + " " + symbol;
}

Grading::Result QuestionController::gradeNow(int mode, float price,
                                             const Grading::Answer& answer) const {
  // Without a clock an answer counts as given when the time ran out: it earns the floor.
  int clock = Grading::kDefaultClockSeconds;
  // Seconds equal to the full clock give 1000 - 200 x 5 = 0 points, which timePoints lifts to its
  // floor of 50.
  int seconds = clock;
  if (timer) {
    clock = timer->timeSeconds;
    seconds = timer->getSecondsPlayed();
    // This only logs; the clock is passed on unchanged and timePoints counts it as 1.
    if (clock < 1)
      Logs::warn("Points: timeSeconds " + std::to_string(clock) + " is below 1; using 1");
  }
  return Grading::grade(mode, price, answer, seconds, clock);
}

void QuestionController::recordForSummary(int index, bool right) {
  // The records have 10 places, so with a larger nivellMax the later questions are left out of the
  // summary.
  if (index < 0 || index >= static_cast<int>(encerts().size())) return;
  // Without a product an empty key overwrites the place, so no key from an earlier game remains
  // there.
  premis()[index] = item ? item->imatge() : "";
  encerts()[index] = right;
}

void QuestionController::countAnswer(bool right) {
  if (right)
    GamePref::incrementarEncerts();
  else
    GamePref::incrementarErrades();
}

void QuestionController::openSummary() {
  // A daily challenge is closed and goes to its own scene in place of the usual summary.
  if (DailyChallenge::playing()) {
    DailyChallenge::finish();
    engine().loadScene(DailyChallenge::kScene);
    return;
  }
  engine().loadScene(SceneManagerLumor::FinishScene);
}

void QuestionController::startDraw() {
  drawing_ = true;
  if (isOffline) {
    // The result waits here until update takes it, so both sources deliver through the same path.
    offlineResult_ = drawOffline();
    return;
  }
  thread = ItemLoader::start(category, idioma, productsToAvoid());
}

bool QuestionController::drawEnded() const {
  if (!drawing_) return false;
  // An offline draw counts as ended even when it found nothing; a live one needs a loader that has
  // finished.
  return isOffline || (thread && thread->ended());
}

std::optional<Item> QuestionController::takeDrawn() {
  drawing_ = false;
  // The exchange empties the slot. A plain move would leave the optional engaged, holding a
  // moved-from item.
  if (isOffline) return std::exchange(offlineResult_, std::nullopt);
  // The result has to be taken out before the reset below destroys the loader.
  std::optional<Item> result = thread ? thread->take() : std::nullopt;
  thread.reset();
  return result;
}

void QuestionController::useShippedLists() {
  isOffline = true;
  thread.reset();  // stops the live draw at once
  show(buttonBuy, false);
  // A draw that was pending is replaced by an offline one and drawing_ stays true, so update still
  // finds a result to take. With none pending, the next startDraw uses the lists.
  if (drawing_) offlineResult_ = drawOffline();
  Logs::info(std::string(typeName()) + ": going on with the shipped lists" +
             (drawing_ ? (offlineResult_ ? "; next product drawn" : "; no product drawn") : ""));
}

void QuestionController::update(float) {
  // Checked before potEntrar, so the switch takes effect even while no product may be shown. Since
  // useShippedLists sets isOffline, it runs once per switch.
  if (!isOffline && AmazonWebService::shippedListsChosen.load()) useShippedLists();
  if (!potEntrar) return;
  if (!drawEnded()) {
    // The draw runs on a worker thread: look again next frame.
    engine().keepAwake();
    return;
  }
  std::optional<Item> drawn = takeDrawn();
  // A product the game cannot ask is treated exactly like a failed draw.
  if (drawn && !canAsk(*drawn)) drawn.reset();
  if (!drawn) {
    // A failed live draw is tried again at once, and the first product that arrives is
    // shown; the shipped lists have nothing more to give.
    if (!isOffline) {
      // takeDrawn has cleared drawing_, so without a new start drawEnded would stay false and the
      // wait would not end.
      startDraw();
      potEntrar = true;
    }
    return;
  }
  // productArrived gets no argument, so item must hold the product before the call.
  item = std::move(drawn);
  productArrived();
}

void QuestionController::onDisable() {
  // Undoes the screenOn of beginGame.
  Util::screenOff();
}

}  // namespace valomir
