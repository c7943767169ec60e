// The question clock and the time points: whole seconds counted from the moment the clock
// starts running, pause and restart, the end of the time, the display, and the points rule.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "game/Points.h"
#include "game/Timer.h"
#include "tests/game/CanvasGameTestWorld.h"

namespace valomir {
namespace {

// Runs a clock in a small scene by advancing simulated time, then reads its counters, its text and
// its bar. The timer finds both widgets through the paths given in the scene. Most clock tests go
// through runFor, which restarts the clock and adds the start delay, so the times they give are
// pure running time. The points tests need no scene: they set the timer's total and remaining
// seconds directly and compare the resulting score.
constexpr const char* kClockScene = R"({"objects": [
  {"name": "Clock", "components": [
     {"type": "Timer", "timeSeconds": 200, "textTime": "Clock/TextTime", "timeBar": "Clock/Bar"}],
   "children": [
     {"name": "TextTime", "components": [{"type": "Text"}]},
     {"name": "Bar", "components": [{"type": "Image", "fillMethod": "horizontal"}]}]}]})";

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.loadJson("ClockTest", kClockScene));
    timer = world.find<Timer>();
    ASSERT_NE(timer, nullptr);
    text = world.engine->scene()->find("Clock/TextTime")->getComponent<engine::Text>();
    bar = world.engine->scene()->find("Clock/Bar")->getComponent<engine::Image>();
  }
  // Starts the clock and lets it run `seconds` after its start delay.
  void runFor(double seconds) {
    // startTime goes back to the full time, so repeated calls do not add up: each run is measured
    // from zero.
    timer->startTime();
    world.engine->advance(Timer::kStartDelay + seconds);
  }
  testing::TestWorld world;
  Timer* timer = nullptr;
  engine::Text* text = nullptr;
  engine::Image* bar = nullptr;
};

TEST_F(TimerTest, CountsWholeSecondsFromTheFirstRunningFrame) {
  EXPECT_TRUE(timer->isPauseTime) << "a new clock waits for startTime";
  struct Case {
    double running;
    int played;
  };
  // A second counts as soon as it begins: 0.5 s gives 1, 1.5 s gives 2 and 10.5 s gives 11. The
  // half seconds keep the reading away from the moment when the count changes.
  for (const Case& c : {Case{0.5, 1}, Case{1.5, 2}, Case{10.5, 11}}) {
    runFor(c.running);
    timer->pause();
    EXPECT_EQ(timer->getSecondsPlayed(), c.played) << "after " << c.running << " s";
  }
}

TEST_F(TimerTest, PauseFreezesAndStartTimeBeginsFromTheFullTimeAgain) {
  runFor(3.5);
  timer->pause();
  const int frozen = timer->getSecondsPlayed();
  EXPECT_EQ(frozen, 4);
  world.engine->advance(20);
  EXPECT_EQ(timer->getSecondsPlayed(), frozen);

  timer->startTime();
  EXPECT_EQ(timer->getSecondsPlayed(), 0) << "reset to the full time";
  EXPECT_EQ(timer->seconds, 200.0f);
  // 0.1 s is still inside the start delay; with the next 0.5 s, 0.6 s have passed in total, the
  // clock is running and its first second counts.
  world.engine->advance(0.1);
  EXPECT_EQ(timer->getSecondsPlayed(), 0) << "still within the start delay";
  world.engine->advance(0.5);
  EXPECT_EQ(timer->getSecondsPlayed(), 1);
}

TEST_F(TimerTest, APauseWithinTheStartDelayKeepsTheClockFrozen) {
  timer->startTime();
  world.engine->advance(0.05);
  // The pause has to cancel the pending start as well. Otherwise the clock would begin to run
  // during the 5 s that follow.
  timer->pause();
  world.engine->advance(5);
  EXPECT_TRUE(timer->isPauseTime);
  EXPECT_EQ(timer->getSecondsPlayed(), 0);
}

