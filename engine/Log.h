// The engine's log: levelled lines to stderr and a file in the data folder, with a
// buffer of recent lines for the headless driver. Values registered as secrets are
// masked in every line before it is written anywhere.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Secret.h"

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
 public:
  Log() = default;
  ~Log() {
    if (file_) std::fclose(file_);
  }
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;
  // Writes one line at `level` (thread-safe). Lines below the stderr level still reach the file.
  void write(LogLevel level, std::string_view message);
  void debug(std::string_view m) { write(LogLevel::Debug, m); }
  void info(std::string_view m) { write(LogLevel::Info, m); }
  void warn(std::string_view m) { write(LogLevel::Warning, m); }
  void error(std::string_view m) { write(LogLevel::Error, m); }
  // Opens (appends to) a log file; failure to open is reported on stderr and ignored.
  void openFile(const std::filesystem::path& file);
  // Lines at or above `level` go to stderr (default Info; tests set Error to stay quiet).
  void setStderrLevel(LogLevel level) { stderrLevel_ = level; }
  // Any later line that contains `secret` has it replaced by "***". Empty values are ignored.
  // The log keeps the secret's own buffer, not a copy of it.
  void addSecret(const std::shared_ptr<const Secret>& secret);
  // The same for a value that is not held as a Secret elsewhere (held here as one).
  void addSecret(std::string_view secret);
  // The lines written since the previous call, formatted "LEVEL message".
  std::vector<std::string> takeRecent();
  // Every line written so far in this run (bounded to the last 10000), for tests.
  std::vector<std::string> all() const;

 private:
  std::string mask(std::string_view message) const;
  mutable std::mutex mutex_;
  LogLevel stderrLevel_ = LogLevel::Info;
  std::vector<std::shared_ptr<const Secret>> secrets_;
  std::vector<std::string> recent_;
  std::vector<std::string> all_;
  std::FILE* file_ = nullptr;  // opened close-on-exec: no child inherits it
};

// "DEBUG", "INFO", "WARN" or "ERROR".
const char* logLevelName(LogLevel level);

}  // namespace engine
