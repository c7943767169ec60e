// Feeds arbitrary bytes to the settings reader as the settings file: it must never crash,
// every typed read must give the default for a key of another type, and no text value of a
// secret key may ever come out of the log.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Log.h"
#include "engine/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("valomir-fuzz-settings-" + std::to_string(::getpid()) + ".json");
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::Log log;
  log.setStderrLevel(engine::LogLevel::Error);
  const engine::Settings settings = engine::Settings::load(file, log);

  const nlohmann::json doc =
      nlohmann::json::parse(std::string(reinterpret_cast<const char*>(data), size), nullptr, false);
  if (!doc.is_object()) {
    // Nothing but an object gives settings.
    if (settings.has("secretKey") || settings.getInt("liveTotalTimeoutMs", -7) != -7) std::abort();
    return 0;
  }
  for (const auto& [key, value] : doc.items()) {
    // The game's own settings are dropped when their type or range is wrong; nothing else.
    if (!settings.has(key)) {
      if (!engine::Settings::isCheckedKey(key)) std::abort();
      continue;
    }
    const std::string s = settings.getString(key, "\x01");
    if (value.is_string() ? s != value.get<std::string>() : s != "\x01") std::abort();
    const bool b = settings.getBool(key, true), c = settings.getBool(key, false);
    if (!value.is_boolean() && (b != true || c != false)) std::abort();
    (void)settings.getInt(key, 0);
    if (engine::Settings::isSecretKey(key) && value.is_string() &&
        value.get<std::string>().size() >= 4) {
      const std::string secret = value.get<std::string>();
      log.warn("the value is " + secret + ".");
      for (const std::string& line : log.all())
        if (line.find(secret) != std::string::npos) std::abort();
    }
  }
  return 0;
}
