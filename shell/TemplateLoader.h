// Copies templates under its object when it is created, so that several screens share one
// file of a dialog or a menu. The object is usually the screen's dialog holder, with the
// dialogs' colour theme beside this component.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"

namespace valomir {

class TemplateLoader : public engine::Component {
 public:
  // Names of the templates, copied in this order (later ones are drawn on top).
  std::vector<std::string> templates;

  const char* typeName() const override { return "TemplateLoader"; }
  // Fields: templates.
  void fields(engine::FieldBinder& f) override;
  // Makes the copies; a template that cannot be made is logged and left out.
  void awake() override;
};

}  // namespace valomir
