// Modal focus: an open layer takes the keys and the pointer, Escape closes the topmost,
// a press outside a menu closes it and presses nothing, Return presses the default button,
// and the ring walks the buttons of the layer or the screen by Tab and arrows.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Button.h"
#include "engine/Focus.h"
#include "engine/GameObject.h"
#include "engine/Image.h"

namespace enginetest {
namespace {

using engine::KeyEvent;
using engine::Vec2;

// Writes down every key that reaches it (and takes none).
class KeyTaker : public engine::Component {
 public:
  // Static because the engine creates these components from the scene file, leaving the test no
  // chance to hand each one a pointer.
  static inline std::vector<std::string>* heard = nullptr;
  const char* typeName() const override { return "KeyTaker"; }
  // Returning false leaves the key to the engine's own handling. So when a dialog keeps keys from
  // the canvas, it is the open layer that stops them, not this component.
  bool onKey(const KeyEvent& key) override {
    if (heard) heard->push_back(gameObject().name() + ":" + key.key);
    return false;
  }
};

// Button listeners write paths into clicks and KeyTaker writes into heard, so a test can check
// what was reached and also that nothing else was.
class FocusTest : public EngineTest {
 protected:
  // A screen of three buttons (Left and Right side by side, Low under Left), a menu with one
  // entry, and a dialog with a full-screen backdrop, an OK and a Close button.
  void SetUp() override {
    KeyTaker::heard = &heard;
    engine->registry().add<KeyTaker>();
    // Positions count from the parent's centre with y upwards: Left covers x from -300 to -100,
    // and Low at y -300 lies beneath it.
    load("Screen", R"({"objects": [{"name": "Canvas", "size": [720, 1280],
      "components": [{"type": "KeyTaker"}], "children": [
      {"name": "Left", "position": [-200, 0], "size": [200, 100],
       "components": [{"type": "Image"}, {"type": "Button"}]},
      {"name": "Right", "position": [200, 0], "size": [200, 100],
       "components": [{"type": "Image"}, {"type": "Button"}]},
      {"name": "Low", "position": [-200, -300], "size": [200, 100],
       "components": [{"type": "Image"}, {"type": "Button"}]},
      {"name": "Menu", "active": false, "position": [0, 400], "size": [300, 200],
       "components": [{"type": "FocusLayer", "kind": "menu"}], "children": [
        {"name": "Entry", "size": [300, 100], "components": [{"type": "Image"}, {"type": "Button"}]}]},
      {"name": "Dialog", "active": false, "size": [720, 1280],
       "components": [{"type": "Image"}, {"type": "KeyTaker"},
                      {"type": "FocusLayer", "kind": "dialog", "closeButton": "Box/Close",
                       "defaultButton": "Box/OK"}],
       "children": [{"name": "Box", "size": [400, 400], "children": [
         {"name": "OK", "position": [-100, 0], "size": [150, 80],
          "components": [{"type": "Image"}, {"type": "Button"}]},
         {"name": "Close", "position": [100, 0], "size": [150, 80],
          "components": [{"type": "Image"}, {"type": "Button"}]}]}]}]}]})");
    for (const char* path : {"Left", "Right", "Low", "Menu/Entry", "Dialog/Box/OK"})
      button(path).addListener([this, path] { clicks.push_back(path); });
    // Pressing Close hides the dialog only through this listener. Escape relies on it too, as it
    // presses the layer's closeButton.
    button("Dialog/Box/Close").addListener([this] {
      clicks.push_back("Dialog/Box/Close");
      obj("Canvas/Dialog").setActive(false);
    });
    engine->frame(0);
  }
  // The list is a member of the fixture and dies with it, so the static pointer must not outlive
  // the test.
  void TearDown() override { KeyTaker::heard = nullptr; }
  engine::Button& button(const std::string& path) {
    return *obj("Canvas/" + path).getComponent<engine::Button>();
  }
  // Keys enter through the engine, as a real key press would, so layers, components and focus all
  // get their turn.
  void key(const std::string& k) { engine->keyPressed(KeyEvent{k}); }
  void tap(Vec2 p) {
    engine->pointerDown(p);
    engine->pointerUp(p);
  }
  // Empty both when no button has the focus and when the ring is hidden; a focused button alone is
  // not enough.
  std::string ringed() {
    engine::Button* b = engine->focus().focused();
    return engine->focus().ringShown() && b ? b->gameObject().name() : "";
  }
  engine::Focus& focus() { return engine->focus(); }
  std::vector<std::string> heard, clicks;
};

