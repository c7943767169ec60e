// Facts about the application: identifier, product name, version, data folder, system language.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

struct AppInfo {
  // Reverse-domain identifier of the application.
  std::string identifier = "com.lumor.valomir";
  // Name shown to the player.
  std::string productName = "Valomir";
  // Version of the build.
  std::string version = VALOMIR_VERSION;
  // Where progress, the store, the log and screenshots live.
  std::filesystem::path dataDir;
  // Two-letter code of the system's language ("es", "en", ...), from --lang or the environment.
  std::string systemLanguage = "en";
  // Platform name as the game reports it ("Linux").
  std::string platform = "Linux";
  // Whether a real window is shown (false in the headless driver and screenshot runs).
  bool hasWindow = false;

  // $XDG_DATA_HOME/valomir, else ~/.local/share/valomir.
  static std::filesystem::path defaultDataDir();
  // $XDG_CONFIG_HOME/valomir, else ~/.config/valomir.
  static std::filesystem::path defaultConfigDir();
  // $XDG_STATE_HOME/valomir, else ~/.local/state/valomir (where the log lives).
  static std::filesystem::path defaultStateDir();
  // Two-letter language from LC_ALL, LC_MESSAGES or LANG ("en" when unset or "C").
  static std::string systemLanguageFromEnvironment();
};

}  // namespace engine
