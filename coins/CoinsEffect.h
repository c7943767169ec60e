// The coin bundle of a reward: labelled "+N", it sends its N coins one by one to the coin
// counter after a short pause, counting the label down, and hides itself at the end.
// It sits in the daily-gift toast; the end-of-game summary runs the same flight with its
// own timings through flyCoins().
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace valomir {

// One reward's flight: what flies, from where, to where, and its timings.
struct CoinFlight {
  std::string coinTemplate;                   // template of one coin (carries a CoinEffect)
  engine::Handle<engine::GameObject> origin;  // where coins are created (their parent)
  engine::Handle<engine::GameObject> target;  // the coin counter icon
  engine::Handle<engine::Text> label;         // the bundle's "+N" label
  engine::Handle<engine::GameObject> bundle;  // hidden when the flight ends
  int count = 10;                             // coins sent
  float flightTime = 0;                       // seconds per coin; 0 or less keeps the coin's own
  float interval = 0.15f;                     // seconds between two coins
  float firstWait = 1;                        // seconds before the first coin
  float finalWait = 0.2f;                     // seconds after the last coin, before hiding
};

class CoinsEffect : public engine::Component {
 public:
  // Timings of the daily-gift bundle.
  static constexpr float FLIGHT_TIME = 0.3f;
  static constexpr float INTERVAL = 0.15f;
  static constexpr float FIRST_WAIT = 1;
  static constexpr float FINAL_WAIT = 0.2f;

  // Name of the coin template.
  std::string coinEffectPref = "Coin";
  // The bundle's coin spot, where coins are created.
  engine::Handle<engine::GameObject> coinsNewCoins;
  // The coin counter icon; the daily gift sets it when it creates the toast.
  engine::Handle<engine::GameObject> coinsUpMeter;
  // The bundle, hidden when the animation ends.
  engine::Handle<engine::GameObject> paquetCoin;
  // The bundle's label.
  engine::Handle<engine::Text> textCoinDown;

  const char* typeName() const override { return "CoinsEffect"; }
  // Fields: coinEffectPref, coinsNewCoins, coinsUpMeter, paquetCoin, textCoinDown.
  void fields(engine::FieldBinder& f) override;
  // Labels the bundle "+" and the daily gift, then starts createCoinsEffect.
  void start() override;
  // The daily gift's flight, with the daily timings.
  engine::Task createCoinsEffect();

  // Sends the coins of `flight`; run it on a component that lives as long as the objects
  // it names. Coins that cannot be made are left to the reward owner's top-up.
  static engine::Task flyCoins(CoinFlight flight);
};

}  // namespace valomir
