// The dialog frame (theme colours, half size in landscape, turning with the device), the
// About dialog, and the long-press widget.
#include <string>

#include "engine/Button.h"
#include "engine/FieldBinder.h"
#include "engine/Image.h"
#include "shell/DialogAbout.h"
#include "shell/DialogDefault.h"
#include "shell/LongPressEventTrigger.h"
#include "tests/shell/ShellWorld.h"

namespace {

using engine::Color;
using valomir::DialogDefault;

// Builds the scene most Dialogs tests open. Body starts inactive, so nothing in the dialog exists
// until showDialog turns it on. Both flags are pasted in as text: autoScale becomes a bare JSON
// true or false, and withOk decides whether the button and its label are there at all.
std::string aboutScene(bool autoScale = false, bool withOk = true) {
  // The fragment carries its own leading comma, so leaving it out still gives a valid list that
  // ends with TextDeveloped.
  std::string ok =
      withOk ? R"(,{"name": "ButtonOK", "components": [{"type": "Image"}, {"type": "Button"}],
                  "children": [{"name": "Label", "components": [{"type": "Text"}]}]})"
             : "";
  return R"({"objects": [{"name": "Canvas", "size": [720, 1280], "components": [
      {"type": "DialogDefaultColors", "colorBackgroundTransparent": "#00000080",
       "colorBackground": "#FFEEDD", "colorTexts": "#112233", "colorButtons": "#3366CC",
       "colorButtonsText": "#FFFFFF"}],
    "children": [
      {"name": "Buttons", "components": [{"type": "Image"}]},
      {"name": "DialogAbout", "children": [
        {"name": "Body", "active": false, "components": [
           {"type": "DialogDefault", "isAutoScale": )" +
         std::string(autoScale ? "true" : "false") + R"(}, {"type": "DialogAbout"}],
         "children": [
          {"name": "ImageBackground", "size": [600, 700], "components": [{"type": "Image"}],
           "children": [
            {"name": "ImageAppLogo", "components": [{"type": "Image"}]},
            {"name": "TextAppName", "components": [{"type": "Text"}]},
            {"name": "TextVersion", "components": [{"type": "Text"}]},
            {"name": "TextDeveloped", "components": [{"type": "Text"}]})" +
         ok + R"(]}]}]}]}]})";
}

// The helpers use the paths of aboutScene, so a test has to open that scene (or one built from it)
// before calling them.
class Dialogs : public shellworld::World {
 protected:
  // The frame of zero length lets the engine process the newly shown dialog without any time
  // passing. The ASSERT returns from this helper only; the calling test goes on after a failure.
  void show() {
    ASSERT_TRUE(DialogDefault::showDialog("DialogAbout"));
    eng->frame(0.0);
  }
  // The scale is read from the box inside Body, not from Body itself, which carries the backdrop.
  engine::Vec3 boxScale() {
    return obj("Canvas/DialogAbout/Body/ImageBackground").transform().scale;
  }
  Color imageColor(const std::string& path) { return get<engine::Image>(path)->color(); }
  Color textColor(const std::string& path) { return get<engine::Text>(path)->color(); }
};

// Takes 0xRRGGBB with the alpha apart, unlike the scene's "#RRGGBBAA" text. For example
// hex(0x3366CC) is 51, 102 and 204 over 255, that is 0.2, 0.4, 0.8 and an alpha of 1.
Color hex(unsigned rgb, unsigned a = 255) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f,
          a / 255.0f};
}

TEST_F(Dialogs, TheThemeColoursEveryPartOfTheDialogWhenItIsFirstShown) {
  open("About", aboutScene());
  // A hidden dialog is not created yet: nothing is coloured.
  EXPECT_EQ(imageColor("Canvas/Buttons"), Color::white());
  show();
  const std::string box = "Canvas/DialogAbout/Body/ImageBackground/";
  // The scene's "#00000080" ends in the alpha byte 0x80, so the backdrop is black at 128/255,
  // about half transparent.
  EXPECT_EQ(imageColor("Canvas/DialogAbout/Body"), hex(0x000000, 0x80));
  // The box prefix ends in a slash for its children's paths; cutting that last character gives the
  // path of the box itself.
  EXPECT_EQ(imageColor(box.substr(0, box.size() - 1)), hex(0xFFEEDD));
  EXPECT_EQ(textColor(box + "TextAppName"), hex(0x112233));
  EXPECT_EQ(textColor(box + "TextVersion"), hex(0x112233));
  // The button gets the button colour in its four states, its label the button text colour.
  auto* ok = get<engine::Button>(box + "ButtonOK");
  EXPECT_EQ(ok->normalColor, hex(0x3366CC));
  // The pressed state is the button colour darkened by 0.22: blue goes from 0.8 to 0.58. The
  // subtraction is done in floats, hence the tolerance.
  EXPECT_NEAR(ok->pressedColor.b, hex(0x3366CC).b - 0.22f, 1e-5);
  EXPECT_EQ(textColor(box + "ButtonOK/Label"), hex(0xFFFFFF));
  // And an object named "Buttons" elsewhere on the screen takes the button colour too.
  EXPECT_EQ(imageColor("Canvas/Buttons"), hex(0x3366CC));
}

TEST_F(Dialogs, ABodyWithoutAnImageGetsAPlainOneForTheBackdrop) {
  open("About", aboutScene());
  show();
  // aboutScene gives Body only DialogDefault and DialogAbout, so an Image found here was added
  // when the dialog was shown.
  EXPECT_NE(get<engine::Image>("Canvas/DialogAbout/Body"), nullptr);
}

TEST_F(Dialogs, LandscapeShowsTheDialogAtHalfSizeAndPortraitAtFullSize) {
  struct Case {
    int w, h;
    float scale;
  };
  // The square case fixes the boundary: 800x800 is not wider than high, so it counts as portrait
  // and keeps full size.
  for (const Case& c : {Case{1280, 720, 0.5f}, Case{720, 1280, 1.0f}, Case{800, 800, 1.0f}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    // The size is set before the scene is opened and the dialog shown, so each round starts in its
    // shape and no turn takes place.
    screen.setSize(c.w, c.h);
    open("About", aboutScene());
    show();
    EXPECT_EQ(boxScale(), (engine::Vec3{c.scale, c.scale, c.scale}));
  }
}

// A desktop window of any shape shows the game upright between bars, so its dialogs keep full
// size; also one opened in the very frame the window changed shape, before the camera has
// been fitted to it again.
TEST_F(Dialogs, AnUprightGameInAWideWindowShowsItsDialogsAtFullSize) {
  std::string scene = aboutScene();
  const std::string camera =
      R"({"name": "Main Camera", "components": [{"type": "Camera", "main": true},
          {"type": "AspectUtility", "wantedAspectRatio": 0.5625}]},)";
  // The first "[{" is the start of the objects list. Inserting one character later lands just
  // inside the bracket, and the camera text ends in a comma, so Canvas follows as the second
  // object.
  scene.insert(scene.find("[{") + 1, camera);
  // 450/800 is exactly the wanted 0.5625, so the camera starts out with the full window.
  screen.setSize(450, 800);
  open("About", scene);
  run(0.1);
  screen.setSize(1280, 720);
  // showDialog is called directly instead of show(), because show() would run a frame and let the
  // camera fit the new window first.
  ASSERT_TRUE(DialogDefault::showDialog("DialogAbout"));
  EXPECT_EQ(boxScale(), (engine::Vec3{1, 1, 1})) << "before the camera's next fit";
  eng->frame(0.02);
  EXPECT_EQ(boxScale(), (engine::Vec3{1, 1, 1}));
}

TEST_F(Dialogs, WithoutAutoScaleTurningTheDeviceChangesNothing) {
  open("About", aboutScene(false));
  show();
  // Only the device's orientation changes here, not the screen size, so a dialog that ignored
  // isAutoScale would shrink.
  screen.setDeviceOrientation(engine::Orientation::LandscapeRight);
  run(0.1);
  EXPECT_EQ(boxScale(), (engine::Vec3{1, 1, 1}));
}

TEST_F(Dialogs, WithAutoScaleTheDialogFollowsTheDeviceBeforeTheScreenTurns) {
  open("About", aboutScene(true));
  show();
  ASSERT_EQ(boxScale(), (engine::Vec3{1, 1, 1}));
  // The device is turned; the screen still shows portrait.
  screen.setDeviceOrientation(engine::Orientation::LandscapeLeft);
  eng->frame(0.02);
  EXPECT_EQ(boxScale(), (engine::Vec3{0.5f, 0.5f, 0.5f}));
  // The screen has turned too: nothing more changes.
  screen.setSize(1280, 720);
  eng->frame(0.02);
  // The scale is set, not multiplied: halving again for the turned screen would give 0.25.
  EXPECT_EQ(boxScale(), (engine::Vec3{0.5f, 0.5f, 0.5f}));
  // Back upright while the screen is still in landscape: full size again.
  screen.setDeviceOrientation(engine::Orientation::PortraitUpsideDown);
  eng->frame(0.02);
  // The screen is still 1280x720 here, so full size shows that the device's orientation wins over
  // the screen's shape.
  EXPECT_EQ(boxScale(), (engine::Vec3{1, 1, 1}));
}

TEST_F(Dialogs, AboutShowsTheGameAndClosesOnOk) {
  app.productName = "Valomir";
  app.version = "1.2.3";
  open("About", aboutScene());
  show();
  const std::string box = "Canvas/DialogAbout/Body/ImageBackground/";
  EXPECT_EQ(textAt(box + "TextAppName"), "Valomir");
  EXPECT_EQ(textAt(box + "TextVersion"), "1.2.3");
  EXPECT_EQ(textAt(box + "TextDeveloped"), "Lumor Games");
  // This has to be an ASSERT, since the next line reads through the sprite pointer.
  ASSERT_NE(get<engine::Image>(box + "ImageAppLogo")->sprite(), nullptr);
  EXPECT_EQ(get<engine::Image>(box + "ImageAppLogo")->sprite()->name, "ic_launcher");
  // The label has no text in the scene, so the dialog fills it in.
  EXPECT_EQ(textAt(box + "ButtonOK"), "OK");
  click(box + "ButtonOK");
  EXPECT_FALSE(obj("Canvas/DialogAbout/Body").activeSelf());
  // Shown again, it reads the facts again.
  app.version = "1.2.4";
  show();
  EXPECT_EQ(textAt(box + "TextVersion"), "1.2.4");
}

TEST_F(Dialogs, AboutWithoutOkStillShowsAndTheBackKeyClosesIt) {
  open("About", aboutScene(false, false));
  show();
  EXPECT_EQ(get<valomir::DialogAbout>("Canvas/DialogAbout/Body")->buttonOK, nullptr);
  // A missing button must not stop the other texts from being filled in.
  EXPECT_EQ(textAt("Canvas/DialogAbout/Body/ImageBackground/TextDeveloped"), "Lumor Games");
  eng->keyPressed({"Escape"});
  EXPECT_FALSE(obj("Canvas/DialogAbout/Body").activeSelf());
}

TEST_F(Dialogs, ShowingADialogTheScreenDoesNotHaveIsLogged) {
  open("About", aboutScene());
  EXPECT_FALSE(DialogDefault::showDialog("DialogChangeLanguage"));
  EXPECT_TRUE(logged("no dialog DialogChangeLanguage"));
}

// ---- long press ------------------------------------------------------------------------

class TestTarget : public engine::Component {
 public:
  const char* typeName() const override { return "TestTarget"; }
  // Publishes hit under a name, which is how an action written in a scene file can reach it.
  void fields(engine::FieldBinder& f) override {
    f.method("hit", [this](const std::string& arg) { hits.push_back(arg); });
  }
  // Keeps the argument of each call in order, so a test can check how often the target was called
  // and with what.
  std::vector<std::string> hits;
};

// An action reads path:Type.method, with an optional :argument; without one, hit receives an empty
// string. Hold is 200 wide and high, so {0, 0} presses it and {300, 300} misses it.
const char* kLongPressScene = R"({"objects": [{"name": "Canvas", "size": [720, 1280], "children": [
    {"name": "Target", "components": [{"type": "TestTarget"}]},
    {"name": "Hold", "position": [0, 0, 0], "size": [200, 200],
     "components": [{"type": "Image"}, {"type": "LongPressEventTrigger",
       "onLongPress": ["Canvas/Target:TestTarget.hit:first", "Canvas/Target:TestTarget.hit"]}]}]}]})";

