// A game run through the real executable's headless driver with the live catalogue on,
// against the local stand-in of the product web service: the settings file it reads, the
// process, and waiting in real time for products that arrive from another thread.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/catalogue/AmazonStandIn.h"

namespace valomir::test {

using nlohmann::json;

class LiveGame {
 public:
  // Starts the game on `scene` with the stand-in's account and the live catalogue on.
  LiveGame(AmazonStandIn& standIn, const std::string& scene, const std::string& name,
           json extraSettings = json::object()) {
    dataDir_ = std::filesystem::temp_directory_path() /
               ("valomir-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
    json settings = standIn.gameSettings();
    settings["isOffline"] = false;
    for (auto it = extraSettings.begin(); it != extraSettings.end(); ++it)
      settings[it.key()] = it.value();
    settingsFile_ = dataDir_ / "settings.json";
    std::ofstream(settingsFile_) << settings.dump();
    start({VALOMIR_EXECUTABLE, "--headless", "--drive", "--assets", VALOMIR_SOURCE_ASSETS_DIR,
           "--data-dir", dataDir_.string(), "--settings", settingsFile_.string(), "--seed", "11",
           "--scene", scene});
  }
  ~LiveGame() {
    if (toGame_ >= 0) ::close(toGame_);
    if (fromGame_ >= 0) ::close(fromGame_);
    if (pid_ > 0) {
      int status = 0;
      for (int i = 0; i < 100 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i) ::usleep(100000);
      if (::waitpid(pid_, &status, WNOHANG) == 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
      }
    }
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
  LiveGame(const LiveGame&) = delete;
  LiveGame& operator=(const LiveGame&) = delete;

  bool started() const { return pid_ > 0 && toGame_ >= 0; }
  // Waits up to `seconds` for the process to end; its exit code, or -1 when it did not end
  // normally in time.
  int waitExit(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }
  const std::filesystem::path& dataDir() const { return dataDir_; }

  // Sends one request and waits (at most 30 s) for its answer.
  json ask(const json& request) {
    const std::string line = request.dump() + "\n";
    if (::write(toGame_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
      return {{"ok", false}, {"error", "write failed"}};
    for (;;) {
      const std::size_t nl = buffer_.find('\n');
      if (nl != std::string::npos) {
        const std::string answer = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        json parsed = json::parse(answer, nullptr, false);
        if (parsed.is_discarded()) return {{"ok", false}, {"error", "not JSON: " + answer}};
        return parsed;
      }
      pollfd p{fromGame_, POLLIN, 0};
      if (::poll(&p, 1, 30000) <= 0) return {{"ok", false}, {"error", "no answer in 30 s"}};
      char chunk[4096];
      const ssize_t n = ::read(fromGame_, chunk, sizeof chunk);
      if (n <= 0) return {{"ok", false}, {"error", "the game closed its output"}};
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }
  // Asks and expects success.
  json ok(const json& request) {
    json answer = ask(request);
    EXPECT_TRUE(answer.value("ok", false)) << request.dump() << " -> " << answer.dump();
    lastAnswer_ = answer;
    return answer;
  }
  json get(const std::string& name) { return ok({{"cmd", "get"}, {"name", name}}); }
  std::string text(const std::string& name) {
    json a = get(name);
    return a["text"].is_string() ? a["text"].get<std::string>() : "";
  }
  bool active(const std::string& name) { return get(name).value("active", false); }
  json field(const std::string& component, const std::string& name) {
    return ok({{"cmd", "field"}, {"component", component}, {"field", name}})["value"];
  }
  int prefInt(const std::string& key) {
    json a = ok({{"cmd", "pref"}, {"key", key}});
    return a["int"].is_number() ? a["int"].get<int>() : -1;
  }
  void advance(double seconds) { ok({{"cmd", "advance"}, {"seconds", seconds}}); }
  void click(const std::string& name) { ok({{"cmd", "click"}, {"name", name}}); }
  void key(const std::string& k) { ok({{"cmd", "key"}, {"key", k}}); }
  // Log lines since the last call; every line is also kept for allLog().
  std::vector<std::string> log() {
    std::vector<std::string> lines;
    const json answer = ok({{"cmd", "log"}});
    for (const auto& l : answer["lines"]) lines.push_back(l.get<std::string>());
    all_.insert(all_.end(), lines.begin(), lines.end());
    return lines;
  }
  const std::vector<std::string>& allLog() {
    log();
    return all_;
  }
  // The log file the game wrote into its data folder (every line of the run).
  std::string logFile() const {
    std::string all;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir_)) {
      if (entry.path().extension() != ".log") continue;
      std::ifstream in(entry.path());
      all += std::string(std::istreambuf_iterator<char>(in), {});
    }
    return all;
  }
  // Runs frames (a tenth of a second each) while real time passes, until `ready` holds or
  // `seconds` of real time are gone; products and pictures arrive on other threads.
  bool waitFor(const std::function<bool()>& ready, double seconds = 20) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      if (ready()) return true;
      advance(0.1);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return ready();
  }

 private:
  void start(const std::vector<std::string>& args) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], STDIN_FILENO);
      ::dup2(out[1], STDOUT_FILENO);
      ::close(in[0]);
      ::close(in[1]);
      ::close(out[0]);
      ::close(out[1]);
      std::vector<char*> argv;
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    toGame_ = in[1];
    fromGame_ = out[0];
  }

  std::filesystem::path dataDir_;
  std::filesystem::path settingsFile_;
  pid_t pid_ = -1;
  int toGame_ = -1;
  int fromGame_ = -1;
  std::string buffer_;
  json lastAnswer_;
  std::vector<std::string> all_;
};

// Every value of the stand-in's account, none of which may reach a log.
inline std::vector<std::string> accountValues(AmazonStandIn& standIn) {
  std::vector<std::string> values;
  for (const char* key : {"publicKey", "secretKey", "associateTagUS", "associateTagES"})
    values.push_back(standIn.gameSettings()[key].get<std::string>());
  return values;
}

}  // namespace valomir::test
