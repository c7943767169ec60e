// Where the game keeps its files, per the XDG base directory rules, and which language
// the system speaks.
#include "engine/AppInfo.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

namespace engine {

namespace {

// The XDG rules ignore a relative value, so a stray "XDG_DATA_HOME=foo" cannot scatter files.
std::filesystem::path absoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return {};
  std::filesystem::path path(value);
  return path.is_absolute() ? path : std::filesystem::path{};
}

std::filesystem::path homeDir() {
  if (auto home = absoluteEnv("HOME"); !home.empty()) return home;
  if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr)
    return pw->pw_dir;
  return std::filesystem::temp_directory_path();
}

}  // namespace

std::filesystem::path AppInfo::defaultDataDir() {
  if (auto base = absoluteEnv("XDG_DATA_HOME"); !base.empty()) return base / "valomir";
  return homeDir() / ".local" / "share" / "valomir";
}

std::filesystem::path AppInfo::defaultConfigDir() {
  if (auto base = absoluteEnv("XDG_CONFIG_HOME"); !base.empty()) return base / "valomir";
  return homeDir() / ".config" / "valomir";
}

std::filesystem::path AppInfo::defaultStateDir() {
  if (auto base = absoluteEnv("XDG_STATE_HOME"); !base.empty()) return base / "valomir";
  return homeDir() / ".local" / "state" / "valomir";
}

std::string AppInfo::systemLanguageFromEnvironment() {
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      locale = value;
      break;
    }
  }
  const std::string language = locale.substr(0, locale.find_first_of("_.@"));
  // "C", "POSIX", three-letter codes and anything odd fall back to English.
  if (language.size() != 2 || !std::isalpha(static_cast<unsigned char>(language[0])) ||
      !std::isalpha(static_cast<unsigned char>(language[1])))
    return "en";
  std::string out;
  for (char c : language) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace engine
