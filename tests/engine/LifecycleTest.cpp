// The order of a component's calls through loading, activation, run-time additions,
// disabling, deferred destruction and scene switches, and the fixed-step accumulator.
#include <gtest/gtest.h>

#include <ostream>

#include "EngineFixture.h"
#include "Recorder.h"
#include "engine/GameObject.h"
#include "engine/Text.h"

namespace enginetest {
namespace {

using Journal = std::vector<std::string>;

// Checks call order by comparing a journal of strings. Recorders append an entry per call, and
// take() hands over what has gathered since the last take(), so each comparison covers just the
// steps between two of them. Journal entries use the label ("a"), while obj() and rec() use the
// object's name ("A").
class Lifecycle : public EngineTest {
 protected:
  Lifecycle() {
    // Registered as a factory because a Recorder built from a scene file needs the fixture's
    // journal; a default-built one would have none and record nothing.
    engine->registry().add("Recorder", [this] { return std::make_unique<Recorder>(&journal); });
  }
  ~Lifecycle() override { engine.reset(); }  // its teardown still writes to the journal
  // Two active objects (a parent and its child) and an inactive one.
  void loadTree() {
    // The recorders leave frames at false, so update and fixedUpdate are counted but stay out of
    // the journal until a test switches them on.
    load("Tree", R"({"objects": [
      {"name": "A", "components": [{"type": "Recorder", "label": "a"}],
       "children": [{"name": "B", "components": [{"type": "Recorder", "label": "b"}]}]},
      {"name": "C", "active": false, "components": [{"type": "Recorder", "label": "c"}]}]})");
  }
  Recorder& rec(const std::string& path) { return *obj(path).getComponent<Recorder>(); }
  // Returns the journal and leaves it empty. Tests also call it just to discard entries that do
  // not matter to them.
  Journal take() { return std::exchange(journal, {}); }
  // Members of this class are destroyed before those of the base fixture, which holds the engine,
  // so the destructor has to drop the engine first.
  Journal journal;
};

TEST_F(Lifecycle, LoadingWakesActiveObjectsInTreeOrderAndStartsThemInTheFirstFrame) {
  loadTree();
  EXPECT_EQ(take(), (Journal{"a.awake", "a.onEnable", "b.awake", "b.onEnable"}));
  rec("A").frames = rec("A/B").frames = true;
  engine->frame(0.01);
  // Both starts come before the first update. There is no fixed step yet, because 0.01 s is less
  // than the 0.02 s step; the second frame completes it, and the step runs ahead of the updates.
  EXPECT_EQ(take(), (Journal{"a.start", "b.start", "a.update", "b.update"}));
  engine->frame(0.01);
  EXPECT_EQ(take(), (Journal{"a.fixedUpdate", "b.fixedUpdate", "a.update", "b.update"}));
}

TEST_F(Lifecycle, InactiveObjectWakesWhenFirstActivatedAndStartsBeforeItsFirstUpdate) {
  loadTree();
  engine->frame(0.01);
  take();
  EXPECT_EQ(rec("C").updates, 0);
  obj("C").setActive(true);
  // Waking happens inside setActive(), while start waits for the next frame.
  EXPECT_EQ(take(), (Journal{"c.awake", "c.onEnable"}));
  rec("C").frames = true;
  engine->frame(0.01);
  // The fixed step appears because the earlier frame left 0.01 s over and this one adds the other
  // 0.01 s.
  EXPECT_EQ(take(), (Journal{"c.start", "c.fixedUpdate", "c.update"}));
  obj("C").setActive(false);
  obj("C").setActive(true);
  EXPECT_EQ(take(), (Journal{"c.onDisable", "c.onEnable"})) << "awake and start happen once";
}

TEST_F(Lifecycle, ComponentAddedAtRunTimeWakesAtOnceAndStartsBeforeItsFirstUpdate) {
  loadTree();
  engine->frame(0.01);
  take();
  // Added from inside an update: it must not be updated before it has started.
  rec("A").onUpdate = [&](Recorder& r) {
    // The Text serves as a mark that the addition has been done; without it the hook would add
    // another recorder in every frame.
    if (!r.gameObject().getComponent<engine::Text>()) {
      // A component added directly does not go through the registered factory, so the journal has
      // to be passed here.
      auto& added = r.gameObject().add<Recorder>(&journal);
      added.label = "late";
      added.frames = true;
      r.gameObject().add<engine::Text>();
    }
  };
  // The frames so far make 0.01 + 0.005 = 0.015 s, short of a fixed step. The next one reaches
  // 0.02 s, so the new component's first frame holds its start, a fixed step and an update in that
  // order.
  engine->frame(0.005);
  EXPECT_EQ(take(), (Journal{".awake", ".onEnable"})) << "the label is set after add() returns";
  engine->frame(0.005);
  EXPECT_EQ(take(), (Journal{"late.start", "late.fixedUpdate", "late.update"}));
}