class LongPress : public shellworld::World {
 protected:
  void SetUp() override {
    World::SetUp();
    // TestTarget has to be registered before the scene is opened, because the scene names it as a
    // component type.
    eng->registry().add<TestTarget>();
    open("Hold", kLongPressScene);
  }
  std::vector<std::string>& hits() { return get<TestTarget>("Canvas/Target")->hits; }
  valomir::LongPressEventTrigger& trigger() {
    return *get<valomir::LongPressEventTrigger>("Canvas/Hold");
  }
};

TEST_F(LongPress, FiresOnlyStrictlyPastTheThresholdAndOnce) {
  eng->pointerDown({0, 0});
  // Frames of a quarter second add up exactly: 0.5 s held is not more than 0.5 s.
  eng->frame(0.25);
  EXPECT_TRUE(trigger().isPointerDown);
  eng->frame(0.25);
  EXPECT_TRUE(hits().empty());
  // Brings the hold to 0.5625 s, the first frame past the threshold.
  eng->frame(0.0625);
  EXPECT_EQ(hits(), (std::vector<std::string>{"first", ""}));
  EXPECT_TRUE(trigger().longPressTriggered);
  eng->frame(1.0);
  EXPECT_EQ(hits().size(), 2u);  // at most once per press
  eng->pointerUp({0, 0});
  eng->frame(0.0625);
  EXPECT_FALSE(trigger().isPointerDown);
}