TEST_F(TimerTest, TimeOverStaysAtOneMoreThanTheFullTimeAndRunsTheActionOnce) {
  timer->timeSeconds = 3;
  int calls = 0;
  timer->setCallback([&] { ++calls; });
  runFor(10);
  EXPECT_TRUE(timer->isTimeFinish);
  // The remaining seconds go 3, 2, 1, 0, -1 and stop there, so the time played ends at 3 - (-1) =
  // 4, however long the engine runs on.
  EXPECT_EQ(timer->seconds, -1.0f);
  EXPECT_EQ(timer->getSecondsPlayed(), 4);
  EXPECT_EQ(calls, 1);
  world.engine->advance(5);
  EXPECT_EQ(timer->getSecondsPlayed(), 4);
  EXPECT_EQ(calls, 1);
}

TEST_F(TimerTest, DisplayShowsSecondsAndBarAndTurnsRedNearTheEnd) {
  timer->timeSeconds = 20;
  runFor(2.5);
  // After 2.5 s three seconds count as played, so the text shows 20 - 3 = 17, while the bar moves
  // smoothly and stands near 17.5 / 20 = 0.875.
  EXPECT_EQ(text->text(), "17");
  EXPECT_NEAR(bar->fillAmount(), 17.5f / 20.0f, 0.02f);
  EXPECT_EQ(bar->color(), engine::Color::white());
  // 17.5 s have run in total, so 2.5 / 20 = 12.5 % of the bar is left. The text shows 20 - 18 = 2,
  // padded to two digits.
  world.engine->advance(15);  // about 2.5 s left: below 15 % of the bar
  EXPECT_EQ(text->text(), "02");
  EXPECT_FALSE(timer->changecolor);
  const engine::Color red{1.0f, 0x76 / 255.0f, 0x76 / 255.0f, 1.0f};
  EXPECT_NEAR(bar->color().g, red.g, 1e-3);
  EXPECT_NEAR(bar->color().r, red.r, 1e-3);
}

TEST_F(TimerTest, DisplayOffClearsTheTextAndHidesTheBar) {
  timer->isUPDateTExtOrImage = false;
  // Some text is put in first, so that the empty text afterwards proves it was cleared.
  text->setText("99");
  runFor(2.5);
  EXPECT_EQ(text->text(), "");
  EXPECT_FALSE(bar->gameObject().activeSelf());
  EXPECT_EQ(timer->getSecondsPlayed(), 3) << "the clock still measures";
}

// The points rule needs only the clock's counters.
TEST(Points, TimePointsPerWholeSecondDownToTheFloor) {
  testing::TestWorld world;
  Timer t;
  struct Case {
    int timeSeconds, played, maxPoints, points;
  };
  // Each played second costs maxPoints / timeSeconds in whole numbers, and the result never drops
  // below 5 % of the maximum. With 1000 points over 200 s the step is 5: 11 s give 1000 - 55 =
  // 945, and 191 s would give 45, so the floor of 50 applies. In the last row the step is 3 and 30
  // - 30 = 0 is raised to 1.
  const Case cases[] = {
      {200, 0, 1000, 1000}, {200, 1, 1000, 995},  {200, 11, 1000, 945}, {200, 190, 1000, 50},
      {200, 191, 1000, 50}, {200, 201, 1000, 50}, {200, 300, 1000, 50}, {100, 10, 1000, 900},
      {200, 5, 100, 100},                    // step 100 / 200 = 0: no second costs anything
      {200, 1, 30, 30},     {10, 9, 30, 3},  // floor 1.5 truncated to 1 is below p = 3
      {10, 10, 30, 1},
  };
  for (const Case& c : cases) {
    t.timeSeconds = c.timeSeconds;
    // The clock stores the time left, so the played seconds are subtracted from the total; more
    // played than available gives a negative value.
    t.seconds = static_cast<float>(c.timeSeconds - c.played);
    EXPECT_EQ(Points::get(t, c.maxPoints), c.points)
        << c.played << " s of " << c.timeSeconds << ", max " << c.maxPoints;
  }
}

TEST(Points, AClockWithoutTimeDoesNotDivideByZero) {
  testing::TestWorld world;
  Timer t;
  // The step cannot be computed from a total of zero, and the expected score is the floor: 5 % of
  // 1000 is 50.
  t.timeSeconds = 0;
  t.seconds = -1;
  EXPECT_EQ(Points::get(t, 1000), 50);
}

}  // namespace
}  // namespace valomir
