// The language dialog: one button per language, the current one tinted. A press switches
// every text of the screen to that language at once, re-tints the buttons and re-initialises
// speech in the new locale; the dialog stays open. It sits on the "Body" of the dialog named
// "DialogChangeLanguage".
#pragma once

#include <set>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Button;
}

namespace valomir {

class DialogChangeLanguage : public engine::Component {
 public:
  // Tint of the current language's button.
  engine::Color colorActualLanguage{1.0f, 0.8f, 0.25f, 1};
  // The ten buttons, found at "ImageBackground/GridLayout/Button" + the upper-case code.
  engine::Handle<engine::Button> buttonES;
  engine::Handle<engine::Button> buttonEN;
  engine::Handle<engine::Button> buttonFR;
  engine::Handle<engine::Button> buttonPT;
  engine::Handle<engine::Button> buttonIT;
  engine::Handle<engine::Button> buttonDE;
  engine::Handle<engine::Button> buttonCA;
  engine::Handle<engine::Button> buttonHU;
  engine::Handle<engine::Button> buttonRU;
  engine::Handle<engine::Button> buttonNL;

  const char* typeName() const override { return "DialogChangeLanguage"; }
  // Fields: colorActualLanguage, the ten buttons; handler setButtonAction (a code).
  void fields(engine::FieldBinder& f) override;
  // Finds and wires the buttons and tints the current one, each time the dialog is shown.
  void onEnable() override;

  // Switches to `idioma`, re-tints the buttons and re-initialises speech.
  void setButtonAction(const std::string& idioma);
  // setButtonColor for the ten buttons in order.
  void setButtonsColor();
  // The tint for the current language, opaque white for the others; a null button is skipped.
  void setButtonColor(engine::Button* b, const std::string& idioma);
  // The button at `path` under "Body", or null.
  engine::Button* getButton(const std::string& path) const;

 private:
  struct Row {
    engine::Handle<engine::Button> DialogChangeLanguage::*field;
    const char* path;
    const char* code;
  };
  static const Row kRows[10];
  // Buttons already wired: showing the dialog again must not add a second listener.
  std::set<engine::HandleId> wired_;
};

}  // namespace valomir
