// A button's click wiring is resolved when the scene is built: the component and its method
// are found once, a click calls the bound method without reading any fields() list, and a
// handler destroyed later is reported, not called through freed memory.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "engine/Button.h"
#include "engine/ComponentRegistry.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "engine/SceneLoader.h"

namespace enginetest {
namespace {

// Counts how often its fields() list is read and what its method received.
class Counter : public engine::Component {
 public:
  // The name by which scene files ask for this type, both under "type" and in a button's
  // "component".
  const char* typeName() const override { return "Counter"; }
  void fields(engine::FieldBinder& f) override {
    ++fieldReads;
    // The bound function holds this, so it is usable only while the component lives.
    f.method("add", [this](const std::string& arg) { got.push_back(arg); });
  }
  // Goes up whenever someone asks for the list, which makes a lookup by name visible to the tests.
  int fieldReads = 0;
  std::vector<std::string> got;
};

class ClickWiring : public EngineTest {
 protected:
  // Must precede any load, because the scene files name Counter and the registry has to know the
  // type by then.
  ClickWiring() { engine->registry().add<Counter>(); }
  void loadWired() {
    // One button with two entries for the same method. The second argument is a number in the
    // file, yet the method receives text, so it arrives as "2".
    load("Wired", R"({"objects": [{"name": "Canvas", "size": [720, 1280], "children": [
      {"name": "Screen", "components": [{"type": "Counter"}]},
      {"name": "OK", "size": [200, 100], "components": [{"type": "Image"}, {"type": "Button",
        "onClick": [{"target": "Canvas/Screen", "component": "Counter", "method": "add",
                     "arg": "1"},
                    {"target": "Canvas/Screen", "component": "Counter", "method": "add",
                     "arg": 2}]}]}]}]})");
    counter = obj("Canvas/Screen").getComponent<Counter>();
  }
  Counter* counter = nullptr;
};

// Three clicks run both entries in file order, giving 1, 2 three times over.
TEST_F(ClickWiring, AClickCallsTheMethodsBoundAtLoadWithoutLookingThemUp) {
  loadWired();
  ASSERT_NE(counter, nullptr);
  // Loading itself may read the list, so the count is taken here and only a later rise would
  // matter.
  const int readsAtLoad = counter->fieldReads;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(engine->click(obj("Canvas/OK")));
  EXPECT_EQ(counter->got, (std::vector<std::string>{"1", "2", "1", "2", "1", "2"}));
  EXPECT_EQ(counter->fieldReads, readsAtLoad);
  // The driver still reads the wiring as the file wrote it.
  nlohmann::json wiring = engine::fieldsToJson(*obj("Canvas/OK").getComponent<engine::Button>());
  // Asserted, since the lines below index the second entry.
  ASSERT_EQ(wiring["onClick"].size(), 2u);
  EXPECT_EQ(wiring["onClick"][1]["target"], "Canvas/Screen");
  EXPECT_EQ(wiring["onClick"][1]["method"], "add");
  EXPECT_EQ(wiring["onClick"][1]["arg"], "2");
}

// The new Counter sits on the same object under the same type name, so a lookup by name at click
// time would wrongly find it.
TEST_F(ClickWiring, AHandlerThatWentIsReportedAndANewOneIsNotCalledInItsPlace) {
  loadWired();
  engine->destroy(*counter);
  // Lets the destruction take effect before the replacement is added.
  engine->frame(0.02);
  Counter& later = obj("Canvas/Screen").add<Counter>();
  // The click still counts as taken, though neither entry reaches a handler; each leaves its own
  // error line, hence two.
  ASSERT_TRUE(engine->click(obj("Canvas/OK")));
  EXPECT_TRUE(later.got.empty());
  EXPECT_EQ(count("ERROR"), 2u);
  EXPECT_NE(lines("ERROR").front().find("no Counter.add on Canvas/Screen"), std::string::npos)
      << lines("ERROR").front();
}

TEST_F(ClickWiring, WiringToAMissingMethodOrComponentRefusesTheFile) {
  struct Case {
    const char* component;
    const char* method;
    const char* message;
  };
  // The second case names a method that Counter does have, so the missing component alone causes
  // the refusal.
  for (const Case& c : {Case{"Counter", "shout", "Counter has no method 'shout'"},
                        Case{"Text", "add", "'Canvas/Screen' has no Text component"}}) {
    resources.scenes["Bad"] = std::string(R"({"objects": [{"name": "Canvas", "children": [
      {"name": "Screen", "components": [{"type": "Counter"}]},
      {"name": "OK", "components": [{"type": "Button", "onClick": [{"target": "Canvas/Screen",
        "component": ")") + c.component +
                              R"(", "method": ")" + c.method + R"("}]}]}]}]})";
    EXPECT_FALSE(engine->loadSceneNow("Bad")) << c.message;
    // The newest line, because the log still holds the error of the case before.
    EXPECT_NE(lines("ERROR").back().find(c.message), std::string::npos) << lines("ERROR").back();
  }
}

TEST_F(ClickWiring, CodeCanWireAMethodByNameOnce) {
  load("Plain", R"({"objects": [{"name": "Canvas", "children": [
    {"name": "Screen", "components": [{"type": "Counter"}]},
    {"name": "OK", "components": [{"type": "Button"}]}]}]})");
  auto& button = *obj("Canvas/OK").getComponent<engine::Button>();
  auto& handler = *obj("Canvas/Screen").getComponent<Counter>();
  // A refused name adds no entry, which is why the wiring holds just one at the end.
  EXPECT_FALSE(button.addWiring(handler, "missing", ""));
  EXPECT_TRUE(button.addWiring(handler, "add", "x"));
  ASSERT_TRUE(engine->click(obj("Canvas/OK")));
  EXPECT_EQ(handler.got, (std::vector<std::string>{"x"}));
  EXPECT_EQ(button.wiring().size(), 1u);
}

}  // namespace
}  // namespace enginetest