TEST_F(FocusTest, AnOpenDialogTakesEveryKeyAndPressAndEscapeClosesIt) {
  obj("Canvas/Dialog").setActive(true);
  ASSERT_TRUE(focus().anyOpen());
  key("1");
  EXPECT_EQ(heard, (std::vector<std::string>{"Dialog:1"})) << "the screen behind hears nothing";
  tap({-200, 0});  // Left, under the backdrop
  EXPECT_TRUE(clicks.empty());
  // Cleared so that the list below shows the whole order: the dialog's component hears Escape
  // first, then Close is pressed, and the next key reaches the canvas again.
  heard.clear();
  key("Escape");
  EXPECT_EQ(clicks, (std::vector<std::string>{"Dialog/Box/Close"})) << "Escape closes it";
  EXPECT_FALSE(obj("Canvas/Dialog").activeSelf());
  EXPECT_FALSE(focus().anyOpen());
  key("1");
  EXPECT_EQ(heard, (std::vector<std::string>{"Dialog:Escape", "Canvas:1"}));
  tap({-200, 0});
  EXPECT_EQ(clicks.back(), "Left");
}

TEST_F(FocusTest, ReturnPressesTheDefaultButtonAndTheRingStartsThere) {
  key("Tab");  // a keyboard player
  obj("Canvas/Dialog").setActive(true);
  // The ring moves to the dialog's default button by the next frame, so one is run before looking.
  engine->frame(0);
  EXPECT_EQ(ringed(), "OK");
  key("Tab");
  EXPECT_EQ(ringed(), "Close") << "Tab stays inside the dialog";
  key("Tab");
  EXPECT_EQ(ringed(), "OK") << "and wraps round";
  key("Shift+Tab");
  EXPECT_EQ(ringed(), "Close");
  // The canvas is 720 wide and reaches x 360, so a press at 500 hits no button. The ring stood on
  // Close, yet Return must now press OK.
  engine->pointerDown({500, 500});  // a press hides the ring; Return then means the default
  engine->pointerUp({500, 500});
  EXPECT_EQ(ringed(), "");
  key("Return");
  EXPECT_EQ(clicks, (std::vector<std::string>{"Dialog/Box/OK"}));
}

TEST_F(FocusTest, APressOutsideAMenuClosesItAndPressesNothing) {
  obj("Canvas/Menu").setActive(true);
  ASSERT_EQ(focus().topKind(), engine::LayerKind::Menu);
  // Right covers x 100 to 300 around y 0, while the menu covers y 300 to 500. The press would
  // therefore hit Right if the menu did not swallow it.
  tap({200, 0});  // Right, outside the menu
  EXPECT_TRUE(clicks.empty());
  EXPECT_FALSE(obj("Canvas/Menu").activeSelf());
  EXPECT_FALSE(focus().anyOpen());
  tap({200, 0});
  EXPECT_EQ(clicks, (std::vector<std::string>{"Right"})) << "the next press works again";
  obj("Canvas/Menu").setActive(true);
  tap({0, 400});
  EXPECT_EQ(clicks.back(), "Menu/Entry") << "inside, the entry takes it";
}

