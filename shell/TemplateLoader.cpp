#include "shell/TemplateLoader.h"

#include "core/Logs.h"
#include "engine/Engine.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"

namespace valomir {

void TemplateLoader::fields(engine::FieldBinder& f) {
  f.field("templates", templates);
}

void TemplateLoader::awake() {
  for (const std::string& name : templates)
    if (!engine().instantiate(name, &gameObject()))
      Logs::error("TemplateLoader on " + gameObject().path() + ": no template " + name);
}

}  // namespace valomir
