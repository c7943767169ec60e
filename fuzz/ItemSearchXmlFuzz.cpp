// Feeds arbitrary bytes to the live product client's answer readers as an ItemSearch or
// ItemLookup answer: reading an item, the Kindle check, XPath queries and the redaction of
// an answer for the log must never crash, and no echoed request survives the redaction.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "catalogue/AmazonWebService.h"
#include "engine/AppInfo.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log log;
  log.setStderrLevel(engine::LogLevel::Error);
  engine::MemoryPrefStore prefs;
  engine::AppInfo app;
  engine::Context ctx;
  ctx.log = &log;
  ctx.prefs = &prefs;
  ctx.app = &app;
  engine::setContext(&ctx);

  const std::string xml(reinterpret_cast<const char*>(data), size);
  using valomir::AmazonWebService;
  for (int posicio : {1, 2, 10}) {
    try {
      if (auto item = AmazonWebService::getItem(xml, posicio, 3, "Books")) (void)item->preu();
    } catch (const std::runtime_error&) {
      // Documented: not XML, or a price that is not a number.
    }
  }
  try {
    (void)AmazonWebService::isKindle(xml, "B000000000", 1);
    (void)AmazonWebService::consultaXPathElement(xml, "//a:Items/a:Item/a:ASIN");
    (void)AmazonWebService::consultaXPathElements(xml, "//a:BrowseNode/a:Name");
  } catch (const std::runtime_error&) {
  }
  const std::string redacted = AmazonWebService::redactAnswer(xml);
  const std::string open = "<OperationRequest", cut = "<OperationRequest/>";
  for (std::size_t at = 0; (at = redacted.find(open, at)) != std::string::npos; ++at)
    if (redacted.compare(at, cut.size(), cut) != 0) std::abort();
  engine::setContext(nullptr);
  return 0;
}
