// Timed routines: waits in game time, frames and predicates, nested tasks, and the rule
// that a routine ends with its owner (disable, destroy) or with its own exception.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace enginetest {
namespace {

// Counts live coroutine frames of the tests: a frame that ends or is destroyed unwinds it.
struct FrameGuard {
  explicit FrameGuard(int& live) : live_(live) { ++live_; }
  ~FrameGuard() { --live_; }
  // Refers to the counter inside the Runner, so the coroutine frames have to be gone before the
  // Runner is freed.
  int& live_;
};

// Each task leaves a trace that tests read between frames: steps for the order of events, times
// and frameSeen for the moment of resuming, and live for the coroutine frames still in existence.
class Runner : public engine::Component {
 public:
  const char* typeName() const override { return "Runner"; }

  engine::Task waitThenMark(float seconds) {
    FrameGuard guard(live);
    steps.push_back("begin");
    co_await engine::wait(seconds);
    times.push_back(ctx().gameClock->time());
    steps.push_back("after wait");
  }
  engine::Task frames(int n) {
    FrameGuard guard(live);
    for (int i = 0; i < n; ++i) {
      co_await engine::nextFrame();
      frameSeen.push_back(ctx().gameClock->frameCount());
    }
  }
  engine::Task zeroWait() {
    // Even a wait of zero suspends, so the line after it runs in the next frame.
    co_await engine::wait(0);
    frameSeen.push_back(ctx().gameClock->frameCount());
  }
  engine::Task untilFlag() {
    FrameGuard guard(live);
    // The predicate reads flag through the Runner, so the Runner must exist for as long as the
    // routine can be resumed.
    co_await engine::until([this] { return flag; });
    frameSeen.push_back(ctx().gameClock->frameCount());
  }
  engine::Task child(int n) {
    FrameGuard guard(live);
    steps.push_back("child begin");
    for (int i = 0; i < n; ++i) co_await engine::nextFrame();
    steps.push_back("child end " + std::to_string(ctx().gameClock->frameCount()));
  }
  engine::Task parent() {
    FrameGuard guard(live);
    steps.push_back("parent begin");
    // The parent stays suspended until the child has finished, then goes on in the same frame; the
    // frame numbers in the steps show it.
    co_await child(2);
    steps.push_back("parent resumed " + std::to_string(ctx().gameClock->frameCount()));
    co_await child(1);
    steps.push_back("parent end");
  }
  engine::Task failing() {
    FrameGuard guard(live);
    // Suspending first means that the exception is thrown while the engine resumes the routine in
    // a frame, not inside startRoutine().
    co_await engine::nextFrame();
    throw std::runtime_error("lost the product");
  }
  engine::Task failingChild() {
    FrameGuard guard(live);
    // The exception from the child comes out of this co_await, so the step below it is not
    // reached.
    co_await failing();
    steps.push_back("never");
  }
  engine::Task forever() {
    FrameGuard guard(live);
    for (;;) {
      co_await engine::wait(0.1f);
      ++ticks;
    }
  }
  engine::Task stopsItself() {
    FrameGuard guard(live);
    co_await engine::nextFrame();
    // Called from inside a routine of the same owner, this cannot destroy the coroutine that is
    // running. It goes on to its next co_await and is ended there.
    stopAllRoutines();
    steps.push_back("ran on after stop");
    co_await engine::nextFrame();
    steps.push_back("never");
  }

  std::vector<std::string> steps;
  std::vector<double> times;
  std::vector<std::uint64_t> frameSeen;
  bool flag = false;
  int ticks = 0;
  int live = 0;
};

class Routines : public EngineTest {
 protected:
  // Two separate owners let a test end the routines of one and see that those of the other go on.
  Routines() {
    engine->registry().add<Runner>();
    load("R", R"({"objects": [{"name": "Host", "components": [{"type": "Runner"}]},
                             {"name": "Other", "components": [{"type": "Runner"}]}]})");
    engine->frame(0.0);  // starts the components
  }
  Runner& runner(const std::string& path = "Host") { return *obj(path).getComponent<Runner>(); }
};

