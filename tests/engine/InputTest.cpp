// Pointer routing: the topmost live interactable button under the point takes the press,
// a press that leaves its button does not click, pictures drawn above buttons hide them,
// and the states tint the target image. Also direct clicks and scrolling.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ScrollRect.h"

namespace enginetest {
namespace {

using engine::Vec2;

// Loads one scene per test and sends pointer events straight to the engine. Listeners append to
// clicks as the release is handled, so the tests can check the result without running a frame. The
// canvas is centred on (0, 0), which is also the centre of Back.
class Input : public EngineTest {
 protected:
  // Two overlapping 200x100 buttons, Back at the centre and Front drawn after it, shifted
  // right by 100; a scaled and rotated panel holds a third.
  void loadButtons() {
    // Back spans x from -100 to 100 and Front from 0 to 200, both with y from -50 to 50, so they
    // overlap where x is 0 to 100. Front's Label is a picture as large as the button and drawn
    // above it, yet taps must still reach Front: a picture below a button in the tree does not
    // hide that button.
    load("Buttons", R"({"objects": [{"name": "Canvas", "size": [720, 1280], "children": [
      {"name": "Back", "size": [200, 100], "components": [{"type": "Image"}, {"type": "Button"}]},
      {"name": "Front", "position": [100, 0], "size": [200, 100],
       "components": [{"type": "Image"}, {"type": "Button", "pressedColor": "#FF0000"}],
       "children": [{"name": "Label", "size": [200, 100], "components": [{"type": "Image"}]}]},
      {"name": "Panel", "position": [0, 400], "scale": [2, 2], "rotation": 90, "children": [
        {"name": "Turned", "position": [50, 0], "size": [40, 20],
         "components": [{"type": "Image"}, {"type": "Button"}]}]}]}]})");
    for (const char* name : {"Back", "Front", "Panel/Turned"}) {
      // The name is captured as a pointer, which stays valid because it points to a string
      // literal. These listeners are added first, so they run before the ones a test adds later.
      obj(std::string("Canvas/") + name).getComponent<engine::Button>()->addListener([this, name] {
        clicks.push_back(name);
      });
    }
  }
  // The path is relative to Canvas, and the object must exist and carry a Button, since the result
  // is dereferenced unchecked.
  engine::Button& button(const std::string& name) {
    return *obj("Canvas/" + name).getComponent<engine::Button>();
  }
  void tap(Vec2 p) {
    engine->pointerDown(p);
    engine->pointerUp(p);
  }
  std::vector<std::string> clicks;
};

TEST_F(Input, TheButtonDrawnLastUnderThePointWins) {
  loadButtons();
  tap({50, 0});   // inside both
  tap({-80, 0});  // only Back
  tap({180, 0});  // only Front
  tap({400, 0});  // neither
  EXPECT_EQ(clicks, (std::vector<std::string>{"Front", "Back", "Front"}));
}

// A button that cannot be pressed lets the press through to the one below it, although its picture
// is still drawn there in two of the three cases. Each cause is undone before the next is set up,
// so every tap at (50, 0), which Front would normally win, tests a single reason for falling
// through to Back.
TEST_F(Input, InactiveAndNonInteractableButtonsAreSkipped) {
  loadButtons();
  button("Front").setInteractable(false);
  tap({50, 0});
  button("Front").setInteractable(true);
  obj("Canvas/Front").setActive(false);
  tap({50, 0});
  obj("Canvas/Front").setActive(true);
  button("Front").setEnabled(false);
  tap({50, 0});
  EXPECT_EQ(clicks, (std::vector<std::string>{"Back", "Back", "Back"}));
}

TEST_F(Input, APressThatLeavesTheButtonDoesNotClick) {
  loadButtons();
  engine->pointerDown({180, 0});
  EXPECT_EQ(button("Front").state(), engine::ButtonState::Pressed);
  engine->pointerMove({180, 300});
  // Leaving the button while pressed drops the Pressed state at once, but the press is still
  // remembered, as the second part of the test shows.
  EXPECT_EQ(button("Front").state(), engine::ButtonState::Normal);
  engine->pointerUp({180, 300});
  EXPECT_TRUE(clicks.empty());
  // Coming back before the release still clicks; releasing over another button does not.
  engine->pointerDown({180, 0});
  engine->pointerMove({180, 300});
  // A different point of Front than the one first pressed: what counts is being over the same
  // button, not returning to the same spot.
  engine->pointerMove({170, 10});
  EXPECT_EQ(button("Front").state(), engine::ButtonState::Pressed);
  engine->pointerUp({170, 10});
  engine->pointerDown({180, 0});
  // The release is over Back, which never received the press, so neither button clicks and the
  // list keeps its single entry.
  engine->pointerUp({-80, 0});
  EXPECT_EQ(clicks, std::vector<std::string>{"Front"});
}

