// The coin wallet: balance in the store, the registered counter, earning and spending,
// and the coin toasts.
#include <climits>

#include "coins/CoinsHelper.h"
#include "tests/coins/TestWorld.h"

namespace {

using testworld::World;
using valomir::CoinsHelper;

// Adds only a suite name to World. World::SetUp clears the static counter pointer and the
// in-flight count before each test, so a counter registered by one test is not seen by the next.
class Wallet : public World {};

// The balance goes into the store before the scene opens, because building the screen is what
// fills the counter.
TEST_F(Wallet, CounterShowsTheStoredBalanceWhenTheScreenIsBuilt) {
  prefs.setInt("game_coins", 73);
  open("WalletScene");
  EXPECT_EQ(text("Canvas/TextCoins")->text(), "73");
  EXPECT_EQ(CoinsHelper::textCoinsStatic(), text("Canvas/TextCoins"));
  EXPECT_EQ(CoinsHelper::getCoinsString(), "73");
}

// With no stored balance the sum starts at 0: 0 + 30 = 30, then 30 - 45 = -15. The last step
// leaves the store at 8 while the counter still reads -15.
TEST_F(Wallet, UpAndDownMoveTheStoreAndTheCounter) {
  open("WalletScene");
  CoinsHelper::upCoins(30);
  EXPECT_EQ(prefs.getInt("game_coins"), 30);
  EXPECT_EQ(text("Canvas/TextCoins")->text(), "30");
  CoinsHelper::downCoins(45);  // spenders test first; the wallet itself does not
  EXPECT_EQ(CoinsHelper::getCoins(), -15);
  EXPECT_EQ(text("Canvas/TextCoins")->text(), "-15");
  CoinsHelper::saveCoins(8);  // stores without refreshing
  EXPECT_EQ(CoinsHelper::getCoins(), 8);
  EXPECT_EQ(text("Canvas/TextCoins")->text(), "-15");
}

// The marker text tells "not refreshed" apart from "refreshed with the same 12". INT_MIN is in the
// list because negating it overflows.
TEST_F(Wallet, NonPositiveEarningsChangeNothingAndDoNotRefresh) {
  prefs.setInt("game_coins", 12);
  open("WalletScene");
  for (int coins : {0, -5, INT_MIN}) {
    text("Canvas/TextCoins")->setText("untouched");
    CoinsHelper::upCoins(coins);
    EXPECT_EQ(CoinsHelper::getCoins(), 12) << coins;
    EXPECT_EQ(text("Canvas/TextCoins")->text(), "untouched") << coins;
  }
}

// No scene is opened, so the answer has to come from the store alone. Asking for exactly the
// balance counts as having it.
TEST_F(Wallet, HaveCoinsAtTheBoundary) {
  prefs.setInt("game_coins", 20);
  struct Case {
    int ask;
    bool have;
  };
  for (Case c : {Case{19, true}, Case{20, true}, Case{21, false}, Case{0, true}, Case{-1, true}})
    EXPECT_EQ(CoinsHelper::haveCoins(c.ask), c.have) << c.ask;
}

// Plain int addition would overflow in both cases; the sum has to stay at the limit instead of
// wrapping to the other sign.
TEST_F(Wallet, SumsStopAtTheEndsOfTheBalance) {
  CoinsHelper::saveCoins(INT_MAX - 2);
  CoinsHelper::upCoins(10);
  EXPECT_EQ(CoinsHelper::getCoins(), INT_MAX);
  CoinsHelper::saveCoins(INT_MIN + 1);
  CoinsHelper::downCoins(5);
  EXPECT_EQ(CoinsHelper::getCoins(), INT_MIN);
}

// An amount of 0 still gets its toast although the balance stays at 40. The toast is there after
// 1.4 s and gone after 1.6 s, which brackets its lifetime.
TEST_F(Wallet, ToastVariantsShowTheAmountForOneAndAHalfSeconds) {
  prefs.setInt("game_coins", 40);
  open("WalletScene");
  CoinsHelper::upCoins(host(), 0);
  EXPECT_EQ(toastText(), "+ 0");
  EXPECT_EQ(CoinsHelper::getCoins(), 40);
  run(1.4);
  EXPECT_EQ(toasts().size(), 1u);
  run(0.2);
  EXPECT_TRUE(toasts().empty());

  CoinsHelper::downCoins(host(), 15);
  EXPECT_EQ(toastText(), "- 15");
  EXPECT_EQ(CoinsHelper::getCoins(), 25);
  // A toast on screen wins: no second one, but the coins still move.
  CoinsHelper::upCoins(host(), 5);
  EXPECT_EQ(toastText(), "- 15");
  EXPECT_EQ(CoinsHelper::getCoins(), 30);
  EXPECT_EQ(text("Canvas/TextCoins")->text(), "30");
}

// One coin short refuses the whole purchase. One more coin makes exactly 20, and spending them
// leaves 0.
TEST_F(Wallet, SpendingWithoutEnoughCoinsShowsNoCoinsAndKeepsTheBalance) {
  prefs.setInt("game_coins", 19);
  open("WalletScene");
  EXPECT_FALSE(CoinsHelper::trySpendCoins(host(), 20));
  EXPECT_EQ(CoinsHelper::getCoins(), 19);
  EXPECT_EQ(text("Canvas/TextCoins")->text(), "19");
  EXPECT_EQ(toastText(), "You don't have enough coins");

  // The refusal toast has to be gone first, or the last check could not show that a successful
  // purchase raises none.
  run(2);
  ASSERT_TRUE(toasts().empty());
  CoinsHelper::upCoins(1);
  EXPECT_TRUE(CoinsHelper::trySpendCoins(host(), 20));
  EXPECT_EQ(CoinsHelper::getCoins(), 0);
  EXPECT_EQ(text("Canvas/TextCoins")->text(), "0");
  EXPECT_TRUE(toasts().empty());
}

TEST_F(Wallet, ACounterFromAClosedScreenIsLeftAlone) {
  open("WalletScene");
  open("BareScene");
  CoinsHelper::upCoins(7);  // stored, shown nowhere, nothing touched
  EXPECT_EQ(CoinsHelper::getCoins(), 7);
  open("WalletScene");
  EXPECT_EQ(text("Canvas/TextCoins")->text(), "7");
}

TEST_F(Wallet, ACounterDestroyedWhileItsScreenStaysIsLeftAlone) {
  open("WalletScene");
  eng->destroy(*find("Canvas/TextCoins"));
  // Destruction is completed by later frames, so some game time has to pass before the object can
  // no longer be found.
  run(0.1);
  ASSERT_EQ(find("Canvas/TextCoins"), nullptr);
  EXPECT_EQ(CoinsHelper::textCoinsStatic(), nullptr);
  CoinsHelper::upCoins(4);  // stored; the counter that went is not touched
  CoinsHelper::downCoins(1);
  EXPECT_EQ(CoinsHelper::getCoins(), 3);
}

TEST_F(Wallet, TheLastCounterCreatedIsTheRegisteredOne) {
  open("WalletScene");
  engine::GameObject& other = eng->scene()->root().addChild("Other");
  auto& otherCounter = other.add<engine::Text>();
  auto helper = std::make_unique<CoinsHelper>();
  // Set before the helper is attached: the checks below run without a frame in between, so
  // registration and the first refresh happen inside addComponent.
  helper->TextCoins = &otherCounter;
  other.addComponent(std::move(helper));
  EXPECT_EQ(CoinsHelper::textCoinsStatic(), &otherCounter);
  EXPECT_EQ(otherCounter.text(), "0");
  CoinsHelper::upCoins(3);
  EXPECT_EQ(otherCounter.text(), "3");
  EXPECT_EQ(text("Canvas/TextCoins")->text(), "0");
}

}  // namespace
