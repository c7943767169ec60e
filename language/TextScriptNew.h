// Puts the translations of several tags, joined in order, into the text widget of its
// object (or the first one among its children) each time it is shown. Parts after the
// first are lower-cased unless the whole text is upper case ("New game", "NEW GAME").
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {
class Text;
}

namespace valomir {

class TextScriptNew : public engine::Component {
 public:
  // Tags whose translations are joined in order.
  std::vector<std::string> tagsName;
  // All parts in upper case.
  bool mayusculas = false;
  // One blank after each part (the end of the text is trimmed).
  bool espacios = true;

  const char* typeName() const override { return "TextScriptNew"; }
  // Fields: tagsName, mayusculas, espacios.
  void fields(engine::FieldBinder& f) override;
  // Re-applies the text every time the widget is shown.
  void onEnable() override;

  // Sets the widget's text; with no tag it only writes a warning naming the object.
  void setLenguage();
  // Sets `widget`'s text to the joined translations.
  void setText(engine::Text* widget);
  // The joined text setText would write.
  std::string joinedText() const;
  // An empty tag unchanged; else its translation (upper-cased when mayusculas).
  std::string getText(const std::string& tag) const;
};

}  // namespace valomir
