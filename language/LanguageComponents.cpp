// Registration of the language/ components that scene files create by type name.
#include "engine/ComponentRegistry.h"
#include "language/Idioma.h"
#include "language/TextScript.h"
#include "language/TextScriptNew.h"

namespace valomir {

void registerLanguageComponents(engine::ComponentRegistry& registry) {
  registry.add<Idioma>();
  registry.add<TextScript>();
  registry.add<TextScriptNew>();
}

}  // namespace valomir
