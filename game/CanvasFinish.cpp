#include "game/CanvasFinish.h"

#include "coins/CoinEffect.h"
#include "coins/CoinsEffect.h"
#include "coins/CoinsHelper.h"
#include "core/GamePref.h"
#include "core/Idioma.h"
#include "core/Logs.h"
#include "core/SceneManagerLumor.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "game/CanvasGame.h"
#include "game/CanvasGame2.h"
#include "game/Frases.h"
#include "services/GPSID.h"
#include "services/PlayGames.h"
#include "shell/Util.h"

namespace valomir {

namespace {

void setText(engine::Text* text, const std::string& value) {
  if (text) text->setText(value);
}

}  // namespace

void CanvasFinish::fields(engine::FieldBinder& f) {
  f.field("textCoins", textCoins);
  f.field("textActual", textActual);
  f.field("textBest", textBest);
  f.field("textCompleto", textCompleto);
  f.field("textEncerts", textEncerts);
  f.field("textErrades", textErrades);
  f.field("imagesPremis", imagesPremis);
  f.field("imagesCross", imagesCross);
  f.field("imagesCheck", imagesCheck);
  f.field("coinEffectPref", coinEffectPref);
  f.field("coinsNewCoins", coinsNewCoins);
  f.field("coinsUpMeter", coinsUpMeter);
  f.field("paquetCoin", paquetCoin);
  f.field("textCoinDown", textCoinDown);
  f.field("coinsToUp", coinsToUp);
  f.field("finishCoins", finishCoins);
  f.field("colorSemitransparent", colorSemitransparent);
  f.field("imageTema", imageTema);
  f.field("sprite", sprite);
  f.field("spriteGame2", spriteGame2);
  f.method("openLeaderBoard", [this](const std::string&) { openLeaderBoard(); });
  f.method("openAchivements", [this](const std::string&) { openAchivements(); });
  f.method("sharePoints", [this](const std::string&) { sharePoints(); });
  f.method("buttonClickSiguiente", [this](const std::string&) { buttonClickSiguiente(); });
}

std::string CanvasFinish::closingPhrase(int encerts) {
  if (encerts >= 8) return Frases::getStringMuyBienJugado();
  if (encerts >= 5) return Frases::getStringBienJugado();
  return Frases::getStringMal();
}

std::string CanvasFinish::thumbnailName(const std::string& premi) {
  // The same folder the question's picture came from.
  const std::string folder = Idioma::getIdioma() == Idioma::ENGLISH ? "images/en/" : "images/";
  return folder + premi;
}

void CanvasFinish::onEnable() {
  // The summary and its reward belong to the game that just ended: showing the screen
  // again (an object switched off and on) must not pay a second time.
  if (shown_) return;
  shown_ = true;
  showSummary();
  // A finished game is a good moment for the day's backup of the store: what it decided
  // is committed, and nothing moves yet.
  if (ctx().prefs) ctx().prefs->backupIfDue();
}

void CanvasFinish::showSummary() {
  // The two-product game keeps a score of its own: its best, its leaderboard, its
  // picture; no mode's best or achievements are touched by it.
  const bool game2 = CanvasGame2::lastGameWasGame2();
  const int mode = GamePref::getGameMode();
  if (imageTema && game2) {
    imageTema->setSprite(spriteGame2);
  } else if (imageTema) {
    if (mode >= 1 && mode <= static_cast<int>(sprite.size()))
      imageTema->setSprite(sprite[mode - 1]);
    else
      Logs::warn("CanvasFinish: no picture for game mode " + std::to_string(mode));
  }

  // The best score and the reward are decided here, and stored together before anything
  // is shown: the flight that follows only animates the counter.
  engine::PrefBatch batch(ctx().prefs);
  const int score = GamePref::getPoints();
  if (game2)
    GamePref::saveBestScoreGame2(score);
  else
    GamePref::saveBestScore(score);
  const int best = game2 ? GamePref::getBestScoreGame2() : GamePref::getBestScore();
  setText(textActual.get(), std::to_string(score));
  setText(textBest.get(), Idioma::getText("score_best") + " " + std::to_string(best));
  const int encerts = GamePref::getEncerts();
  setText(textEncerts.get(), std::to_string(encerts));
  setText(textErrades.get(), std::to_string(GamePref::getErrades()));
  setText(textCompleto.get(), closingPhrase(encerts));

  showThumbnails();

  if (game2) {
    PlayGames::reportScore(best, GPSID::leaderboard_dos_productos());
  } else {
    PlayGames::unlockArchievement(false);
    PlayGames::reportScore(best);
  }

  startReward(score);
}

void CanvasFinish::showThumbnails() {
  engine::Resources* resources = ctx().resources;
  for (std::size_t i = 0; i < CanvasGame::premis().size(); ++i) {
    engine::Image* thumb = i < imagesPremis.size() ? imagesPremis[i].get() : nullptr;
    if (thumb) {
      const std::string& premi = CanvasGame::premis()[i];
      engine::SpritePtr picture;
      if (!premi.empty() && resources) picture = resources->sprite(thumbnailName(premi));
      if (!picture && !premi.empty())
        Logs::warn("CanvasFinish: no picture " + thumbnailName(premi));
      thumb->setSprite(picture);
    }
    // Right and wrong differ in shape, not only by the tint: a check on the right ones.
    if (CanvasGame::encerts()[i]) {
      if (i < imagesCheck.size() && imagesCheck[i]) imagesCheck[i]->gameObject().setActive(true);
      continue;
    }
    if (thumb) thumb->setColor(colorSemitransparent);
    if (i < imagesCross.size() && imagesCross[i]) imagesCross[i]->gameObject().setActive(true);
  }
}

void CanvasFinish::startReward(int score) {
  if (score < MIN_SCORE_REWARD) {
    if (paquetCoin) paquetCoin->setActive(false);
    return;
  }
  finishCoins = CoinsHelper::getCoins() + coinsToUp;
  CoinsHelper::creditWithFlight(coinsToUp);
  flightHeld_ = std::max(coinsToUp, 0);
  const std::string label = "+" + std::to_string(coinsToUp);
  setText(textCoins.get(), label);
  // The coins count this label down as they leave; when the scene gives them a label of
  // their own, it starts from the same reward.
  if (textCoinDown && textCoinDown != textCoins) textCoinDown->setText(label);
  startRoutine(coinFlight());
}

engine::Task CanvasFinish::coinFlight() {
  CoinFlight flight;
  flight.coinTemplate = coinEffectPref;
  flight.origin = coinsNewCoins;
  flight.target = coinsUpMeter;
  flight.label = textCoinDown;
  flight.bundle = paquetCoin;
  flight.count = coinsToUp;
  flight.flightTime = 0;  // the coin's own flight time
  flight.interval = COIN_INTERVAL;
  flight.firstWait = COIN_FIRST_WAIT;
  flight.finalWait = COIN_FINAL_WAIT;
  return CoinsEffect::flyCoins(std::move(flight));
}

void CanvasFinish::onDisable() {
  stopCoinFlight();
  // The reward is stored already; the counter shows whatever had not landed yet.
  CoinsHelper::endFlight(flightHeld_);
  flightHeld_ = 0;
}

// Coins still in the air are paid by the top-up, so none of them may land later (when the
// summary is shown again) and pay a second time.
void CanvasFinish::stopCoinFlight() {
  if (!coinsNewCoins) return;
  for (CoinEffect* coin : coinsNewCoins->getComponentsInChildren<CoinEffect>()) {
    coin->isLerping = false;
    engine::GameObject& object = coin->gameObject();
    if (object.destroyRequested()) continue;
    object.setActive(false);
    engine().destroy(object);
  }
}

void CanvasFinish::openLeaderBoard() {
  if (CanvasGame2::lastGameWasGame2())
    PlayGames::showLeaderBoard(GPSID::leaderboard_dos_productos());
  else
    PlayGames::showLeaderBoardGameMode();
}

void CanvasFinish::openAchivements() {
  PlayGames::showArchivementsStatic();
}

void CanvasFinish::sharePoints() {
  Util::share(Util::getShareText());
}

void CanvasFinish::buttonClickSiguiente() {
  if (CanvasGame2::lastGameWasGame2()) {
    // The two-product game has no category of its own to go through: a fresh game of it.
    CanvasGame2::resetGame();
    SceneManagerLumor::openSceneStatic(SceneManagerLumor::GameSceneGame2);
    return;
  }
  SceneManagerLumor::goToScene(GamePref::getCategory());
}

}  // namespace valomir
