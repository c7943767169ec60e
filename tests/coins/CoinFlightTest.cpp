// Flying coins: the label counts down, each coin lands on the recorded target position at
// the first fixed step after its flight time and credits exactly one coin.
#include "coins/CoinEffect.h"
#include "coins/CoinsEffect.h"
#include "coins/CoinsHelper.h"
#include "tests/coins/TestWorld.h"

namespace {

using testworld::World;
using valomir::CoinEffect;
using valomir::CoinsEffect;
using valomir::CoinsHelper;

class CoinFlight : public World {};

TEST(CoinLabel, CountsDownToTheEmptyText) {
  struct Case {
    const char* before;
    const char* after;
  };
  for (Case c :
       {Case{"+10", "+9"}, Case{"+2", "+1"}, Case{"+1", ""}, Case{"+ 3 ", "+2"}, Case{"4", "+3"},
        Case{"+0", ""}, Case{"abc", "abc"}, Case{"", ""}, Case{"+1x", "+1x"}})
    EXPECT_EQ(CoinEffect::countDown(c.before), c.after) << c.before;
}

TEST_F(CoinFlight, ACoinLandsOnTheRecordedTargetAtTheFirstStepAfterItsTime) {
  open("WalletScene");
  engine::GameObject* icon = find("Canvas/CoinIcon");
  // An origin moved and scaled, so that canvas and local positions differ.
  engine::GameObject& origin = eng->scene()->root().addChild("Origin");
  origin.transform().localPosition = {-100, -200, 0};
  origin.transform().scale = {2, 2, 1};
  engine::GameObject* coin = eng->instantiate("Coin", &origin);
  ASSERT_NE(coin, nullptr);
  auto* effect = coin->getComponent<CoinEffect>();
  ASSERT_NE(effect, nullptr);
  EXPECT_FLOAT_EQ(effect->timeTakenDuringLerp, 0.2f);
  engine::GameObject& labelObject = eng->scene()->root().addChild("Label");
  auto& label = labelObject.add<engine::Text>();
  label.setText("+3");
  CoinsHelper::creditWithFlight(1);  // stored when decided; the coin only shows it
  EXPECT_EQ(CoinsHelper::getCoins(), 1);
  EXPECT_EQ(text("Canvas/TextCoins")->text(), "0");
  effect->timeTakenDuringLerp = 0.3f;
  effect->target = icon;
  effect->textDown = &label;
  effect->StartLerping();
  EXPECT_EQ(label.text(), "+2");
  EXPECT_TRUE(effect->isLerping);
  EXPECT_EQ(effect->_startPosition, (engine::Vec3{-100, -200, 0}));
  EXPECT_EQ(effect->_endPosition, (engine::Vec3{170, 560, 0}));

  icon->transform().localPosition = {0, 0, 0};  // the target is not followed
  for (int step = 1; step <= 14; ++step) {
    run(0.02);
    ASSERT_EQ(text("Canvas/TextCoins")->text(), "0") << "landed early at step " << step;
    const engine::Vec3 at = CoinEffect::worldPosition(*coin);
    const float along = step * 0.02f / 0.3f;
    EXPECT_NEAR(at.x, -100 + 270 * along, 0.05f) << step;
    EXPECT_NEAR(at.y, -200 + 760 * along, 0.05f) << step;
  }
  // The fifteenth step by hand, so the coin can be seen where it lands before it goes.
  gameClock.advance(0.02);
  effect->fixedUpdate(0.02f);
  EXPECT_EQ(CoinsHelper::getCoins(), 1);
  EXPECT_EQ(text("Canvas/TextCoins")->text(), "1");
  EXPECT_FALSE(effect->isLerping);
  const engine::Vec3 landed = CoinEffect::worldPosition(*coin);
  EXPECT_NEAR(landed.x, 170, 1e-3f);
  EXPECT_NEAR(landed.y, 560, 1e-3f);
  EXPECT_TRUE(coin->destroyRequested());
  run(0.1);
  EXPECT_EQ(origin.children().size(), 0u);
  EXPECT_EQ(CoinsHelper::getCoins(), 1);
  EXPECT_EQ(text("Canvas/TextCoins")->text(), "1");
}

TEST_F(CoinFlight, TheSummaryTimingsLandTenCoinsThenHideTheBundle) {
  open("WalletScene");
  engine::GameObject& bundle = eng->scene()->root().addChild("Bundle");
  auto& label = bundle.add<engine::Text>();
  label.setText("+10");
  engine::GameObject& spot = bundle.addChild("Spot");
  valomir::CoinFlight flight;
  flight.coinTemplate = "Coin";
  flight.origin = &spot;
  flight.target = find("Canvas/CoinIcon");
  flight.label = &label;
  flight.bundle = &bundle;
  flight.count = 10;
  flight.flightTime = 0;  // the coin's own 0.2 s
  flight.interval = 0.1f;
  CoinsHelper::creditWithFlight(10);
  host()->startRoutine(CoinsEffect::flyCoins(flight));
  EXPECT_EQ(CoinsHelper::getCoins(), 10);  // stored before the first coin leaves
  run(0.98);
  EXPECT_EQ(label.text(), "+10");
  EXPECT_EQ(text("Canvas/TextCoins")->text(), "0");
  run(1.0);
  EXPECT_EQ(text("Canvas/TextCoins")->text(), "8");  // coins 9 and 10 still in the air
  EXPECT_EQ(label.text(), "");
  run(0.17);  // 2.15 s: the last coin landed at 2.1 s
  EXPECT_EQ(text("Canvas/TextCoins")->text(), "10");
  EXPECT_TRUE(bundle.activeSelf());
  run(0.1);
  EXPECT_FALSE(bundle.activeSelf());
  EXPECT_EQ(CoinsHelper::getCoins(), 10);
}

TEST_F(CoinFlight, AMissingCoinTemplateSendsNothingAndStillHidesTheBundle) {
  open("WalletScene");
  engine::GameObject& bundle = eng->scene()->root().addChild("Bundle");
  valomir::CoinFlight flight;
  flight.coinTemplate = "NoSuchCoin";
  flight.bundle = &bundle;
  host()->startRoutine(CoinsEffect::flyCoins(flight));
  run(2);
  EXPECT_EQ(CoinsHelper::getCoins(), 0);
  EXPECT_FALSE(bundle.activeSelf());
}

}  // namespace
