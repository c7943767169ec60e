// Build settings from one JSON file. Values are never written to the log: a malformed
// file is reported by position only, because the text around the fault may be a key.
#include "engine/Settings.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>

#include "engine/Log.h"

namespace engine {

namespace {

bool endsWith(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A settings file is a few kilobytes; anything past this is not one.
constexpr off_t kMaxFileBytes = 1 << 20;

// The settings the game reads, with the type (and for numbers the range) each must have.
// A value outside them would reach a time-out or a switch as nonsense; it is dropped so
// the reader falls back to the build's default. Keys not listed are texts read by name
// (identifiers, links) or not ours, and are kept as they are.
struct Rule {
  const char* key;
  enum Kind { Bool, Int, Text } kind;
  long long lo = 0, hi = 0;
};
constexpr Rule kRules[] = {
    {"isOffline", Rule::Bool},
    {"isDebugLumor", Rule::Bool},
    {"isSaveClound", Rule::Bool},
    {"liveConnectTimeoutMs", Rule::Int, 50, 60000},
    {"liveTotalTimeoutMs", Rule::Int, 50, 120000},
    {"notificationTimeoutMs", Rule::Int, 1, 120000},
    {"publicKey", Rule::Text},
    {"secretKey", Rule::Text},
    {"associateTagUS", Rule::Text},
    {"associateTagES", Rule::Text},
    {"localPointUS", Rule::Text},
    {"localPointES", Rule::Text},
    {"liveScheme", Rule::Text},
    {"pathNotification", Rule::Text},
    {"URL_IMAGE", Rule::Text},
    {"supportMail", Rule::Text},
    {"companyName", Rule::Text},
    {"speechEngine", Rule::Text},
};

bool fits(const Rule& rule, const nlohmann::json& value) {
  switch (rule.kind) {
    case Rule::Bool:
      return value.is_boolean();
    case Rule::Text:
      return value.is_string();
    case Rule::Int:
      if (value.is_number_unsigned())
        return value.get<unsigned long long>() <= static_cast<unsigned long long>(rule.hi) &&
               static_cast<long long>(value.get<unsigned long long>()) >= rule.lo;
      return value.is_number_integer() && value.get<long long>() >= rule.lo &&
             value.get<long long>() <= rule.hi;
  }
  return false;
}

// Reads a whole regular file of at most kMaxFileBytes; anything else (a FIFO, a device, a
// folder, a huge file) is refused with the reason, and never waited on.
bool readSmallFile(const std::filesystem::path& file, std::string& text, std::string& why) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    why = "cannot be read";
    return false;
  }
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0;
  if (ok && !S_ISREG(st.st_mode)) {
    why = "not a regular file";
    ok = false;
  } else if (ok && st.st_size > kMaxFileBytes) {
    why = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
    ok = false;
  }
  if (ok) {
    text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < text.size()) {
      const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    text.resize(got);
  } else if (why.empty()) {
    why = "cannot be read";
  }
  ::close(fd);
  return ok;
}

}  // namespace

Settings::Settings() : values_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {}
Settings::Settings(const Settings& other)
    : values_(std::make_unique<nlohmann::json>(*other.values_)) {}
Settings::Settings(Settings&& other) noexcept : Settings() {
  values_.swap(other.values_);
}
Settings& Settings::operator=(const Settings& other) {
  if (this != &other) *values_ = *other.values_;
  return *this;
}
Settings& Settings::operator=(Settings&& other) noexcept {
  values_.swap(other.values_);
  return *this;
}
Settings::~Settings() = default;

void Settings::set(const std::string& key, const nlohmann::json& value) {
  (*values_)[key] = value;
}
void Settings::set(const std::string& key, const std::string& value) {
  (*values_)[key] = value;
}
void Settings::set(const std::string& key, const char* value) {
  (*values_)[key] = std::string(value);
}
void Settings::set(const std::string& key, bool value) {
  (*values_)[key] = value;
}
void Settings::set(const std::string& key, int value) {
  (*values_)[key] = value;
}
void Settings::set(const std::string& key, long long value) {
  (*values_)[key] = value;
}
void Settings::set(const std::string& key, double value) {
  (*values_)[key] = value;
}

Settings Settings::load(const std::filesystem::path& file, Log& log) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return Settings{};
  std::string text, why;
  if (!readSmallFile(file, text, why)) {
    log.warn("settings " + file.string() + ": " + why + "; the build's defaults are used");
    return Settings{};
  }
  nlohmann::json parsed;
  // Every error of the reader counts, not only syntax: a number too large for a double
  // (1e400) is an out_of_range, bytes that are not UTF-8 a parse_error of another kind.
  try {
    parsed = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    log.warn("settings " + file.string() + ": not valid JSON near byte " + std::to_string(e.byte));
    return Settings{};
  } catch (const nlohmann::json::exception& e) {
    log.warn("settings " + file.string() + ": cannot be read as JSON (error " +
             std::to_string(e.id) + "); the build's defaults are used");
    return Settings{};
  } catch (const std::exception&) {
    log.warn("settings " + file.string() + ": cannot be read; the build's defaults are used");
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
  bool secret = false;
  for (const auto& [key, value] : object.items()) {
    if (!isSecretKey(key) || !value.is_string()) continue;
    log.addSecret(value.get<std::string>());
    secret = secret || !value.get<std::string>().empty();
  }
  // A core file would hold the secret in the clear: once one is loaded the process makes
  // none (and other users' tools cannot read its memory).
#ifndef __EMSCRIPTEN__  // a page makes no core files
  if (secret && ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0)
    log.warn("settings: core dumps could not be turned off");
#endif
  *settings.values_ = object;
  std::string dropped;
  for (const Rule& rule : kRules) {
    const auto it = settings.values_->find(rule.key);
    if (it == settings.values_->end() || fits(rule, *it)) continue;
    settings.values_->erase(it);
    dropped += (dropped.empty() ? "" : ", ") + std::string(rule.key);
  }
  // Names only: a value may be a secret.
  if (!dropped.empty())
    log.warn("settings: wrong type or out of range, the build's default is used for " + dropped);
  return settings;
}

std::string Settings::getString(const std::string& key, const std::string& def) const {
  const auto it = values_->find(key);
  return it != values_->end() && it->is_string() ? it->get<std::string>() : def;
}

bool Settings::getBool(const std::string& key, bool def) const {
  const auto it = values_->find(key);
  return it != values_->end() && it->is_boolean() ? it->get<bool>() : def;
}

long long Settings::getInt(const std::string& key, long long def) const {
  const auto it = values_->find(key);
  if (it == values_->end()) return def;
  if (it->is_number_integer() && !it->is_number_unsigned()) return it->get<long long>();
  if (it->is_number_unsigned()) {
    const auto v = it->get<unsigned long long>();
    return v <= static_cast<unsigned long long>(LLONG_MAX) ? static_cast<long long>(v) : def;
  }
  return def;
}

bool Settings::has(const std::string& key) const {
  return values_->contains(key);
}

bool Settings::isCheckedKey(const std::string& key) {
  for (const Rule& rule : kRules)
    if (key == rule.key) return true;
  return false;
}

bool Settings::isSecretKey(const std::string& key) {
  if (key == "secretKey" || key == "publicKey") return true;
  for (std::string_view suffix : {"Secret", "secret", "Key", "Password"}) {
    if (endsWith(key, suffix)) return true;
  }
  return false;
}

}  // namespace engine
