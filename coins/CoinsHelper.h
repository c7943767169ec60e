// The coin wallet: the balance lives in the preference store under "game_coins" and is
// shown on the coin counter of the screen that is open. A screen that shows the counter
// carries a CoinsHelper whose TextCoins is that counter; the one created last is the
// registered counter for the whole process.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace engine {
class Text;
}

namespace valomir {

class CoinsHelper : public engine::Component {
 public:
  // Preference key of the balance.
  static constexpr const char* gameCoins = "game_coins";
  // Seconds a coin toast ("+ 10", "- 20", "no_coins") stays on screen.
  static constexpr float TOAST_SECONDS = 1.5f;
  // The registered coin counter, kept in the session; reads as null once the widget went
  // with its screen.
  static engine::Handle<engine::Text>& textCoinsStatic();

  // Coins already stored that the counter does not show yet, because they are still flying
  // to it: a reward is stored when it is decided, and the flight only animates the counter.
  // Class-wide, kept in the session.
  static int& coinsInFlight();

  // The balance; 0 when absent.
  static int getCoins();
  // The balance in decimal digits.
  static std::string getCoinsString();
  // Stores the balance; the counter is not refreshed.
  static void saveCoins(int coins);
  // Adds `coins` when positive and refreshes the counter; 0 or less does nothing.
  static void upCoins(int coins);
  // Shows the toast "+ coins" with `owner` timing it, then upCoins(coins).
  static void upCoins(engine::Component* owner, int coins);
  // Takes `coins` off without looking at the balance, then refreshes the counter.
  static void downCoins(int coins);
  // Shows the toast "- coins" with `owner` timing it, then downCoins(coins).
  static void downCoins(engine::Component* owner, int coins);
  // Whether the balance is at least `coins`.
  static bool haveCoins(int coins);
  // Sets the registered counter, when it still exists, to the bare balance (less the coins
  // still in flight).
  static void updateCoins();
  // Stores a reward of `coins` at once and holds the counter back by as many, to be shown
  // coin by coin by coinLanded(). 0 or less does nothing.
  static void creditWithFlight(int coins);
  // One flying coin reached the counter: it shows one more of what is already stored.
  static void coinLanded();
  // A flight of `coins` ended (finished, cut short or never shown): the counter shows what
  // of it had not landed yet.
  static void endFlight(int coins);
  // Shows the toast of the translation "no_coins" (a spender without enough coins).
  static void showNoCoins(engine::Component* owner);
  // Spends `coins` when the balance allows it; otherwise shows the "no_coins" toast and
  // leaves the balance alone. Whether the coins were spent.
  static bool trySpendCoins(engine::Component* owner, int coins);

  // The text widget of this screen's coin counter.
  engine::Handle<engine::Text> TextCoins;

  const char* typeName() const override { return "CoinsHelper"; }
  // Fields: TextCoins.
  void fields(engine::FieldBinder& f) override;
  // Registers TextCoins as the counter and shows the stored balance on it.
  void awake() override;

 private:
  static void saveClamped(std::int64_t coins);
};

}  // namespace valomir
