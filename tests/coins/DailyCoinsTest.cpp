// The daily gift: once per calendar day, delivered by flying coins, always exactly ten
// coins whether or not the flight finished, and sound when the clock moves back.
#include "coins/CoinsHelper.h"
#include "coins/DailyCoinsManager.h"
#include "shell/Util.h"
#include "tests/coins/TestWorld.h"

namespace {

using testworld::World;
using valomir::CoinsHelper;
using valomir::DailyCoinsManager;

class DailyGift : public World {
 protected:
  std::string stamp() { return prefs.getString("dailyCoins", "absent"); }
  static std::string ticks(int y, int m, int d) {
    return std::to_string(engine::ticksOfDate(y, m, d));
  }
  engine::GameObject* daily() { return find("Canvas/Daily"); }
  // Opens the gift's screen and lets any flight run out.
  void visit() {
    open("DailyScene");
    run(4);
  }
};

TEST_F(DailyGift, FreshInstallationGivesTheGiftAndTheCoinsFlyOneByOne) {
  prefs.setInt("game_coins", 100);
  open("DailyScene");
  EXPECT_EQ(toastText(), "Daily gift: 10 coins, 10 in all");
  EXPECT_EQ(stamp(), ticks(2025, 3, 10));
  engine::Text* label = text("Toast/PaquetCoin/TextCoinDown");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "+10");
  // The gift is stored with its date when it is decided; the counter shows it coin by coin.
  EXPECT_EQ(CoinsHelper::getCoins(), 110);
  run(0.9);
  EXPECT_EQ(text("Canvas/TextCoins")->text(), "100");
  EXPECT_EQ(label->text(), "+10");

  // Every frame the counter rises by at most one coin, and never past what is stored.
  int previous = 100;
  for (int step = 0; step < 100; ++step) {
    run(0.02);
    const int now = std::stoi(text("Canvas/TextCoins")->text());
    EXPECT_LE(now - previous, 1) << "step " << step;
    EXPECT_GE(now, previous);
    EXPECT_EQ(CoinsHelper::getCoins(), 110);
    previous = now;
  }
  EXPECT_EQ(text("Canvas/TextCoins")->text(), "110");
  EXPECT_EQ(label->text(), "");
  EXPECT_FALSE(find("Toast/PaquetCoin")->activeSelf());
  EXPECT_EQ(toasts().size(), 1u);
  run(0.7);  // the toast goes at 3.5 s
  EXPECT_TRUE(toasts().empty());
  open("BareScene");  // nothing left to make up
  EXPECT_EQ(CoinsHelper::getCoins(), 110);
}

TEST_F(DailyGift, OneGiftPerCalendarDay) {
  visit();
  EXPECT_EQ(CoinsHelper::getCoins(), 10);
  visit();
  setNow("2025-03-10T23:59:00");
  visit();
  EXPECT_EQ(CoinsHelper::getCoins(), 10);
  EXPECT_TRUE(toasts().empty());
  setNow("2025-03-11T00:00:30");  // the time of day plays no part
  visit();
  EXPECT_EQ(CoinsHelper::getCoins(), 20);
  EXPECT_EQ(stamp(), ticks(2025, 3, 11));
  setNow("2025-03-20T08:00:00");  // days skipped pay one gift, not one per day
  visit();
  EXPECT_EQ(CoinsHelper::getCoins(), 30);
}

TEST_F(DailyGift, ClosingTheScreenMidFlightCreditsTheRest) {
  prefs.setInt("game_coins", 7);
  open("DailyScene");
  run(1.6);
  const int landed = std::stoi(text("Canvas/TextCoins")->text()) - 7;
  EXPECT_GT(landed, 0);
  EXPECT_LT(landed, 10);
  EXPECT_EQ(CoinsHelper::getCoins(), 17);
  open("BareScene");
  EXPECT_EQ(CoinsHelper::getCoins(), 17);
  EXPECT_EQ(CoinsHelper::coinsInFlight(), 0);
  run(5);
  EXPECT_EQ(CoinsHelper::getCoins(), 17);
}