TEST_F(LongPress, ReleasingStartsANewCount) {
  eng->pointerDown({0, 0});
  eng->frame(0.25);
  eng->frame(0.125);
  eng->pointerUp({0, 0});
  eng->frame(0.25);
  eng->pointerDown({0, 0});
  eng->frame(0.25);
  eng->frame(0.25);
  // The first press lasted 0.375 s. Had it been carried over, the count would now be 0.875 s and
  // the actions would have fired.
  EXPECT_TRUE(hits().empty());  // 0.5 s of the new press, the old one does not count
  eng->frame(0.125);
  EXPECT_EQ(hits().size(), 2u);
}

TEST_F(LongPress, SlidingOffTheWidgetEndsThePressEvenWhenComingBack) {
  eng->pointerDown({0, 0});
  eng->frame(0.25);
  eng->pointerMove({300, 300});
  eng->frame(0.25);
  EXPECT_FALSE(trigger().isPointerDown);
  eng->pointerMove({0, 0});
  eng->frame(0.5);
  eng->frame(0.5);
  // The finger was never lifted and spent another full second on the widget, so only a new press
  // can start a new count.
  EXPECT_TRUE(hits().empty());
}

TEST_F(LongPress, APressElsewhereDoesNothing) {
  eng->pointerDown({300, 300});
  eng->frame(0.5);
  eng->frame(0.5);
  EXPECT_FALSE(trigger().isPointerDown);
  EXPECT_TRUE(hits().empty());
}

