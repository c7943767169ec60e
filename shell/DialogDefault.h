// The frame every pop-up dialog shares. A dialog is a root object found by its name
// ("DialogAbout"), whose child "Body" is shown and hidden and carries this component and
// the dimmed backdrop image; inside "Body", "ImageBackground" is the dialog's box with the
// widgets. When created, the frame colours the dialog from the DialogDefaultColors on the
// parent of the dialog root, and shows it at half size when the screen is in landscape.
#pragma once

#include <string>

#include "engine/Component.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace valomir {

class DialogDefaultColors;

class DialogDefault : public engine::Component {
 public:
  // Name of the part of a dialog that is shown and hidden.
  static constexpr const char* BODY = "Body";
  // Name of the dialog's box inside "Body".
  static constexpr const char* IMAGE_BACKGROUND = "ImageBackground";

  // Colour the dialog from the theme.
  bool isDefaultColours = true;
  // Follow turns of the device every frame.
  bool isAutoScale = false;
  // The theme (found on the parent of the dialog root).
  engine::Handle<DialogDefaultColors> dialogsColors;
  // The "ImageBackground" object (found as the child of "Body").
  engine::Handle<engine::GameObject> imageBackground;
  // Path below "ImageBackground" of the button that Return presses (the dialog's main
  // action); empty: the first button of the dialog.
  std::string defaultButton;

  const char* typeName() const override { return "DialogDefault"; }
  // Fields: isDefaultColours, isAutoScale, dialogsColors, imageBackground; handler hideDialog.
  void fields(engine::FieldBinder& f) override;
  // Finds its parts, then scales and colours the dialog.
  void awake() override;
  // With isAutoScale, takes the size of the way the device is held.
  void update(float deltaTime) override;
  // Shown, the dialog is the topmost modal layer: keys and the pointer reach only it.
  void onEnable() override;
  // Hidden, it gives the keys back to what lies under it.
  void onDisable() override;
  // The back key closes an open dialog before it reaches the screen.
  bool onKey(const engine::KeyEvent& key) override;

  // The button Return presses, or null.
  engine::Button* defaultButtonOf() const;
  // Half size in landscape (left or right), full size otherwise.
  void SetScale();
  // The screen shows its picture in landscape (left or right).
  bool isLandscape() const;
  // The screen shows its picture upright or upside down.
  bool isPortrait() const;
  // "ImageBackground" at scale 0.5 on all three axes.
  void setScaleBackgroundLandscape();
  // "ImageBackground" at scale 1.
  void setScaleBackgroundPortrait();
  // The device is held in landscape (left or right).
  bool isInputLandscape() const;
  // The device is held upright or upside down.
  bool isInputPortrait() const;
  // Hides "Body" (for close buttons).
  void hideDialog();

  // Shows the "Body" of the dialog whose root is named `dialogName` in the current scene;
  // false, with a log line, when there is none.
  static bool showDialog(const std::string& dialogName);

 private:
  void applyColours();
};

}  // namespace valomir
