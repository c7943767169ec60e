#include "engine/web/WebOs.h"

#include <emscripten.h>

namespace engine {

namespace {

EM_JS(void, valomirOpenTab, (const char* url),
      { window.open(UTF8ToString(url), "_blank", "noopener,noreferrer"); });

// The Web Share sheet, where the browser has one (a phone); false where it has none.
EM_JS(int, valomirShare, (const char* text), {
  if (!Module.valomirShare) return 0;
  return Module.valomirShare(UTF8ToString(text)) ? 1 : 0;
});

EM_JS(void, valomirCopy, (const char* text), {
  if (navigator.clipboard) navigator.clipboard.writeText(UTF8ToString(text)).catch(function(){});
});

}  // namespace

bool WebOs::openUrl(const std::string& url) {
  // The desktop side checks the scheme and records the link; only then does a tab open.
  if (!DesktopOs::openUrl(url)) return false;
  valomirOpenTab(url.c_str());
  return true;
}

bool WebOs::setClipboard(const std::string& text) {
  clipboard_ = text;
  valomirCopy(text.c_str());
  return true;
}

bool WebOs::shareText(const std::string& text) {
  return valomirShare(text.c_str()) != 0;
}

}  // namespace engine
