// The colour theme of a screen's dialogs. It sits on the object that holds the screen's
// dialogs, and every DialogDefault below it takes its colours from here when it is created.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace valomir {

class DialogDefaultColors : public engine::Component {
 public:
  // The dimmed backdrop ("Body" image).
  engine::Color colorBackgroundTransparent{0, 0, 0, 0.6f};
  // The dialog's box ("ImageBackground" image).
  engine::Color colorBackground{1, 1, 1, 1};
  // Every text widget of a dialog.
  engine::Color colorTexts{0.13f, 0.13f, 0.18f, 1};
  // Every button of a dialog, and the images of the objects named "Buttons" and "Buttons2".
  engine::Color colorButtons{0.16f, 0.45f, 0.85f, 1};
  // The text inside each button.
  engine::Color colorButtonsText{1, 1, 1, 1};

  const char* typeName() const override { return "DialogDefaultColors"; }
  // Fields: colorBackgroundTransparent, colorBackground, colorTexts, colorButtons,
  // colorButtonsText.
  void fields(engine::FieldBinder& f) override;
};

}  // namespace valomir
