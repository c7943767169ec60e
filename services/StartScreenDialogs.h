// Puts the start screen's dialogs on it: each template named in `templates` (by default the
// maker's notice, then the rate prompt) is made under this object when it is created, so
// the notice decides before the rate prompt looks at the one-dialog-per-launch flag.
// Place it last among the screen's objects so that the dialogs are drawn over the rest.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"

namespace valomir {

class StartScreenDialogs : public engine::Component {
 public:
  // Templates made, in this order.
  std::vector<std::string> templates{"DialogNotification", "DialogRateUs"};

  const char* typeName() const override { return "StartScreenDialogs"; }
  // Fields: templates.
  void fields(engine::FieldBinder& f) override;
  // Makes the templates under this object (a missing one is logged and skipped).
  void awake() override;
};

}  // namespace valomir