TEST_F(Lifecycle, AComponentSwitchedOffInTheFileWakesButIsNotEnabledOrStarted) {
  load("Off", R"({"objects": [{"name": "A", "components": [
      {"type": "Recorder", "label": "a", "enabled": false}, {"type": "Recorder", "label": "b"}]}]})");
  EXPECT_EQ(take(), (Journal{"a.awake", "b.awake", "b.onEnable"}));
  engine->frame(0.01);
  EXPECT_EQ(take(), (Journal{"b.start"}));
  // The front component is the first one in the file, the disabled "a". It gets onEnable within
  // this call and start in the following frame.
  obj("A").components().front()->setEnabled(true);
  engine->frame(0.01);
  EXPECT_EQ(take(), (Journal{"a.onEnable", "a.start"}));
}

TEST_F(Lifecycle, DeactivatingAParentDisablesEveryComponentBelowIt) {
  loadTree();
  engine->frame(0.01);
  take();
  obj("A").setActive(false);
  // Deactivation goes parent first, unlike destruction, where the children go first.
  EXPECT_EQ(take(), (Journal{"a.onDisable", "b.onDisable"}));
  EXPECT_FALSE(rec("A/B").isActiveAndEnabled());
  int before = rec("A/B").updates;
  engine->frame(0.01);
  EXPECT_EQ(rec("A/B").updates, before);
  obj("A").setActive(true);
  EXPECT_EQ(take(), (Journal{"a.onEnable", "b.onEnable"}));
  rec("A/B").setEnabled(false);
  EXPECT_EQ(take(), (Journal{"b.onDisable"}));
  // B's own switch is off by now, so turning the parent off and on must not enable it again.
  obj("A").setActive(false);
  obj("A").setActive(true);
  EXPECT_EQ(take(), (Journal{"a.onDisable", "a.onEnable"})) << "a disabled component stays quiet";
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameChildrenFirst) {
  loadTree();
  rec("A").frames = rec("A/B").frames = true;
  engine->frame(0.01);
  take();
  bool stillThere = false;
  rec("A").onUpdate = [&](Recorder& r) {
    // The hook runs after "a.update" has been noted. The request marks A and everything below it,
    // but the tree stays whole until the end of the frame, so find() still returns B.
    r.engine().destroy(r.gameObject());
    stillThere = r.engine().scene()->find("A/B") != nullptr;
    r.onUpdate = nullptr;
  };
  engine->frame(0.01);
  EXPECT_TRUE(stillThere);
  // B was marked in A's update and is skipped for the rest of the frame.
  EXPECT_EQ(take(), (Journal{"a.fixedUpdate", "b.fixedUpdate", "a.update", "b.onDisable",
                             "b.onDestroy", "a.onDisable", "a.onDestroy"}));
  EXPECT_EQ(engine->scene()->find("A"), nullptr);
  EXPECT_NE(engine->scene()->find("C"), nullptr);
}

TEST_F(Lifecycle, DestroyingOneComponentLeavesItsObject) {
  loadTree();
  engine->frame(0.01);
  take();
  engine->destroy(rec("A/B"));
  // The component can still be reached until the frame ends; the flag is what tells that it is
  // about to go.
  EXPECT_TRUE(rec("A/B").destroyRequested());
  engine->frame(0.01);
  EXPECT_EQ(take(), (Journal{"b.onDisable", "b.onDestroy"}));
  EXPECT_EQ(obj("A/B").getComponent<Recorder>(), nullptr);
}

TEST_F(Lifecycle, SceneSwitchHappensAtTheEndOfTheFrame) {
  loadTree();
  resources.scenes["Next"] =
      R"({"objects": [{"name": "N", "components": [{"type": "Recorder", "label": "n"}]}]})";
  engine->frame(0.01);
  take();
  // A leaves its own frames unrecorded, so the journal shows just that B goes on updating after A
  // has asked for the switch. That differs from a destroy request, which stops the objects it
  // marks at once.
  rec("A/B").frames = true;
  rec("A").onUpdate = [&](Recorder& r) {
    r.engine().loadScene("Next");
    r.onUpdate = nullptr;
  };
  engine->frame(0.01);
  // The old scene is torn down completely, children first, before the new one wakes. Its start
  // then waits for the next frame.
  EXPECT_EQ(take(), (Journal{"b.fixedUpdate", "b.update", "b.onDisable", "b.onDestroy",
                             "a.onDisable", "a.onDestroy", "n.awake", "n.onEnable"}));
  EXPECT_EQ(engine->sceneName(), "Next");
  engine->frame(0.01);
  EXPECT_EQ(take(), (Journal{"n.start"}));
}

