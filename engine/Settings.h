// Settings of the build: one JSON object read once at start (--settings FILE, else
// $XDG_CONFIG_HOME/valomir/settings.json). Each key is the setting's own name; an absent
// key keeps the build's default. Settings that hold secrets are registered with the log
// so that their values never reach it.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Secret.h"

namespace engine {

class Log;

class Settings {
 public:
  Settings();
  Settings(const Settings& other);
  Settings(Settings&& other) noexcept;
  Settings& operator=(const Settings& other);
  Settings& operator=(Settings&& other) noexcept;
  ~Settings();
  // Reads `file`; a missing file gives empty settings silently; a malformed one, one that
  // is not a regular file or that the JSON reader cannot hold (1e400) gives empty settings
  // and one log line. Values of secret keys are taken out of the text before the JSON
  // reader sees it (its buffers are freed unwiped), held as Secret and passed to
  // log.addSecret(); the text is wiped.
  static Settings load(const std::filesystem::path& file, Log& log);
  // Builds settings from a JSON object (tests); secrets registered as above.
  static Settings fromJson(const nlohmann::json& object, Log& log);
  // A text setting, or `def` when absent or not a text. Secret keys are not served here:
  // their values are read with secret(), so that no copy of them is made.
  std::string getString(const std::string& key, const std::string& def = "") const;
  // The value of a secret key (isSecretKey), or null when absent or not a text: the one
  // copy of it in the process, wiped when the last holder lets go. Share the pointer;
  // never copy the text.
  SecretPtr secret(const std::string& key) const;
  // A bool setting (JSON true/false), or `def`.
  bool getBool(const std::string& key, bool def) const;
  // An integer setting, or `def`.
  long long getInt(const std::string& key, long long def) const;
  // Whether the key is present.
  bool has(const std::string& key) const;
  // Sets a value at run time (tests and command-line overrides).
  void set(const std::string& key, const nlohmann::json& value);
  void set(const std::string& key, const std::string& value);
  void set(const std::string& key, const char* value);
  void set(const std::string& key, bool value);
  void set(const std::string& key, int value);
  void set(const std::string& key, long long value);
  void set(const std::string& key, double value);
  // Whether a key holds a secret: secretKey, publicKey, and any key ending in "Secret",
  // "secret", "Key" or "Password".
  static bool isSecretKey(const std::string& key);
  // Whether the key is one of the game's own settings, whose type (and range) is checked
  // when the file is read: a value that does not fit is dropped, so the default holds.
  static bool isCheckedKey(const std::string& key);

 private:
  // The JSON object of the settings; held by pointer so that this header needs only the
  // JSON library's declarations. Never null.
  using SecretMap = std::map<std::string, SecretPtr, std::less<>>;
  static Settings adopt(nlohmann::json values, SecretMap secrets, Log& log);
  std::unique_ptr<nlohmann::json> values_;
  // The values of secret keys, held apart from the JSON object (copies share them).
  SecretMap secrets_;
};

}  // namespace engine
