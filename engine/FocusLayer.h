// Makes its object a modal layer while it is shown (an overlay, a picker): keys and the
// pointer reach only it, and Escape presses its close button (or hides the object when it
// has none). Dialogs and the menu open their layers themselves; this serves the rest.
#pragma once

#include <string>

#include "engine/Component.h"

namespace engine {

class Button;

class FocusLayer : public Component {
 public:
  // "overlay" (the default), "picker", "dialog" or "menu".
  std::string kind = "overlay";
  // Path below the object of the button that closes the layer; empty: Escape hides it.
  std::string closeButton;
  // Path below the object of the button that Return presses; empty: none.
  std::string defaultButton;

  const char* typeName() const override { return "FocusLayer"; }
  // Fields: kind, closeButton, defaultButton.
  void fields(FieldBinder& f) override;
  void onEnable() override;
  void onDisable() override;

 private:
  Button* buttonAt(const std::string& path) const;
};

}  // namespace engine
