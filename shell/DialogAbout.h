// The About dialog: the game's logo, name, version and maker, and an OK button that closes
// it. It sits on the "Body" of the dialog named "DialogAbout".
#pragma once

#include "engine/Component.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace valomir {

class DialogAbout : public engine::Component {
 public:
  // Setting of the build: the maker's name shown under "developed by".
  static constexpr const char* COMPANY_NAME = "companyName";
  // Its default.
  static constexpr const char* DEFAULT_COMPANY_NAME = "Lumor Games";
  // Picture resource of the logo.
  static constexpr const char* LOGO = "ic_launcher";

  // The widgets, found by path below "Body" when the dialog is created.
  engine::Handle<engine::Image> imageAppLogo;
  engine::Handle<engine::Text> textAppName;
  engine::Handle<engine::Text> textVersion;
  engine::Handle<engine::Text> textDeveloped;
  engine::Handle<engine::Button> buttonOK;

  const char* typeName() const override { return "DialogAbout"; }
  // Fields: imageAppLogo, textAppName, textVersion, textDeveloped, buttonOK.
  void fields(engine::FieldBinder& f) override;
  // Finds the widgets; the OK button is titled "OK" and closes the dialog.
  void awake() override;
  // Fills the logo and the texts each time the dialog is shown.
  void onEnable() override;
};

}  // namespace valomir
