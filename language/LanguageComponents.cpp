// Registration of the language/ components that scene files create by type name.
#include "engine/ComponentRegistry.h"
#include "language/DialogChangeLanguage.h"
#include "language/FlagChoosser.h"
#include "language/SoundToggle.h"
#include "language/TextScriptNew.h"
#include "language/TextToSpeechLumor.h"

namespace valomir {

void registerLanguageComponents(engine::ComponentRegistry& registry) {
  registry.add<TextScriptNew>();
  registry.add<DialogChangeLanguage>();
  registry.add<FlagChoosser>();
  registry.add<TextToSpeechLumor>();
  registry.add<SoundToggle>();
}

}  // namespace valomir
