// The engine log. Every sink sees the same masked line; the file adds a timestamp so a
// player's report can be lined up with what they did.
#include "engine/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

namespace engine {

namespace {

// Keeps memory bounded in long runs where nobody drains the buffers.
constexpr std::size_t kMaxLines = 10000;

// At 10000 lines the oldest 1000 go in one step, leaving 9001 after the push, so the costly shift
// of the vector happens once per 1000 lines and not on each one.
void pushBounded(std::vector<std::string>& lines, const std::string& line) {
  if (lines.size() >= kMaxLines) lines.erase(lines.begin(), lines.begin() + kMaxLines / 10);
  lines.push_back(line);
}

std::string timestampNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  // time_t carries whole seconds, so the milliseconds come from the epoch count: 1700000000123 %
  // 1000 gives 123.
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  localtime_r(&seconds, &tm);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                static_cast<int>(millis));
  return buffer;
}

}  // namespace

const char* logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "DEBUG";
    case LogLevel::Info:
      return "INFO";
    case LogLevel::Warning:
      return "WARN";
    case LogLevel::Error:
      return "ERROR";
  }
  // Reached only for a value outside the enumerators.
  return "INFO";
}

// Reads secrets_ without locking, so the caller must hold mutex_.
std::string Log::mask(std::string_view message) const {
  std::string out(message);
  // secrets_ is kept longest first, so a secret that contains another is masked whole.
  for (const auto& held : secrets_) {
    const std::string_view secret = held->view();
    std::size_t pos = 0;
    while ((pos = out.find(secret, pos)) != std::string::npos) {
      out.replace(pos, secret.size(), "***");
      // Steps past the stars so they are not searched again; otherwise a secret of "*" would loop
      // forever. With secret "ab", "xabyab" becomes "x***yab", then "x***y***".
      pos += 3;
    }
  }
  return out;
}

// One lock covers masking and all the outputs, so lines from different threads keep the same order
// everywhere. The level limits stderr alone; the file and both buffers get every line, and
// flushing each one keeps it if the process dies.
void Log::write(LogLevel level, std::string_view message) {
  std::lock_guard lock(mutex_);
  std::string line = logLevelName(level);
  line += ' ';
  line += mask(message);
  if (level >= stderrLevel_) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
  }
  if (file_) {
    std::fprintf(file_, "%s %s\n", timestampNow().c_str(), line.c_str());
    std::fflush(file_);
  }
  pushBounded(recent_, line);
  pushBounded(all_, line);
}

void Log::openFile(const std::filesystem::path& file) {
  std::lock_guard lock(mutex_);
  if (file_) std::fclose(file_);
  std::error_code ec;
  // A failure here is not reported by itself; it shows up as the failed fopen below.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  file_ = std::fopen(file.c_str(), "ae");  // "e": O_CLOEXEC
  if (!file_) {
    // Printed directly because write() would lock mutex_ again, and std::mutex is not recursive.
    std::fprintf(stderr, "WARN log file %s cannot be opened; logging to stderr only\n",
                 file.string().c_str());
  }
}

void Log::addSecret(const std::shared_ptr<const Secret>& secret) {
  // An empty secret would match at every position and keep mask() from ending.
  if (!secret || secret->empty()) return;
  std::lock_guard lock(mutex_);
  for (const auto& held : secrets_)
    if (held == secret || held->view() == secret->view()) return;
  secrets_.push_back(secret);
  // Restores the longest-first order that mask() depends on.
  std::stable_sort(secrets_.begin(), secrets_.end(), [](const auto& a, const auto& b) {
    return a->view().size() > b->view().size();
  });
}

void Log::addSecret(std::string_view secret) {
  if (secret.empty()) return;
  {
    // The inner scope releases the mutex before the other overload locks it. That overload checks
    // for duplicates again, which covers a secret added by another thread in between.
    std::lock_guard lock(mutex_);
    for (const auto& held : secrets_)
      if (held->view() == secret) return;
  }
  addSecret(Secret::make(secret));
}

std::vector<std::string> Log::takeRecent() {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  // The swap empties recent_ without copying lines; all_ keeps them.
  out.swap(recent_);
  return out;
}

std::vector<std::string> Log::all() const {
  std::lock_guard lock(mutex_);
  return all_;
}

}  // namespace engine
