// What the operating system offers the game: opening links with the system's opener
// (started without a shell; http, https and mailto only), the clipboard, and whether an
// application is installed.
#pragma once

#include <string>

namespace engine {

class Log;

class Os {
 public:
  virtual ~Os() = default;
  // Opens a link; refuses (false, with a log line) anything but http, https and mailto.
  virtual bool openUrl(const std::string& url) = 0;
  // Puts text on the clipboard; false when there is none.
  virtual bool setClipboard(const std::string& text) = 0;
  // Offers text to the system's share sheet, where there is one (a phone's browser); false,
  // and nothing done, where there is none.
  virtual bool shareText(const std::string&) { return false; }
  // The clipboard's text (what setClipboard put there when there is no system clipboard).
  virtual std::string clipboard() = 0;
  // Whether an application with this identifier is installed (a desktop entry of that name).
  virtual bool isAppInstalled(const std::string& identifier) = 0;
};

// The desktop: xdg-open through posix_spawn, SDL's clipboard when a window exists,
// desktop entries in the XDG data folders.
class DesktopOs : public Os {
 public:
  explicit DesktopOs(Log& log) : log_(log) {}
  bool openUrl(const std::string& url) override;
  bool setClipboard(const std::string& text) override;
  std::string clipboard() override;
  bool isAppInstalled(const std::string& identifier) override;
  // When false (tests, headless), links are checked and logged but not handed to xdg-open.
  void setLaunchEnabled(bool on) { launch_ = on; }
  // The last link that was accepted (tests and the driver read it).
  const std::string& lastOpened() const { return lastOpened_; }

 private:
  Log& log_;
  bool launch_ = true;
  std::string lastOpened_;
  std::string clipboard_;
};

// Whether `url` is http, https or mailto (the only links the game opens).
bool isOpenableUrl(const std::string& url);

}  // namespace engine