TEST_F(Routines, StartRunsAtOnceUpToTheFirstWaitAndWaitsInGameTime) {
  Runner& r = runner();
  r.startRoutine(r.waitThenMark(0.5f));
  EXPECT_EQ(r.steps, std::vector<std::string>{"begin"});
  EXPECT_EQ(r.routineCount(), 1u);
  // Four frames reach 0.4 s, which is short of the wait; the single frame after them brings the
  // clock to 0.5 s.
  engine->advance(0.4, 0.1);
  EXPECT_EQ(r.steps.size(), 1u);
  engine->advance(0.1, 0.1);
  ASSERT_EQ(r.times.size(), 1u);
  EXPECT_NEAR(r.times[0], 0.5, 1e-9);
  EXPECT_EQ(r.routineCount(), 0u);
  EXPECT_EQ(r.live, 0);
}

TEST_F(Routines, WaitEndsAtTheFirstFrameAtOrAfterItsTime) {
  Runner& r = runner();
  r.startRoutine(r.waitThenMark(0.3f));
  engine->advance(1.0, 0.25);  // frames end at 0.25, 0.5, 0.75, 1.0
  ASSERT_EQ(r.times.size(), 1u);
  // The frame at 0.25 s is too early for a wait of 0.3 s, so the routine resumes at 0.5 s, and it
  // sees the time of that frame rather than the time it asked for.
  EXPECT_NEAR(r.times[0], 0.5, 1e-9);
}

TEST_F(Routines, NextFrameAndZeroWaitResumeInTheFollowingFrames) {
  Runner& r = runner();
  std::uint64_t now = gameClock.frameCount();
  r.startRoutine(r.frames(3));
  r.startRoutine(r.zeroWait());
  for (int i = 0; i < 4; ++i) engine->frame(0.01);
  // The first frame resumes both routines, hence now + 1 twice. The other two entries belong to
  // frames(3), and the fourth frame finds nothing left to resume.
  EXPECT_EQ(r.frameSeen, (std::vector<std::uint64_t>{now + 1, now + 1, now + 2, now + 3}));
}

TEST_F(Routines, UntilIsCheckedOncePerFrameFromTheNextOne) {
  Runner& r = runner();
  r.startRoutine(r.untilFlag());
  engine->frame(0.01);
  engine->frame(0.01);
  EXPECT_TRUE(r.frameSeen.empty());
  r.flag = true;
  // The flag is set between two frames, so the very next frame is the one that must notice it.
  std::uint64_t next = gameClock.frameCount() + 1;
  engine->frame(0.01);
  EXPECT_EQ(r.frameSeen, std::vector<std::uint64_t>{next});
}

TEST_F(Routines, AwaitedChildRunsNestedAndTheParentResumesWhenItEnds) {
  Runner& r = runner();
  std::uint64_t f0 = gameClock.frameCount();
  r.startRoutine(r.parent());
  EXPECT_EQ(r.steps, (std::vector<std::string>{"parent begin", "child begin"}));
  for (int i = 0; i < 4; ++i) engine->frame(0.01);
  // The first child waits for two frames and ends in f0 + 2. In that same frame the parent resumes
  // and starts the second child, whose single wait ends in f0 + 3, together with the parent. The
  // fourth frame changes nothing.
  EXPECT_EQ(r.steps, (std::vector<std::string>{
                         "parent begin", "child begin", "child end " + std::to_string(f0 + 2),
                         "parent resumed " + std::to_string(f0 + 2), "child begin",
                         "child end " + std::to_string(f0 + 3), "parent end"}));
  EXPECT_EQ(r.routineCount(), 0u);
  EXPECT_EQ(r.live, 0);
}

