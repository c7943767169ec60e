// The browser's side of links, the clipboard and sharing: a link opens in a new tab with
// noopener (after the same scheme check as on the desktop), text goes to the browser's share
// sheet where it has one and to the page's clipboard otherwise, and no application is ever
// "installed" beside a page.
#pragma once

#include "engine/Os.h"

namespace engine {

class WebOs : public DesktopOs {
 public:
  explicit WebOs(Log& log) : DesktopOs(log) { setLaunchEnabled(false); }
  bool openUrl(const std::string& url) override;
  bool setClipboard(const std::string& text) override;
  bool shareText(const std::string& text) override;
  std::string clipboard() override { return clipboard_; }
  bool isAppInstalled(const std::string&) override { return false; }

 private:
  std::string clipboard_;
};

}  // namespace engine
