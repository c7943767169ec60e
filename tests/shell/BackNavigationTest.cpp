// Back navigation by the back key and the on-screen button, quitting from the start screen,
// and the widget that opens a scene when released over it.
#include <string>

#include "shell/BackButton.h"
#include "shell/Platform.h"
#include "tests/shell/ShellWorld.h"

namespace {

// Builds the JSON of a screen with a back button, a pressable widget that opens FinishScene, and
// the component that handles going back. The arguments are pasted in unescaped, so they must not
// contain quotes or backslashes.
std::string backScene(const std::string& name, bool quit, const std::string& to) {
  return R"({"objects": [{"name": "Canvas", "size": [720, 1280], "children": [
      {"name": "Here", "components": [{"type": "Text", "text": ")" +
         name + R"("}]},
      {"name": "ButtonBack", "position": [-300, 580, 0], "size": [100, 100],
       "components": [{"type": "Image"}, {"type": "Button"}]},
      {"name": "Pressable", "position": [0, -300, 0], "size": [200, 100],
       "components": [{"type": "Image"}, {"type": "ButtonPressEventTrigger",
                                          "SceneName": "FinishScene"}]},
      {"name": "Back", "components": [{"type": "BackButton", "isQuitOnBack": )" +
         (quit ? "true" : "false") + R"(, "scene": ")" + to +
         R"(", "ButtonBack": "Canvas/ButtonBack"}]}]}]})";
}

// Three screens in a chain: FinishScene leads back to GameSceneSelect, and that to MainScene,
// which quits instead.
class Back : public shellworld::World {
 protected:
  void SetUp() override {
    World::SetUp();
    resources.scenes["MainScene"] = backScene("MainScene", true, "MainScene");
    resources.scenes["GameSceneSelect"] = backScene("GameSceneSelect", false, "MainScene");
    resources.scenes["FinishScene"] = backScene("FinishScene", false, "GameSceneSelect");
  }
  void go(const std::string& scene) {
    // A failed assertion here leaves only go(), not the test that called it.
    ASSERT_TRUE(eng->loadSceneNow(scene));
    eng->frame(0.0);
  }
  std::string here() { return eng->sceneName(); }
};

TEST_F(Back, TheBackKeyOpensEachScreensBackScene) {
  go("FinishScene");
  eng->keyPressed({"Escape"});
  // The scene is compared after a frame has run, since the key press asks for the change and the
  // frame lets it take effect.
  eng->frame(0.0);
  EXPECT_EQ(here(), "GameSceneSelect");
  eng->keyPressed({"Escape"});
  eng->frame(0.0);
  EXPECT_EQ(here(), "MainScene");
  EXPECT_FALSE(eng->quitRequested());
}

TEST_F(Back, OtherKeysDoNothing) {
  go("FinishScene");
  eng->keyPressed({"Return"});
  eng->keyPressed({"B"});
  eng->frame(0.0);
  EXPECT_EQ(here(), "FinishScene");
}

TEST_F(Back, TheOnScreenButtonGoesBackToo) {
  go("GameSceneSelect");
  click("Canvas/ButtonBack");
  eng->frame(0.0);
  EXPECT_EQ(here(), "MainScene");
}

TEST_F(Back, TheStartScreenQuitsOnBackExceptInTheEditor) {
  go("MainScene");
  // The platform is changed between two presses on the same screen, so it has to be looked up at
  // each press, not once at loading.
  app.platform = valomir::Platform::WINDOWS_EDITOR;
  eng->keyPressed({"Escape"});
  EXPECT_FALSE(eng->quitRequested());
  app.platform = "Linux";
  eng->keyPressed({"Escape"});
  EXPECT_TRUE(eng->quitRequested());
  EXPECT_EQ(here(), "MainScene");
}

TEST_F(Back, AMissingBackSceneKeepsTheScreen) {
  // No scene is registered under NoSuchScene, so the load that the key asks for fails.
  resources.scenes["Lost"] = backScene("Lost", false, "NoSuchScene");
  go("Lost");
  eng->keyPressed({"Escape"});
  eng->frame(0.0);
  EXPECT_EQ(here(), "Lost");
}

TEST_F(Back, AnOpenDialogTakesTheBackKeyFirst) {
  // The dialog and the back component share one canvas. The first press switches off the dialog's
  // Body and goes no further; only the second reaches the BackButton.
  resources.scenes["WithDialog"] = R"({"objects": [{"name": "Canvas", "children": [
      {"name": "DialogAbout", "children": [{"name": "Body", "components": [
         {"type": "DialogDefault", "isDefaultColours": false}]}]},
      {"name": "Back", "components": [{"type": "BackButton", "scene": "GameSceneSelect"}]}]}]})";
  go("WithDialog");
  eng->keyPressed({"Escape"});
  eng->frame(0.0);
  EXPECT_EQ(here(), "WithDialog");
  EXPECT_FALSE(obj("Canvas/DialogAbout/Body").activeSelf());
  eng->keyPressed({"Escape"});
  eng->frame(0.0);
  EXPECT_EQ(here(), "GameSceneSelect");
}

TEST_F(Back, AReleaseOverThePressableWidgetOpensItsScene) {
  go("GameSceneSelect");
  // Pressed on it and released elsewhere: nothing.
  eng->pointerDown({0, -300});
  // The widget is 100 high and sits at y = -300, so a release at y = 300 is far outside it.
  eng->pointerUp({300, 300});
  eng->frame(0.0);
  EXPECT_EQ(here(), "GameSceneSelect");
  eng->pointerDown({0, -300});
  // Ten units off the widget's position on each axis, still within its 200 by 100: the release
  // need not be at the point of the press.
  eng->pointerUp({10, -290});
  eng->frame(0.0);
  EXPECT_EQ(here(), "FinishScene");
}

}  // namespace