TEST_F(Input, ParentScaleAndRotationCountInTheHitTest) {
  loadButtons();
  // Turned sits 50 right of the panel's centre in panel units: rotated 90 degrees and
  // scaled 2, its centre is at (0, 500) and its 40x20 rect covers 40 wide by 80 high.
  EXPECT_EQ(engine->buttonAt({0, 500}), &button("Panel/Turned"));
  // The rect runs from -20 to 20 in x and from 460 to 540 in y. The points 15 and 535 lie just
  // inside it, 25 and 545 just outside. Without the rotation it would be 80 wide and 40 high, and
  // these checks would come out differently.
  EXPECT_EQ(engine->buttonAt({15, 500}), &button("Panel/Turned"));
  EXPECT_EQ(engine->buttonAt({0, 535}), &button("Panel/Turned"));
  EXPECT_EQ(engine->buttonAt({25, 500}), nullptr);
  EXPECT_EQ(engine->buttonAt({0, 545}), nullptr);
}

TEST_F(Input, APictureDrawnAboveButtonsHidesThem) {
  loadButtons();
  // Added as the last child of Canvas, so it is drawn after the buttons, and sized to cover the
  // whole canvas. It has a picture and no button, so there is nothing on it to click.
  auto& backdrop = obj("Canvas").addChild("Backdrop");
  backdrop.transform().size = {720, 1280};
  auto& image = backdrop.add<engine::Image>();
  tap({-80, 0});
  EXPECT_TRUE(clicks.empty()) << "a dialog's backdrop takes the press";
  backdrop.setActive(false);
  tap({-80, 0});
  EXPECT_EQ(clicks, std::vector<std::string>{"Back"});
  backdrop.setActive(true);
  (void)image;
  // With the backdrop active again, removing its Image alone shows that the picture is what blocks
  // the press, not the object. The frame that follows is needed because a destroyed component is
  // freed at the end of a frame.
  engine->destroy(*backdrop.getComponent<engine::Image>());
  engine->frame(0.01);
  tap({-80, 0});
  EXPECT_EQ(clicks, (std::vector<std::string>{"Back", "Back"}));
}

TEST_F(Input, StatesTintTheTargetImage) {
  loadButtons();
  auto* image = obj("Canvas/Front").getComponent<engine::Image>();
  // The scene names no target for the button, so it falls back to the Image on its own object.
  EXPECT_EQ(button("Front").targetGraphic(), image);
  EXPECT_EQ(image->tint(), button("Front").normalColor);
  engine->pointerMove({180, 0});
  EXPECT_EQ(button("Front").state(), engine::ButtonState::Highlighted);
  EXPECT_EQ(image->tint(), button("Front").highlightedColor);
  engine->pointerDown({180, 0});
  // The value comes from the pressedColor "#FF0000" in the scene; with no alpha given, the colour
  // is opaque.
  EXPECT_EQ(image->tint(), (engine::Color{1, 0, 0, 1}));
  engine->pointerUp({180, 0});
  engine->pointerMove({400, 0});
  EXPECT_EQ(button("Front").state(), engine::ButtonState::Normal);
  // The tint follows the change of state directly, with no frame in between.
  button("Front").setInteractable(false);
  EXPECT_EQ(image->tint(), button("Front").disabledColor);
}

// The cases share one scene and their changes add up, so their order matters: Front is clicked
// before the last case makes it non-interactable, and Panel is asked for its missing button before
// the fourth case deactivates it.
TEST_F(Input, DirectClickExplainsWhyItCannotPress) {
  loadButtons();
  struct Case {
    const char* path;
    std::function<void()> prepare;
    // Doubles as the expected outcome: an empty text means the click must succeed, any other text
    // is the exact reason it must fail with.
    const char* why;
  };
  std::vector<Case> cases = {
      {"Canvas/Front", [] {}, ""},
      {"Canvas/Panel", [] {}, "no button"},
      {"Canvas/Back", [&] { obj("Canvas/Back").setActive(false); }, "inactive"},
      {"Canvas/Panel/Turned", [&] { obj("Canvas/Panel").setActive(false); }, "inactive"},
      {"Canvas/Front", [&] { button("Front").setInteractable(false); }, "not interactable"},
  };
  for (const Case& c : cases) {
    c.prepare();
    std::string why;
    bool done = engine->click(obj(c.path), &why);
    EXPECT_EQ(done, std::string(c.why).empty()) << c.path;
    EXPECT_EQ(why, c.why) << c.path;
  }
  EXPECT_EQ(clicks, std::vector<std::string>{"Front"});
}

