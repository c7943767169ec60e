// Build settings from one JSON file. Values are never written to the log: a malformed
// file is reported by position only, because the text around the fault may be a key.
#include "engine/Settings.h"

#include <climits>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/Log.h"

namespace engine {

namespace {

bool endsWith(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

Settings Settings::load(const std::filesystem::path& file, Log& log) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return Settings{};
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log.warn("settings " + file.string() + ": cannot be read");
    return Settings{};
  }
  std::ostringstream text;
  text << in.rdbuf();
  nlohmann::json parsed;
  try {
    parsed = nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::parse_error& e) {
    log.warn("settings " + file.string() + ": not valid JSON near byte " + std::to_string(e.byte));
    return Settings{};
  }
  if (!parsed.is_object()) {
    log.warn("settings " + file.string() + ": not a JSON object");
    return Settings{};
  }
  return fromJson(parsed, log);
}

Settings Settings::fromJson(const nlohmann::json& object, Log& log) {
  Settings settings;
  if (!object.is_object()) {
    log.warn("settings: not a JSON object");
    return settings;
  }
  for (const auto& [key, value] : object.items()) {
    if (isSecretKey(key) && value.is_string()) log.addSecret(value.get<std::string>());
  }
  settings.values_ = object;
  return settings;
}

std::string Settings::getString(const std::string& key, const std::string& def) const {
  const auto it = values_.find(key);
  return it != values_.end() && it->is_string() ? it->get<std::string>() : def;
}

bool Settings::getBool(const std::string& key, bool def) const {
  const auto it = values_.find(key);
  return it != values_.end() && it->is_boolean() ? it->get<bool>() : def;
}

long long Settings::getInt(const std::string& key, long long def) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (it->is_number_integer() && !it->is_number_unsigned()) return it->get<long long>();
  if (it->is_number_unsigned()) {
    const auto v = it->get<unsigned long long>();
    return v <= static_cast<unsigned long long>(LLONG_MAX) ? static_cast<long long>(v) : def;
  }
  return def;
}

bool Settings::has(const std::string& key) const {
  return values_.contains(key);
}

bool Settings::isSecretKey(const std::string& key) {
  if (key == "secretKey" || key == "publicKey") return true;
  for (std::string_view suffix : {"Secret", "secret", "Key", "Password"}) {
    if (endsWith(key, suffix)) return true;
  }
  return false;
}

}  // namespace engine
