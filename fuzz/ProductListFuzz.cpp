// Feeds arbitrary bytes through the product-list reader as the "LlistaES" and "LlistaEN"
// resources: loading, category selection, line parsing and the draw must never crash,
// hang or hand out a product whose key was already played.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "catalogue/ReadFromResources.h"
#include "core/GamePref.h"
#include "core/Idioma.h"
#include "engine/AppInfo.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/MemoryResources.h"
#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log log;
  log.setStderrLevel(engine::LogLevel::Error);
  engine::MemoryPrefStore prefs;
  engine::MemoryResources resources;
  engine::AppInfo app;
  // Seeded from the input's size alone, so a failing input repeats the same draws.
  engine::Random random(size);
  engine::Context ctx;
  ctx.log = &log;
  ctx.prefs = &prefs;
  ctx.resources = &resources;
  ctx.app = &app;
  ctx.random = &random;
  engine::setContext(&ctx);

  std::string text(reinterpret_cast<const char*>(data), size);
  resources.texts["LlistaES"] = text;
  resources.texts["LlistaEN"] = text;
  resources.texts["string"] = "tag\tes\ten\nic_category0\tTodas\tAll\n";
  // Cleared before and after each run, so that nothing kept from one input can affect the next.
  valomir::ReadFromResources::reset();
  valomir::Idioma::clearTranslations();

  for (const char* lang : {"es", "en"}) {
    prefs.setString("IDIOMA", lang);
    for (int categori : {0, 1, 7, 20}) {
      prefs.setInt("category", categori);
      std::array<std::string, 10> premis{};
      for (int q = 0; q < 10; ++q) {
        std::optional<valomir::Item> item = valomir::ReadFromResources::drawRandomItem(premis);
        if (!item) break;
        // Slots not yet drawn are empty and are skipped; on the third draw only the first two are
        // compared.
        for (const std::string& played : premis)
          if (!played.empty() && played == item->imatge()) std::abort();
        // 0 can be asked for as a selection, but a drawn item must carry a category from 1 to 20.
        if (item->category_int() < 1 || item->category_int() > 20) std::abort();
        premis[q] = item->imatge();
      }
    }
  }
  // The draws may not reach every line, so each one is also parsed directly, with a fixed
  // category.
  for (const std::string& line : valomir::ReadFromResources::splitLines(text))
    (void)valomir::ReadFromResources::itemFromLine(line, 3);

  valomir::ReadFromResources::reset();
  valomir::Idioma::clearTranslations();
  // The context points at locals of this function, so it is unset before they are destroyed.
  engine::setContext(nullptr);
  return 0;
}
