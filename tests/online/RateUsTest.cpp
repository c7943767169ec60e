// The rate prompt through whole starts of the start screen: the counts, the two days held
// in a 32-bit float (multiples of 128 seconds), its buttons, and the one-dialog-per-launch
// flag shared with the maker's notice.
#include <cmath>

#include "engine/Focus.h"
#include "services/DialogRateUs.h"
#include "tests/online/OnlineWorld.h"

namespace online {
namespace {

using valomir::DialogNotification;
using valomir::DialogRateUs;

constexpr std::int64_t kDay = 86400;
// 2023-11-14 22:13:20 UTC, a multiple of 128 seconds.
constexpr std::int64_t kT0 = 1'700'000'000;

class RateUsTest : public OnlineWorld {
 protected:
  void SetUp() override {
    OnlineWorld::SetUp();
    resources.scenes["Start"] = startScene({"DialogRateUs"});
    resources.scenes["Both"] = startScene({"DialogNotification", "DialogRateUs"});
  }
  // One start at `utcSeconds`; whether the prompt showed.
  bool startAt(std::int64_t utcSeconds, const std::string& scene = "Start") {
    setNowMicros(utcSeconds * 1'000'000);
    start(scene);
    return promptShown();
  }
  bool promptShown() const { return shown(find("Canvas/Dialogs/DialogRateUs/Body")); }
  engine::GameObject* button(const char* name) const {
    return find(std::string("Canvas/Dialogs/DialogRateUs/Body/ImageBackground/Buttons/") + name);
  }
  int count() { return prefs.getInt(DialogRateUs::LAUNCH_COUNT_KEY, -1); }
};

TEST_F(RateUsTest, EightStartsAndTwoDays) {
  // Eight starts within the first two days: no prompt.
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(startAt(kT0 + i * 3600));
    EXPECT_EQ(count(), i + 1);
  }
  EXPECT_EQ(prefs.getFloat(DialogRateUs::FIRST_LAUNCH_KEY, -1), static_cast<float>(kT0));
  EXPECT_FALSE(startAt(kT0 + 2 * kDay - 600));
  // The first start after the two days shows it: the count is already past 8.
  EXPECT_TRUE(startAt(kT0 + 2 * kDay));
  EXPECT_EQ(count(), 10);
  EXPECT_TRUE(DialogNotification::shaMostrat());
  // Leaving it without a button changes nothing: it shows again at the next start.
  EXPECT_TRUE(startAt(kT0 + 2 * kDay + 60));
}

TEST_F(RateUsTest, AReturnToTheStartScreenIsNotALaunch) {
  prefs.setInt(DialogRateUs::LAUNCH_COUNT_KEY, 20);
  prefs.setFloat(DialogRateUs::FIRST_LAUNCH_KEY, static_cast<float>(kT0));
  ASSERT_TRUE(startAt(kT0 + 3 * kDay));
  EXPECT_EQ(count(), 21);
  // Left without a button, then the start screen again in the same launch.
  eng->keyPressed({"Escape"});
  EXPECT_FALSE(promptShown()) << "Escape closes the prompt";
  ASSERT_TRUE(eng->loadSceneNow("Start"));
  eng->frame(0.0);
  EXPECT_FALSE(promptShown());
  EXPECT_EQ(count(), 21) << "LaunchCount1 counts launches";
  EXPECT_TRUE(startAt(kT0 + 3 * kDay + 60)) << "the next launch asks again";
  EXPECT_EQ(count(), 22);
}

TEST_F(RateUsTest, FewerThanEightStartsNeverPrompt) {
  for (int i = 0; i < 7; ++i) EXPECT_FALSE(startAt(kT0 + i * 10 * kDay));
  EXPECT_TRUE(startAt(kT0 + 70 * kDay));
}

TEST_F(RateUsTest, TheFirstStartIsHeldToAMultipleOf128Seconds) {
  // 63 seconds past a multiple of 128: the float stamp rounds down to kT0.
  const std::int64_t first = kT0 + 63;
  startAt(first);
  const float stored = prefs.getFloat(DialogRateUs::FIRST_LAUNCH_KEY, -1);
  EXPECT_EQ(stored, static_cast<float>(kT0));
  EXPECT_EQ(std::fmod(static_cast<double>(stored), 128.0), 0.0);
  prefs.setInt(DialogRateUs::LAUNCH_COUNT_KEY, 20);
  // Two days minus 128 s after the real first start is still too early in floats ...
  EXPECT_FALSE(startAt(first + 2 * kDay - 128));
  // ... but one second later "now" rounds up to the limit, 127 s before two real days.
  EXPECT_TRUE(startAt(first + 2 * kDay - 127));
}

TEST_F(RateUsTest, NoThanksStartsANewCountOfEight) {
  prefs.setInt(DialogRateUs::LAUNCH_COUNT_KEY, 7);
  prefs.setFloat(DialogRateUs::FIRST_LAUNCH_KEY, static_cast<float>(kT0));
  ASSERT_TRUE(startAt(kT0 + 3 * kDay));
  click(button("ButtonNoThanks"));
  EXPECT_FALSE(promptShown());
  EXPECT_EQ(count(), 0);
  for (int i = 1; i < 8; ++i) EXPECT_FALSE(startAt(kT0 + 3 * kDay + i)) << i;
  // The time condition is not reset: the eighth start after the press shows it.
  EXPECT_TRUE(startAt(kT0 + 3 * kDay + 8));
  EXPECT_TRUE(os.opened.empty());
}

TEST_F(RateUsTest, RateNowEndsThePromptForGood) {
  prefs.setInt(DialogRateUs::LAUNCH_COUNT_KEY, 12);
  prefs.setFloat(DialogRateUs::FIRST_LAUNCH_KEY, static_cast<float>(kT0));
  ASSERT_TRUE(startAt(kT0 + 5 * kDay));
  EXPECT_EQ(textAt(button("ButtonRateNow")), "Rate now");
  EXPECT_EQ(textAt(button("ButtonNoThanks")), "No, thanks");
  click(button("ButtonRateNow"));
  EXPECT_FALSE(promptShown());
  EXPECT_EQ(prefs.getInt(DialogRateUs::DONT_SHOW_AGAIN_KEY, 0), 1);
  ASSERT_EQ(os.opened.size(), 1u);
  EXPECT_EQ(os.opened[0].rfind("https://play.google.com/store/", 0), 0u) << os.opened[0];
  for (int i = 1; i <= 3; ++i) EXPECT_FALSE(startAt(kT0 + (5 + i) * kDay));
  EXPECT_EQ(count(), 13);  // the check stops before counting
}

TEST_F(RateUsTest, AStoredZeroIsOverwrittenWithNow) {
  prefs.setFloat(DialogRateUs::FIRST_LAUNCH_KEY, 0.0f);
  prefs.setInt(DialogRateUs::LAUNCH_COUNT_KEY, 30);
  EXPECT_FALSE(startAt(kT0 + 10 * kDay));
  EXPECT_EQ(prefs.getFloat(DialogRateUs::FIRST_LAUNCH_KEY, -1),
            static_cast<float>(kT0 + 10 * kDay));
}

TEST_F(RateUsTest, TheNoticeShownAtTheSameStartComesFirst) {
  prefs.setInt(DialogRateUs::LAUNCH_COUNT_KEY, 9);
  prefs.setFloat(DialogRateUs::FIRST_LAUNCH_KEY, static_cast<float>(kT0));
  prefs.setInt(DialogNotification::FIRST_OPEN_KEY, 1);
  prefs.setString(DialogNotification::INFORMATION_KEY, "3;5;com.lumor.valomir;News;;");
  EXPECT_FALSE(startAt(kT0 + 4 * kDay, "Both"));
  EXPECT_TRUE(shown(find("Canvas/Dialogs/DialogNotification/Body")));
  EXPECT_EQ(count(), 10);  // the count still rises
  // "close" today: the next start has no notice, and the prompt shows.
  click(find("Canvas/Dialogs/DialogNotification/Body/ImageBackground/Buttons2/Button1"));
  EXPECT_TRUE(startAt(kT0 + 4 * kDay + 60, "Both"));
  EXPECT_FALSE(shown(find("Canvas/Dialogs/DialogNotification/Body")));
}

TEST_F(RateUsTest, TimeStampIsInWholeSeconds) {
  setNowMicros(kT0 * 1'000'000 + 999'999);
  EXPECT_EQ(DialogRateUs::GetCurrentUnixTimestampMillis(), kT0);
  setNowMicros(-1'500'000);  // before 1970: truncated toward zero
  EXPECT_EQ(DialogRateUs::GetCurrentUnixTimestampMillis(), -1);
}

}  // namespace
}  // namespace online