TEST_F(Lifecycle, LoadingNowFromAHandlerWaitsForTheEndOfTheFrame) {
  loadTree();
  resources.scenes["Next"] =
      R"({"objects": [{"name": "N", "components": [{"type": "Recorder", "label": "n"}]}]})";
  engine->frame(0.01);
  rec("A").onUpdate = [&](Recorder& r) {
    // Inside a handler, true means that the scene was accepted, not that it is already current.
    // The refused request that follows must not cancel it: Next is still the scene in place after
    // the frame.
    EXPECT_TRUE(r.engine().loadSceneNow("Next"));
    EXPECT_FALSE(r.engine().loadSceneNow("Missing")) << "a bad file is still refused at once";
    EXPECT_EQ(r.engine().sceneName(), "Tree");
    r.onUpdate = nullptr;
  };
  take();
  engine->frame(0.01);
  EXPECT_EQ(engine->sceneName(), "Next");
  // From a key handler, outside any frame: the switch waits for the next frame's end.
  resources.scenes["Third"] = R"({"objects": [{"name": "T"}]})";
  struct KeySwitch : Recorder {
    using Recorder::Recorder;
    bool onKey(const engine::KeyEvent&) override {
      // The component goes on using itself after this call, in note(), which works because the
      // switch is put off. An immediate switch would free it in the middle of its own handler.
      engine().loadSceneNow("Third");
      note("switched");
      return true;
    }
  };
  obj("N").add<KeySwitch>(&journal).label = "k";
  engine->keyPressed({"Return"});
  EXPECT_EQ(engine->sceneName(), "Next");
  engine->frame(0.01);
  EXPECT_EQ(engine->sceneName(), "Third");
}

// The new scene is checked before the old one is touched, so a failed load leaves the journal
// empty. The message gives the scene, the object's path, the field and the reason.
TEST_F(Lifecycle, ABrokenSceneIsRefusedAndTheCurrentOneStays) {
  loadTree();
  resources.scenes["Broken"] = R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})";
  engine->frame(0.01);
  take();
  engine->loadScene("Broken");
  engine->frame(0.01);
  EXPECT_EQ(engine->sceneName(), "Tree");
  EXPECT_TRUE(take().empty()) << "nothing of the old scene was torn down";
  EXPECT_EQ(count("ERROR"), 1u);
  EXPECT_NE(lines("ERROR")[0].find("Broken: X: type: unknown component type 'Nope'"),
            std::string::npos)
      << lines("ERROR")[0];
}

TEST_F(Lifecycle, AThrowingHandlerIsLoggedWithItsTypeAndTheLoopGoesOn) {
  // The frames flag is needed here: a Recorder passes "update" to note(), where the throw happens,
  // just when frames is set.
  load("Throwing", R"({"objects": [
      {"name": "T", "components": [{"type": "Recorder", "label": "t", "throwIn": "update",
                                      "frames": true}]},
      {"name": "U", "components": [{"type": "Recorder", "label": "u"}]}]})");
  engine->frame(0.01);
  engine->frame(0.01);
  EXPECT_EQ(rec("U").updates, 2);
  // The counter goes up before the throw, so it also counts the failed calls.
  EXPECT_EQ(rec("T").updates, 2) << "a failing update is called again next frame";
  ASSERT_EQ(count("ERROR"), 2u);
  const std::string line = lines("ERROR")[0];
  EXPECT_NE(line.find("Recorder (T): update failed: boom in update"), std::string::npos) << line;
  EXPECT_EQ(line.find("Es Controlat"), std::string::npos);
}

TEST_F(Lifecycle, FailingAwakeDoesNotStopTheRestOfTheScene) {
  load("Throwing", R"({"objects": [
      {"name": "T", "components": [{"type": "Recorder", "label": "t", "throwIn": "awake"}]},
      {"name": "U", "components": [{"type": "Recorder", "label": "u"}]}]})");
  // The entry is written before the exception is thrown. After the failed awake the same component
  // still gets onEnable, and U is woken as usual.
  EXPECT_EQ(take(), (Journal{"t.awake", "t.onEnable", "u.awake", "u.onEnable"}));
  EXPECT_EQ(count("ERROR"), 1u);
}

