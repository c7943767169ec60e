// The end-of-game summary of "FinishScene". When it is shown it stores the best score of
// the mode and language, shows the score, the best score, a closing phrase, the right and
// wrong counts and one thumbnail per question (the wrong ones tinted and crossed, the right
// ones checked), reports
// to the games service, and pays the reward: coins fly one by one to the coin counter, each
// credited as it lands, and whatever has not landed when the summary closes is credited
// then, so a game that earned the reward always leaves the wallet exactly coinsToUp higher.
// Its buttons play again with the same mode and category, share, and open the leaderboard
// or the achievements.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/Routine.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace valomir {

class CanvasFinish : public engine::Component {
 public:
  // Lowest final score that earns the reward.
  static constexpr int MIN_SCORE_REWARD = 2;
  // Timings of the reward's coins.
  static constexpr float COIN_FIRST_WAIT = 1;
  static constexpr float COIN_INTERVAL = 0.1f;
  static constexpr float COIN_FINAL_WAIT = 0.2f;

  // --- fields set by the scene (and the summary's own state), in this order ---
  engine::Handle<engine::Text> textCoins;                   // reward label, "+" and the reward
  engine::Handle<engine::Text> textActual;                  // final score of this game
  engine::Handle<engine::Text> textBest;                    // best score of the mode and language
  engine::Handle<engine::Text> textCompleto;                // closing phrase
  engine::Handle<engine::Text> textEncerts;                 // right answers
  engine::Handle<engine::Text> textErrades;                 // wrong answers
  std::vector<engine::Handle<engine::Image>> imagesPremis;  // thumbnails of questions 1 to 10
  std::vector<engine::Handle<engine::Image>>
      imagesCross;  // cross over each thumbnail, hidden at first
  std::vector<engine::Handle<engine::Image>>
      imagesCheck;                                   // check on each thumbnail, hidden at first
  std::string coinEffectPref = "Coin";               // template of the flying coin
  engine::Handle<engine::GameObject> coinsNewCoins;  // where the coins start
  engine::Handle<engine::GameObject> coinsUpMeter;   // the coin counter they fly to
  engine::Handle<engine::GameObject> paquetCoin;     // the reward group
  engine::Handle<engine::Text> textCoinDown;         // label each coin counts down
  int coinsToUp = 10;                                // coins paid as the reward
  int finishCoins = 0;                               // balance the wallet must reach; 0: no reward
  engine::Color colorSemitransparent{1, 1, 1, 0.35f};  // tint of wrong answers' thumbnails
  engine::Handle<engine::Image> imageTema;             // picture of the game mode
  std::vector<engine::SpritePtr> sprite;               // mode pictures, mode n at n - 1
  engine::SpritePtr spriteGame2;                       // picture of the two-product game

  // --- button handlers ---
  // The leaderboard of the current mode.
  void openLeaderBoard();
  // The achievements.
  void openAchivements();
  // Shares the translation of "compartir_punts" with the product name in it.
  void sharePoints();
  // Plays again: a new two-product game after one, else a game of the stored mode and category.
  void buttonClickSiguiente();

  // The closing phrase for `encerts` right answers.
  static std::string closingPhrase(int encerts);
  // The picture resource of a product key in the current language's folder.
  static std::string thumbnailName(const std::string& premi);

  const char* typeName() const override { return "CanvasFinish"; }
  // Every field above by its name; handlers: openLeaderBoard, openAchivements,
  // sharePoints, buttonClickSiguiente.
  void fields(engine::FieldBinder& f) override;
  // Shows the summary and decides the reward (once, the first time it is shown).
  void onEnable() override;
  // Credits whatever part of the reward has not landed yet.
  void onDisable() override;

 private:
  void showSummary();
  void showThumbnails();
  void startReward(int score);
  engine::Task coinFlight();
  void stopCoinFlight();
  bool shown_ = false;
  // Coins of the reward still held back from the counter while they fly.
  int flightHeld_ = 0;
};

}  // namespace valomir
