/*
 * Binds the theme's colours under their member names; DialogDefault reads these values when it
 * colours a dialog.
 */
#include "shell/DialogDefaultColors.h"

#include "engine/FieldBinder.h"

namespace valomir {

void DialogDefaultColors::fields(engine::FieldBinder& f) {
  f.field("colorBackgroundTransparent", colorBackgroundTransparent);
  f.field("colorBackground", colorBackground);
  f.field("colorTexts", colorTexts);
  f.field("colorButtons", colorButtons);
  f.field("colorButtonsText", colorButtonsText);
}

}  // namespace valomir