// The start screen carries the start-up component before the daily gift: on the very
// first launch both gifts arrive whole even when the player leaves mid-flight.
TEST_F(DailyGift, FirstLaunchKeepsBothGiftsWhenLeftMidFlight) {
  resources.scenes["FirstStart"] = R"({"objects": [
    {"name": "App", "components": [{"type": "App"}]},
    {"name": "Canvas", "size": [720, 1280],
     "components": [{"type": "CoinsHelper", "TextCoins": "Canvas/TextCoins"}],
     "children": [
       {"name": "TextCoins", "position": [250, 560, 0], "size": [160, 60],
        "components": [{"type": "Text"}]},
       {"name": "CoinIcon", "position": [170, 560, 0], "size": [60, 60],
        "components": [{"type": "Image"}]},
       {"name": "Host", "components": [{"type": "HostProbe"}]},
       {"name": "Daily", "components": [{"type": "DailyCoinsManager",
        "coinsUpMeter": "Canvas/CoinIcon"}]}]}]})";
  open("FirstStart");
  run(1.6);
  EXPECT_EQ(CoinsHelper::getCoins(), 260);
  const int landed = std::stoi(text("Canvas/TextCoins")->text()) - 250;
  EXPECT_GT(landed, 0);
  EXPECT_LT(landed, 10);
  open("BareScene");
  EXPECT_EQ(CoinsHelper::getCoins(), 260);
}

TEST_F(DailyGift, DisablingTheGiftMidFlightCreditsTheRestAndStopsTheCoins) {
  open("DailyScene");
  run(1.6);
  ASSERT_LT(std::stoi(text("Canvas/TextCoins")->text()), 10);
  daily()->setActive(false);
  EXPECT_EQ(CoinsHelper::getCoins(), 10);
  EXPECT_EQ(text("Canvas/TextCoins")->text(), "10");
  run(5);
  EXPECT_EQ(CoinsHelper::getCoins(), 10);
  EXPECT_TRUE(toasts().empty());
  // Shown again the same day: no gift, and the earlier top-up is not paid again.
  daily()->setActive(true);
  run(4);
  daily()->setActive(false);
  EXPECT_EQ(CoinsHelper::getCoins(), 10);
}

TEST_F(DailyGift, AToastOnScreenHidesTheDailyToastButNotTheGift) {
  prefs.setString("dailyCoins", ticks(2025, 3, 9));
  open("WalletScene");
  valomir::Util::showToast(host(), "busy", 10);
  engine::GameObject& holder = eng->scene()->root().addChild("LateDaily");
  auto& manager = holder.add<DailyCoinsManager>();
  EXPECT_EQ(toastText(), "busy");
  EXPECT_EQ(manager.finishCoins, 10);
  EXPECT_EQ(CoinsHelper::getCoins(), 10);  // stored with its date, shown at once
  EXPECT_EQ(text("Canvas/TextCoins")->text(), "10");
  run(4);
  open("BareScene");
  EXPECT_EQ(CoinsHelper::getCoins(), 10);
}

TEST_F(DailyGift, AClockMovedBackNeverPaysTwice) {
  visit();
  ASSERT_EQ(CoinsHelper::getCoins(), 10);
  setNow("2025-03-07T12:00:00");
  visit();
  EXPECT_EQ(CoinsHelper::getCoins(), 10);
  EXPECT_EQ(stamp(), ticks(2025, 3, 10));  // the day already paid is remembered
  setNow("2025-03-10T18:00:00");
  visit();
  EXPECT_EQ(CoinsHelper::getCoins(), 10);
  setNow("2025-03-11T07:00:00");
  visit();
  EXPECT_EQ(CoinsHelper::getCoins(), 20);
}

TEST_F(DailyGift, AStampFromABadlyWrongClockDoesNotLockTheGiftForYears) {
  prefs.setString("dailyCoins", ticks(2031, 1, 1));
  visit();
  EXPECT_EQ(CoinsHelper::getCoins(), 0);
  EXPECT_EQ(stamp(), ticks(2025, 3, 10));
  setNow("2025-03-11T10:00:00");
  visit();
  EXPECT_EQ(CoinsHelper::getCoins(), 10);

  // Within a year ahead the stored day is waited for.
  prefs.setString("dailyCoins", ticks(2025, 6, 1));
  visit();
  EXPECT_EQ(stamp(), ticks(2025, 6, 1));
  EXPECT_EQ(CoinsHelper::getCoins(), 10);
}

TEST_F(DailyGift, AStampThatIsNotADateCountsAsNone) {
  for (const char* bad :
       {"abc", "", "-5", "12x", " 12", "99999999999999999999", "3155378976000000000"}) {
    open("BareScene");  // the last gift is settled before the balance is reset
    CoinsHelper::saveCoins(0);
    prefs.setString("dailyCoins", bad);
    EXPECT_FALSE(DailyCoinsManager::getTicks().has_value()) << bad;
    visit();
    EXPECT_EQ(CoinsHelper::getCoins(), 10) << bad;
    EXPECT_EQ(stamp(), ticks(2025, 3, 10)) << bad;
  }
  EXPECT_TRUE(logged("dailyCoins does not hold a date"));
}

}  // namespace
