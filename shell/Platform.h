// Which platform the game runs on. The answer comes from the application facts
// (engine::AppInfo::platform), so a desktop build answers false everywhere and a test can
// pretend to be a phone.
#pragma once

#include <string>

namespace valomir {

class Platform {
 public:
  // Platform names as the application facts report them.
  static constexpr const char* ANDROID = "Android";
  static constexpr const char* IPHONE_PLAYER = "IPhonePlayer";
  static constexpr const char* OSX_PLAYER = "OSXPlayer";
  static constexpr const char* OSX_EDITOR = "OSXEditor";
  static constexpr const char* WINDOWS_EDITOR = "WindowsEditor";

  // The game runs on Android.
  static bool isAndroid();
  // The game runs on an Apple platform: the iPhone player, the macOS player or the macOS editor.
  static bool isIPhone();
  // The game runs in the macOS editor.
  static bool isOSEditor();
  // The game runs in the Windows editor.
  static bool isWINEditor();

 private:
  static std::string current();
};

}  // namespace valomir
