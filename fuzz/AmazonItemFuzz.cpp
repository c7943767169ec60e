// Feeds arbitrary bytes as a search answer of the product web service to the item reading:
// parsing, the XPath lookups, the Kindle check, the price and title rules and the log
// redaction must never crash or hang, and an item read must carry everything it needs.
// The first byte picks the position and the category, so every title rule is reached.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "catalogue/AmazonWebService.h"
#include "engine/Context.h"
#include "engine/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  engine::Log log;
  log.setStderrLevel(engine::LogLevel::Error);
  engine::Context ctx;
  ctx.log = &log;
  engine::setContext(&ctx);

  const int posicio = data[0] % 11;  // 0 and 1..10
  const int categories[] = {2, 8, 15, 4};
  const int category = categories[(data[0] >> 4) % 4];
  const std::string document(reinterpret_cast<const char*>(data + 1), size - 1);

  try {
    std::optional<valomir::Item> item =
        valomir::AmazonWebService::getItem(document, posicio, category, "node");
    if (item) {
      if (item->asin().empty() || item->titol().empty() || item->url().empty() ||
          item->imatge().empty() || item->moneda().empty())
        std::abort();
      if (!std::isfinite(item->preu()) || item->preu() < 0) std::abort();
      valomir::AmazonWebService::addAsin(item->asin());
      if (!valomir::AmazonWebService::esRepetit(item->asin())) std::abort();
    }
  } catch (const std::runtime_error&) {
    // Not XML, or a price that is not a number: the draw ends, as it should.
  }
  (void)valomir::AmazonWebService::redactAnswer(document);
  if (valomir::AmazonWebService::lastASINS.size() > valomir::AmazonWebService::MAX_LAST_ASINS)
    std::abort();

  engine::setContext(nullptr);
  return 0;
}
