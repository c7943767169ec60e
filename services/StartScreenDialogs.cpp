/*
 * Instantiates the configured templates under this object in one pass of awake(), in list order; a
 * name that fails does not stop the later ones.
 */
#include "services/StartScreenDialogs.h"

#include "engine/Engine.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "shell/Logs.h"

namespace valomir {

void StartScreenDialogs::fields(engine::FieldBinder& f) {
  f.field("templates", templates);
}

void StartScreenDialogs::awake() {
  for (const std::string& name : templates)
    if (!engine().instantiate(name, &gameObject()))
      Logs::warn("StartScreenDialogs: the dialog \"" + name + "\" could not be made");
}

}  // namespace valomir
