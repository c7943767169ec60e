// Build settings from one JSON file. Values are never written to the log: a malformed
// file is reported by position only, because the text around the fault may be a key.
#include "engine/Settings.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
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

// Whether `text` is well-formed UTF-8 (RFC 3629: no overlong forms, no surrogates, nothing
// past U+10FFFF), as the JSON reader demands.
bool validUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t n = 0;
    unsigned lo = 0x80, hi = 0xbf;  // the range of the second byte
    if (b < 0x80) {
      ++i;
      continue;
    } else if (b >= 0xc2 && b <= 0xdf) {
      n = 1;
    } else if (b >= 0xe0 && b <= 0xef) {
      n = 2;
      if (b == 0xe0) lo = 0xa0;
      if (b == 0xed) hi = 0x9f;
    } else if (b >= 0xf0 && b <= 0xf4) {
      n = 3;
      if (b == 0xf0) lo = 0x90;
      if (b == 0xf4) hi = 0x8f;
    } else {
      return false;
    }
    if (i + n >= text.size()) return false;
    for (std::size_t k = 1; k <= n; ++k) {
      const auto c = static_cast<unsigned char>(text[i + k]);
      if (k == 1 ? (c < lo || c > hi) : (c < 0x80 || c > 0xbf)) return false;
    }
    i += n + 1;
  }
  return true;
}

// The text of a JSON string literal whose quotes are at `open` and `close`, escapes
// decoded; nullopt for anything the reader would refuse (a bad escape, a raw control
// character, bytes that are not UTF-8), which is then left for the reader to refuse.
std::optional<std::string> decodeLiteral(const std::string& text, std::size_t open,
                                         std::size_t close) {
  std::string out;
  out.reserve(close - open);
  auto hex = [&](std::size_t at, unsigned& v) {
    if (at + 4 > close) return false;
    v = 0;
    for (std::size_t k = at; k < at + 4; ++k) {
      const char c = text[k];
      v <<= 4;
      if (c >= '0' && c <= '9')
        v |= unsigned(c - '0');
      else if (c >= 'a' && c <= 'f')
        v |= unsigned(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        v |= unsigned(c - 'A' + 10);
      else
        return false;
    }
    return true;
  };
  for (std::size_t i = open + 1; i < close; ++i) {
    if (text[i] != '\\') {
      if (static_cast<unsigned char>(text[i]) < 0x20) return std::nullopt;
      out += text[i];
      continue;
    }
    if (++i >= close) return std::nullopt;
    switch (text[i]) {
      case '"':
        out += '"';
        break;
      case '\\':
        out += '\\';
        break;
      case '/':
        out += '/';
        break;
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'u': {
        unsigned cp = 0;
        if (!hex(i + 1, cp)) return std::nullopt;
        i += 4;
        if (cp >= 0xd800 && cp < 0xdc00) {
          unsigned low = 0;
          if (i + 2 >= close || text[i + 1] != '\\' || text[i + 2] != 'u' || !hex(i + 3, low) ||
              low < 0xdc00 || low > 0xdfff)
            return std::nullopt;
          i += 6;
          cp = 0x10000 + ((cp - 0xd800) << 10) + (low - 0xdc00);
        } else if (cp >= 0xdc00 && cp <= 0xdfff) {
          return std::nullopt;
        }
        if (cp < 0x80) {
          out += char(cp);
        } else if (cp < 0x800) {
          out += char(0xc0 | (cp >> 6));
          out += char(0x80 | (cp & 0x3f));
        } else if (cp < 0x10000) {
          out += char(0xe0 | (cp >> 12));
          out += char(0x80 | ((cp >> 6) & 0x3f));
          out += char(0x80 | (cp & 0x3f));
        } else {
          out += char(0xf0 | (cp >> 18));
          out += char(0x80 | ((cp >> 12) & 0x3f));
          out += char(0x80 | ((cp >> 6) & 0x3f));
          out += char(0x80 | (cp & 0x3f));
        }
        break;
      }
      default:
        return std::nullopt;
    }
  }
  if (!validUtf8(out)) return std::nullopt;
  return out;
}

// Takes the text values of the object's own secret keys out of `text`, each replaced by
// "" and blanks, so that the JSON reader never holds a secret. Anything this walk does
// not understand is left for the reader to refuse.
std::map<std::string, SecretPtr, std::less<>> takeSecretsOut(std::string& text) {
  std::map<std::string, SecretPtr, std::less<>> secrets;
  int depth = 0;
  bool expectKey = false;
  std::optional<std::string> key;  // the key whose value comes next, at depth 1
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      std::size_t close = i + 1;
      while (close < text.size() && text[close] != '"') close += text[close] == '\\' ? 2 : 1;
      if (close >= text.size()) break;  // unterminated: the reader refuses it
      if (depth == 1 && expectKey) {
        key = decodeLiteral(text, i, close);
        expectKey = false;
      } else if (depth == 1 && key) {
        if (Settings::isSecretKey(*key)) {
          if (std::optional<std::string> value = decodeLiteral(text, i, close)) {
            secrets[*key] = Secret::make(*value);
            Secret::wipe(*value);
            text[i + 1] = '"';
            std::fill(text.begin() + static_cast<std::ptrdiff_t>(i) + 2,
                      text.begin() + static_cast<std::ptrdiff_t>(close) + 1, ' ');
          }
        }
        key.reset();
      }
      i = close;
    } else if (c == '{' || c == '[') {
      ++depth;
      if (depth == 1) expectKey = c == '{';
      if (depth > 1) key.reset();
    } else if (c == '}' || c == ']') {
      --depth;
    } else if (c == ',' && depth == 1) {
      expectKey = true;
      key.reset();
    }
  }
  return secrets;
}

}  // namespace

