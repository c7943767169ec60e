// Back navigation: the device's back key (Escape on a desktop) or an on-screen back button
// opens the screen's back scene, or quits the game on the start screen.
#pragma once

#include <string>

#include "engine/Component.h"

namespace engine {
class Button;
}

namespace valomir {

class BackButton : public engine::Component {
 public:
  // Quit the application instead of opening a scene (the start screen).
  bool isQuitOnBack = false;
  // The scene to go back to; each screen sets its own.
  std::string scene = "MainScene";
  // The on-screen back button, or none.
  engine::Handle<engine::Button> ButtonBack;

  const char* typeName() const override { return "BackButton"; }
  // Fields: isQuitOnBack, scene, ButtonBack; handler DoBack.
  void fields(engine::FieldBinder& f) override;
  // Wires the back button.
  void start() override;
  // The back key goes back.
  bool onKey(const engine::KeyEvent& key) override;

  // Opens `scene`, or quits when isQuitOnBack (except in the editor, where nothing happens).
  // A back scene set for the current scene with setBackScene() wins over `scene`.
  void DoBack();

  // While a flow that entered `fromScene` another way is under way (the daily challenge
  // plays the question screen from the start screen), back from it goes to `toScene`.
  // Kept in the session; an empty `toScene` clears it.
  static void setBackScene(const std::string& fromScene, const std::string& toScene);

 private:
  engine::Handle<engine::Button> wired_;
};

}  // namespace valomir