TEST_F(Routines, DisablingTheOwnerEndsItsRoutinesAndTheirFrames) {
  Runner& r = runner();
  r.startRoutine(r.forever());
  r.startRoutine(r.parent());
  // An awaited child has a coroutine frame of its own, so two routines make three frames.
  EXPECT_EQ(r.live, 3);  // forever, parent and its child
  engine->advance(0.3, 0.1);
  EXPECT_EQ(r.ticks, 3);
  // The parent has finished by now, in its third frame, so what is ended here is the endless
  // routine in the middle of a wait. Its guard is unwound, which brings live to 0.
  obj("Host").setActive(false);
  EXPECT_EQ(r.routineCount(), 0u);
  EXPECT_EQ(r.live, 0);
  obj("Host").setActive(true);
  engine->advance(0.5, 0.1);
  EXPECT_EQ(r.ticks, 3) << "a routine does not come back with its owner";
  r.startRoutine(r.forever());
  // Disabling just the component ends its routines in the same way as deactivating its object.
  r.setEnabled(false);
  EXPECT_EQ(r.live, 0);
}

TEST_F(Routines, DestroyingTheOwnerEndsItsRoutines) {
  Runner& other = runner("Other");
  other.startRoutine(other.forever());
  Runner& r = runner();
  r.startRoutine(r.forever());
  // Points into the component itself, so it may be read only until the next frame, which frees the
  // Host object.
  int* liveOfHost = &r.live;
  engine->destroy(obj("Host"));
  EXPECT_EQ(*liveOfHost, 1) << "deferred to the end of the frame";
  engine->advance(0.3, 0.1);
  EXPECT_EQ(engine->scene()->find("Host"), nullptr);
  EXPECT_EQ(other.ticks, 3);
  EXPECT_EQ(other.routineCount(), 1u);
}

TEST_F(Routines, StartOnAnInactiveComponentIsDropped) {
  Runner& r = runner();
  obj("Host").setActive(false);
  r.startRoutine(r.forever());
  EXPECT_EQ(r.routineCount(), 0u);
  EXPECT_EQ(r.live, 0);
}

TEST_F(Routines, AThrowingRoutineIsLoggedAndEndsAlone) {
  Runner& r = runner();
  r.startRoutine(r.forever());
  r.startRoutine(r.failingChild());
  engine->advance(0.2, 0.1);
  // The failure comes in the first frame and removes one routine; the endless one keeps running to
  // 4 ticks after 0.4 s in all. A single line is logged although the exception passed through two
  // tasks.
  EXPECT_EQ(r.routineCount(), 1u);
  EXPECT_EQ(r.live, 1) << "the parent and the child frame are both gone";
  EXPECT_TRUE(r.steps.empty());
  ASSERT_EQ(count("ERROR"), 1u);
  EXPECT_NE(lines("ERROR")[0].find("Runner (Host): routine failed: lost the product"),
            std::string::npos)
      << lines("ERROR")[0];
  engine->advance(0.2, 0.1);
  EXPECT_EQ(r.ticks, 4);
}

TEST_F(Routines, ARoutineThatStopsItsOwnersRoutinesEndsAtItsNextSuspension) {
  Runner& r = runner();
  r.startRoutine(r.forever());
  r.startRoutine(r.stopsItself());
  engine->frame(0.01);
  // The missing "never" shows that the routine was ended at its second co_await. The endless
  // routine was stopped in its first wait, so its ticks stay at 0.
  EXPECT_EQ(r.steps, std::vector<std::string>{"ran on after stop"});
  EXPECT_EQ(r.routineCount(), 0u);
  EXPECT_EQ(r.live, 0);
  engine->advance(0.3, 0.1);
  EXPECT_EQ(r.ticks, 0);
}

TEST_F(Routines, RoutinesOnlyMoveWhenTheEngineAdvancesTheGameClock) {
  Runner& r = runner();
  r.startRoutine(r.waitThenMark(0.1f));
  // The frame number goes up, but no game time passes and no routine is run.
  gameClock.countFrame();  // frames counted elsewhere do not resume anything
  EXPECT_TRUE(r.times.empty());
  engine->frame(0.05);
  EXPECT_TRUE(r.times.empty());
  engine->frame(0.05);
  EXPECT_EQ(r.times.size(), 1u);
}

}  // namespace
}  // namespace enginetest