Settings::Settings() : values_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {}
Settings::Settings(const Settings& other)
    : values_(std::make_unique<nlohmann::json>(*other.values_)), secrets_(other.secrets_) {}
Settings::Settings(Settings&& other) noexcept : Settings() {
  values_.swap(other.values_);
  secrets_.swap(other.secrets_);
}
Settings& Settings::operator=(const Settings& other) {
  if (this != &other) {
    *values_ = *other.values_;
    secrets_ = other.secrets_;
  }
  return *this;
}
Settings& Settings::operator=(Settings&& other) noexcept {
  values_.swap(other.values_);
  secrets_.swap(other.secrets_);
  return *this;
}
Settings::~Settings() = default;

void Settings::set(const std::string& key, const nlohmann::json& value) {
  if (value.is_string()) return set(key, value.get_ref<const std::string&>());
  secrets_.erase(key);
  (*values_)[key] = value;
}
void Settings::set(const std::string& key, const std::string& value) {
  if (isSecretKey(key)) {
    values_->erase(key);
    secrets_[key] = Secret::make(value);
    return;
  }
  (*values_)[key] = value;
}
void Settings::set(const std::string& key, const char* value) {
  set(key, std::string(value));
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
  // The secrets leave the text before the JSON reader copies it into buffers of its own.
  SecretMap secrets = takeSecretsOut(text);
  nlohmann::json parsed;
  std::string failure;
  // Every error of the reader counts, not only syntax: a number too large for a double
  // (1e400) is an out_of_range, bytes that are not UTF-8 a parse_error of another kind.
  try {
    parsed = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    failure = "not valid JSON near byte " + std::to_string(e.byte);
  } catch (const nlohmann::json::exception& e) {
    failure = "cannot be read as JSON (error " + std::to_string(e.id) +
              "); the build's defaults are used";
  } catch (const std::exception&) {
    failure = "cannot be read; the build's defaults are used";
  }
  Secret::wipe(text);
  if (failure.empty() && !parsed.is_object()) failure = "not a JSON object";
  if (!failure.empty()) {
    log.warn("settings " + file.string() + ": " + failure);
    return Settings{};
  }
  // What the text held in their place.
  for (const auto& [key, value] : secrets) parsed.erase(key);
  return adopt(std::move(parsed), std::move(secrets), log);
}

Settings Settings::fromJson(const nlohmann::json& object, Log& log) {
  if (!object.is_object()) {
    log.warn("settings: not a JSON object");
    return Settings{};
  }
  nlohmann::json values = object;
  SecretMap secrets;
  for (auto it = values.begin(); it != values.end();) {
    if (isSecretKey(it.key()) && it->is_string()) {
      secrets[it.key()] = Secret::make(it->get_ref<const std::string&>());
      Secret::wipe(it->get_ref<std::string&>());
      it = values.erase(it);
    } else {
      ++it;
    }
  }
  return adopt(std::move(values), std::move(secrets), log);
}

Settings Settings::adopt(nlohmann::json values, SecretMap secrets, Log& log) {
  Settings settings;
  bool secret = false;
  for (const auto& [key, value] : secrets) {
    log.addSecret(value);
    secret = secret || !value->empty();
  }
  // A core file would hold the secret in the clear: once one is loaded the process makes
  // none (and other users' tools cannot read its memory).
#ifndef __EMSCRIPTEN__  // a page makes no core files
  if (secret && ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0)
    log.warn("settings: core dumps could not be turned off");
#endif
  *settings.values_ = std::move(values);
  settings.secrets_ = std::move(secrets);
  std::string dropped;
  for (const Rule& rule : kRules) {
    if (settings.secrets_.count(rule.key)) continue;  // held as a text, as the rule wants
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

SecretPtr Settings::secret(const std::string& key) const {
  const auto it = secrets_.find(key);
  return it != secrets_.end() ? it->second : nullptr;
}

std::string Settings::getString(const std::string& key, const std::string& def) const {
  if (isSecretKey(key)) return def;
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
  return values_->contains(key) || secrets_.count(key) > 0;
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