// The first Tab rings Left and the second Right; that place must survive two layers opening and
// closing.
TEST_F(FocusTest, LayersStackAndEscapeClosesTheTopmostFirst) {
  key("Tab");
  key("Tab");
  ASSERT_EQ(ringed(), "Right");
  obj("Canvas/Menu").setActive(true);
  obj("Canvas/Dialog").setActive(true);
  EXPECT_EQ(focus().depth(), 2u);
  key("Escape");
  EXPECT_EQ(focus().depth(), 1u);
  EXPECT_TRUE(obj("Canvas/Menu").activeSelf()) << "the menu under the dialog stays";
  // The menu names no closeButton, so here Escape closes the layer itself and no listener takes
  // part.
  key("Escape");
  EXPECT_FALSE(focus().anyOpen());
  EXPECT_EQ(ringed(), "Right") << "the ring comes back where it was";
}

TEST_F(FocusTest, ArrowsMoveTheRingToTheNearestButtonInTheirDirection) {
  struct Case {
    const char* from;
    const char* key;
    const char* to;
  };
  // Low lies straight under Left, which makes both vertical moves unambiguous.
  const Case cases[] = {
      {"Left", "Right", "Right"}, {"Right", "Left", "Left"},   {"Left", "Down", "Low"},
      {"Low", "Up", "Left"},      {"Right", "Right", "Right"},  // nothing further: it stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " " + c.key);
    // Sets the start for each case, so no case depends on where the one before ended.
    focus().focus(button(c.from));
    key(c.key);
    EXPECT_EQ(ringed(), c.to);
  }
  // Relies on the last case, which leaves the ring on Right.
  key("Return");
  EXPECT_EQ(clicks, (std::vector<std::string>{"Right"})) << "Return presses the ringed button";
}

TEST_F(FocusTest, TheRingIsDrawnRoundItsButtonAndTakesNoPresses) {
  focus().focus(button("Left"));
  engine->frame(0);
  engine::GameObject* ring = engine->scene()->root().find("FocusRing");
  ASSERT_NE(ring, nullptr);
  EXPECT_TRUE(ring->activeInHierarchy());
  // Left's own position and width, so the ring follows the button's box.
  EXPECT_FLOAT_EQ(ring->transform().localPosition.x, -200);
  EXPECT_FLOAT_EQ(ring->transform().size.x, 200);
  // Left is 200 wide and ends at x -100; this press at -101 is one unit inside, where the ring is
  // drawn over it. It must reach the button.
  tap({-200 + 99, 0});  // on the ring's inner line, still on the button
  EXPECT_EQ(clicks, (std::vector<std::string>{"Left"}));
  EXPECT_FALSE(ring->activeSelf()) << "a press hides it";
  // The ringed button goes: the ring goes with it, nothing dangles.
  focus().focus(button("Low"));
  engine->destroy(obj("Canvas/Low"));
  // The frame carries out the destruction; after it Return finds no button, and clicks keeps its
  // single entry.
  engine->frame(0);
  EXPECT_EQ(ringed(), "");
  key("Return");
  EXPECT_EQ(clicks.size(), 1u);
}

// The layer is never closed here, only its object destroyed, and that alone must give the keys
// back to the canvas.
TEST_F(FocusTest, ALayerWhoseObjectIsDestroyedGivesTheKeysBack) {
  obj("Canvas/Dialog").setActive(true);
  engine->destroy(obj("Canvas/Dialog"));
  engine->frame(0);
  EXPECT_FALSE(focus().anyOpen());
  key("7");
  EXPECT_EQ(heard, (std::vector<std::string>{"Canvas:7"}));
}

TEST_F(FocusTest, ClosedMenuEntriesOffTheCanvasAreNotInTheTabOrder) {
  // The canvas ends at y 640, half of 1280, so at 2000 the menu is wholly outside it.
  obj("Canvas/Menu").transform().localPosition = {0, 2000, 0};
  obj("Canvas/Menu").setActive(true);
  // FocusLayer is the menu's only component, so asking for the base type returns it.
  focus().close(*obj("Canvas/Menu").getComponent<engine::Component>());
  std::vector<std::string> order;
  for (engine::Button* b : focus().focusable()) order.push_back(b->gameObject().name());
  // The order of the scene file, which is also the order in which Tab goes round.
  EXPECT_EQ(order, (std::vector<std::string>{"Left", "Right", "Low"}));
}

}  // namespace
}  // namespace enginetest
