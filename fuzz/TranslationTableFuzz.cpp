// Feeds arbitrary bytes through the translation-table reader as the "string" resource, in
// several languages, then looks tags up (plain and upper case): nothing may crash, and a
// lookup never returns an empty text for a non-empty tag.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "core/Idioma.h"
#include "core/TextCase.h"
#include "engine/AppInfo.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/MemoryResources.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log log;
  log.setStderrLevel(engine::LogLevel::Error);
  engine::MemoryPrefStore prefs;
  engine::MemoryResources resources;
  engine::AppInfo app;
  engine::Context ctx;
  ctx.log = &log;
  ctx.prefs = &prefs;
  ctx.resources = &resources;
  ctx.app = &app;
  engine::setContext(&ctx);

  std::string text(reinterpret_cast<const char*>(data), size);
  resources.texts["string"] = text;
  valomir::Idioma::clearTranslations();

  for (const char* lang : {"es", "en", "ru", "zz"}) {
    valomir::Idioma::saveIdioma(lang);
    std::size_t tagged = 0;
    for (const auto& [tag, value] : valomir::Idioma::translations()) {
      if (++tagged > 64) break;
      if (!tag.empty() && valomir::Idioma::getText(tag).empty()) std::abort();
      (void)valomir::Idioma::getTextUp(tag);
    }
    (void)valomir::Idioma::getText(text.substr(0, 32));
  }
  (void)valomir::Idioma::getPosicioIdioma(text, "es");
  (void)valomir::TextCase::toLower(valomir::TextCase::toUpper(text));

  valomir::Idioma::clearTranslations();
  engine::setContext(nullptr);
  return 0;
}
