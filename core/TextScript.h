// Puts the translation of one tag into the text widget of its object (or the first text
// widget among its children), each time it is shown and on a language switch.
#pragma once

#include <string>

#include "engine/Component.h"

namespace engine {
class Text;
}

namespace valomir {

class TextScript : public engine::Component {
 public:
  // Tag to show; when empty the widget's text is left alone.
  std::string tagName;
  // Show the translation in upper case.
  bool mayusculas = false;

  const char* typeName() const override { return "TextScript"; }
  // Fields: tagName, mayusculas.
  void fields(engine::FieldBinder& f) override;
  // Re-applies the text every time the widget is shown.
  void onEnable() override;

  // Sets the widget's text from tagName; nothing when tagName is empty or there is no widget.
  void setLenguage();
  // Sets `widget`'s text to getText(tagName).
  void setText(engine::Text* widget);
  // An empty tag unchanged; else its translation (upper-cased when mayusculas).
  std::string getText(const std::string& tag) const;
  // Stores `tag` and applies it at once (retitles a widget at run time).
  void setTagName(const std::string& tag);
  // The text widget this component writes to: on its own object, else the first child's.
  engine::Text* findTextWidget() const;
};

}  // namespace valomir