TEST_F(LongPress, CodeListenersRunAfterTheFileActionsAndABadActionIsLogged) {
  int calls = 0;
  trigger().addListener([&] { ++calls; });
  // Both bad actions go behind the two from the scene: one is well formed but names an object that
  // is not there, the other cannot be read as an action.
  trigger().onLongPress.push_back("Canvas/Nowhere:TestTarget.hit");
  trigger().onLongPress.push_back("no action here");
  eng->pointerDown({0, 0});
  eng->frame(0.25);
  eng->frame(0.5);
  // Neither bad action stops the rest: the two good ones ran once each and the listener was still
  // called.
  EXPECT_EQ(hits().size(), 2u);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(logged("no TestTarget.hit on Canvas/Nowhere"));
  EXPECT_TRUE(logged("not an action: \"no action here\""));
}

}  // namespace

namespace {

// ---- templates copied by a screen ------------------------------------------------------

class Templates : public shellworld::World {};

TEST_F(Templates, CopiesEachTemplateUnderItsObjectInOrderAndSaysWhichIsMissing) {
  // Templates are looked up by scene name, and no frame runs after open below, so they must be in
  // place before it.
  resources.scenes["Box"] = R"({"objects": [{"name": "Box", "components": [{"type": "Image"}]}]})";
  resources.scenes["Label"] =
      R"({"objects": [{"name": "Label", "components": [{"type": "Text", "text": "hi"}]}]})";
  open("Holder", R"({"objects": [{"name": "Canvas", "children": [{"name": "Shell",
      "components": [{"type": "TemplateLoader", "templates": ["Box", "Nothing", "Label"]}]}]}]})");
  const auto& children = obj("Canvas/Shell").children();
  // Three names give two children: the missing one is skipped without leaving a gap or stopping
  // Label after it.
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(children[0]->name(), "Box");
  EXPECT_EQ(children[1]->name(), "Label");
  EXPECT_EQ(textAt("Canvas/Shell/Label"), "hi");
  EXPECT_TRUE(logged("no template Nothing"));
}

}  // namespace