// Back now has three listeners: the one from loadButtons, one that throws and one that adds
// "after". They run in the order they were added, and the exception costs one log line without
// reaching tap().
TEST_F(Input, ThrowingListenerIsLoggedAndLaterListenersStillRun) {
  loadButtons();
  button("Back").addListener([] { throw std::runtime_error("no network"); });
  button("Back").addListener([this] { clicks.push_back("after"); });
  tap({-80, 0});
  EXPECT_EQ(clicks, (std::vector<std::string>{"Back", "after"}));
  EXPECT_EQ(count("ERROR"), 1u);
}

TEST_F(Input, HeldSecondsCountGameTimeWhileThePointerIsDown) {
  loadButtons();
  EXPECT_EQ(engine->pointerHeldSeconds(), 0);
  engine->pointerDown({-80, 0});
  // Five frames of 0.1 s with the pointer held still.
  engine->advance(0.5, 0.1);
  EXPECT_NEAR(engine->pointerHeldSeconds(), 0.5, 1e-9);
  engine->pointerUp({-80, 0});
  EXPECT_EQ(engine->pointerHeldSeconds(), 0);
}

class Scrolling : public EngineTest {
 protected:
  // A 400-high view over 1000-high content whose top starts at the view's top.
  void loadList() {
    // The view spans y from -200 to 200. With the content's centre at -300 and half its height
    // 500, its top is at 200, level with the view's. Item's centre is at -300 + 450 = 150, near
    // the top of the view.
    load("List", R"({"objects": [{"name": "View", "size": [300, 400],
      "components": [{"type": "Image", "mask": true}, {"type": "ScrollRect", "content": "View/Content"}],
      "children": [{"name": "Content", "position": [0, -300], "size": [300, 1000], "children": [
        {"name": "Item", "position": [0, 450], "size": [300, 100],
         "components": [{"type": "Image"}, {"type": "Button"}]}]}]}]})");
  }
  float contentY() { return obj("View/Content").transform().localPosition.y; }
};

// The content can travel 1000 - 400 = 600 units, so its y runs from -300, with the tops level, to
// 300, where its bottom at 300 - 500 = -200 meets the view's bottom. A positive scroll moves it
// up.
TEST_F(Scrolling, ContentStaysWithinTheView) {
  loadList();
  auto* scroll = obj("View").getComponent<engine::ScrollRect>();
  EXPECT_FLOAT_EQ(scroll->normalizedPosition(), 0);
  engine->scroll({0, 0}, -50);
  EXPECT_FLOAT_EQ(contentY(), -300) << "the top may not come below the view's top";
  engine->scroll({0, 0}, 250);
  EXPECT_FLOAT_EQ(contentY(), -50);
  // The content has moved from -300 to -50, which is 250 of the 600 units of travel.
  EXPECT_FLOAT_EQ(scroll->normalizedPosition(), 250.0f / 600.0f);
  engine->scroll({0, 0}, 10000);
  EXPECT_FLOAT_EQ(contentY(), 300) << "the bottom may not rise above the view's bottom";
  EXPECT_FLOAT_EQ(scroll->normalizedPosition(), 1);
  // The view is 300 wide, so x = 500 lies outside its right edge at 150.
  engine->scroll({500, 0}, -100);
  EXPECT_FLOAT_EQ(contentY(), 300) << "outside the view nothing scrolls";
}

TEST_F(Scrolling, ADragScrollsAndDoesNotClickTheButtonItStartedOn) {
  loadList();
  int clicked = 0;
  obj("View/Content/Item").getComponent<engine::Button>()->addListener([&] { ++clicked; });
  engine->pointerDown({0, 150});
  engine->pointerMove({0, 180});
  // The two moves add 30 and 70, and the content follows the full 100, from -300 to -200. Item
  // moves with it, to a centre of 250, so the pointer is still over the button on release: the
  // click is dropped because of the drag, not because the press left the button.
  engine->pointerMove({0, 250});
  engine->pointerUp({0, 250});
  EXPECT_EQ(clicked, 0);
  EXPECT_FLOAT_EQ(contentY(), -200);
  // Content shorter than the view sits at the top.
  obj("View/Content").transform().size.y = 200;
  // The frame is what applies the limits after the size is changed directly. Half the new height
  // is 100, so a top at 200 puts the centre at 100.
  engine->frame(0.01);
  EXPECT_FLOAT_EQ(contentY(), 100);
}

}  // namespace
}  // namespace enginetest
