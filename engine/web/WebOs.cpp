#include "engine/web/WebOs.h"

#include <emscripten.h>

namespace engine {

namespace {

EM_JS(void, valomirOpenTab, (const char* url),
      { window.open(UTF8ToString(url), "_blank", "noopener,noreferrer"); });

// The Web Share sheet where the browser has one (a phone), else the clipboard.
EM_JS(void, valomirShareOrCopy, (const char* text), {
  const value = UTF8ToString(text);
  if (Module.valomirShare)
    Module.valomirShare(value);
  else if (navigator.clipboard)
    navigator.clipboard.writeText(value).catch(function(){});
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
  valomirShareOrCopy(text.c_str());
  return true;
}

}  // namespace engine