// Fixed steps come from an accumulator of game time: several or none per frame.
struct FixedCase {
  const char* name;
  // Lengths of the frames in seconds, run in this order.
  std::vector<double> frames;
  std::vector<int> stepsAfterEachFrame;  // cumulative
};

// GoogleTest calls this to show a parameter in its output, so a failing case appears by name
// instead of as raw bytes.
void PrintTo(const FixedCase& c, std::ostream* out) {
  *out << c.name;
}

class FixedSteps : public Lifecycle, public ::testing::WithParamInterface<FixedCase> {};

// One recorder runs through the whole list of frames, so time left over from one frame counts
// towards the next. The step handed to fixedUpdate stays 0.02 however long the frame is.
TEST_P(FixedSteps, CountMatchesElapsedGameTime) {
  load("One", R"({"objects": [{"name": "R", "components": [{"type": "Recorder"}]}]})");
  const FixedCase& c = GetParam();
  std::vector<int> seen;
  for (double f : c.frames) {
    engine->frame(f);
    seen.push_back(rec("R").fixedUpdates);
  }
  EXPECT_EQ(seen, c.stepsAfterEachFrame);
  EXPECT_FLOAT_EQ(rec("R").fixedStep, 0.02f);
}

// In sixtyHertz the second frame reaches 0.032 s: one step, with 0.012 left. The remainders then
// shrink to 0.008, 0.004 and 0, so the sixth frame has just 0.016 and adds no step. In
// machineSlept the hour-long frame is held to 50 steps, one second's worth, and the backlog is
// dropped: the 0.01 s after it adds none.
INSTANTIATE_TEST_SUITE_P(
    Frames, FixedSteps,
    ::testing::Values(
        FixedCase{"sixtyHertz", {0.016, 0.016, 0.016, 0.016, 0.016, 0.016}, {0, 1, 2, 3, 4, 4}},
        FixedCase{"slowFrames", {0.05, 0.05, 0.05, 0.05}, {2, 5, 7, 10}},
        FixedCase{"exactSteps", {0.02, 0.04, 0.06}, {1, 3, 6}},
        FixedCase{"hitch", {0.01, 0.5, 0.01}, {0, 25, 26}},
        FixedCase{"emptyFrames", {0, 0, 0.02}, {0, 0, 1}},
        FixedCase{"machineSlept", {0.01, 3600, 0.01}, {0, 50, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lifecycle, AdvanceRunsFramesUpToTheGivenTime) {
  load("One", R"({"objects": [{"name": "R", "components": [{"type": "Recorder"}]}]})");
  engine->advance(1.0, 0.1);
  // 1.0 s in frames of 0.1 s makes 10 updates, and in steps of 0.02 s it makes 50 fixed updates.
  EXPECT_EQ(rec("R").updates, 10);
  EXPECT_EQ(rec("R").fixedUpdates, 50);
  EXPECT_NEAR(gameClock.time(), 1.0, 1e-9);
}

TEST_F(Lifecycle, DelayedActionRunsAfterItsTimeUnlessTheSceneChanges) {
  loadTree();
  resources.scenes["Next"] = R"({"objects": [{"name": "N"}]})";
  int ran = 0;
  engine->delay(0.3f, [&] { ++ran; });
  engine->advance(0.25, 0.05);
  EXPECT_EQ(ran, 0);
  engine->advance(0.05, 0.05);
  EXPECT_EQ(ran, 1);
  // This action is due after 0.1 s, but the switch takes place at the end of the first 0.05 s
  // frame, so it is discarded with its scene.
  engine->delay(0.1f, [&] { ++ran; });
  engine->loadScene("Next");
  engine->advance(0.5, 0.05);
  EXPECT_EQ(ran, 1);
}

TEST_F(Lifecycle, KeysReachLiveComponentsInTreeOrderUntilOneTakesThem) {
  loadTree();
  obj("C").setActive(true);
  rec("A/B").consumeKeys = true;
  take();
  engine->keyPressed({"Escape"});
  // B takes the key, so C, which comes later in the tree, does not see it. A lets it pass because
  // its consumeKeys is false.
  EXPECT_EQ(take(), (Journal{"a.key:Escape", "b.key:Escape"}));
  obj("A/B").setActive(false);
  take();
  // With B inactive nothing takes the key, and it goes on from A to C.
  engine->keyPressed({"Return"});
  EXPECT_EQ(take(), (Journal{"a.key:Return", "c.key:Return"}));
}

}  // namespace
}  // namespace enginetest
