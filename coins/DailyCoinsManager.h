// The daily gift: each time its screen is shown, once per calendar day, the player gets
// coinsToUp coins. A toast announces them and they fly to the coin counter, each credited
// as it lands; whatever has not landed when the screen goes is credited then, so the
// balance always ends exactly coinsToUp higher.
//
// The date of the last gift is "dailyCoins": the decimal text of 100 ns ticks since
// 0001-01-01 at local midnight. A clock moved back pays nothing until the stored day has
// passed (so moving it back and forth never pays twice); a stamp more than a year ahead can
// only come from a clock that was badly wrong, and is pulled back to today without a gift
// so the gift is not locked away for years. A stamp that is not a date counts as none.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/Component.h"

namespace engine {
class GameObject;
}

namespace valomir {

class DailyCoinsManager : public engine::Component {
 public:
  // The gift, also the number of coins the bundle animates.
  static inline int coinsToUp = 10;
  // Preference key of the last gift's date.
  static constexpr const char* DAILY_COINS = "dailyCoins";
  // Template of the daily toast.
  static constexpr const char* TOAST_TEMPLATE = "CanvasToastDailyCoins";
  // Seconds the daily toast stays.
  static constexpr float TOAST_SECONDS = 3.5f;
  // 100 ns ticks in a day.
  static constexpr std::int64_t TICKS_PER_DAY = 864'000'000'000LL;
  // Days ahead of today beyond which a stored date is taken for a wrong clock's.
  static constexpr std::int64_t MAX_DAYS_AHEAD = 366;

  // The coin counter icon the coins fly to.
  engine::Handle<engine::GameObject> coinsUpMeter;
  // The balance the gift must reach; 0 when no gift is pending.
  int finishCoins = 0;

  // The stored date of the last gift as ticks (0 when absent); nullopt when the stored
  // text is not a tick count of a date.
  static std::optional<std::int64_t> getTicks();
  // Stores today's local-midnight tick count as the date of the last gift.
  static void saveTicks();

  const char* typeName() const override { return "DailyCoinsManager"; }
  // Fields: coinsUpMeter, finishCoins.
  void fields(engine::FieldBinder& f) override;
  // The daily check.
  void onEnable() override;
  // Stops the gift's flight and credits whatever has not landed.
  void onDisable() override;
  // Gives the gift when a new day has come; whether it did.
  bool dailyCheck();
  // Shows the daily toast with `text` for `seconds`, its coins aimed at coinsUpMeter;
  // nothing when a toast is already on screen.
  void showToast(const std::string& text, float seconds);

 private:
  void stopGiftFlight();
  bool giftPending_ = false;
  // Coins of this gift still held back from the counter while they fly.
  int flightHeld_ = 0;
};

}  // namespace valomir
