// The real executable in its headless driver, run as a child process and spoken to in JSON
// lines over its stdin and stdout; and a fresh data folder for it. Shared by the whole-game
// tests, so that every one of them speaks to the game the same way.
//
// Index: DriverProcess (start, raw ask, ok, the driver's commands) · TempDataDir · DriverArgs
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace testsupport {

class DriverProcess {
 public:
  using json = nlohmann::json;

  // Starts `args` (the executable first).
  explicit DriverProcess(const std::vector<std::string>& args) {
    int in[2], out[2];
    if (pipe(in) != 0) return;
    if (pipe(out) != 0) {
      close(in[0]);
      close(in[1]);
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], STDIN_FILENO);
      dup2(out[1], STDOUT_FILENO);
      close(in[0]);
      close(in[1]);
      close(out[0]);
      close(out[1]);
      std::vector<char*> argv;
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    if (pid_ < 0) {
      close(in[1]);
      close(out[0]);
      return;
    }
    toGame_ = in[1];
    fromGame_ = out[0];
  }
  // Closes the pipes, so the driver sees the end of its input, and waits a few seconds for
  // the game to end before killing it: a hung game never outlives its test.
  ~DriverProcess() {
    if (toGame_ >= 0) close(toGame_);
    if (fromGame_ >= 0) close(fromGame_);
    if (pid_ <= 0) return;
    int status = 0;
    for (int i = 0; i < 50 && waitpid(pid_, &status, WNOHANG) == 0; ++i) usleep(100000);
    if (waitpid(pid_, &status, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
  }
  DriverProcess(const DriverProcess&) = delete;
  DriverProcess& operator=(const DriverProcess&) = delete;
  // Whether the child and its pipes are there.
  bool started() const { return pid_ > 0 && toGame_ >= 0; }

  // Sends one request and waits (at most 30 s) for its answer line; a failure of the pipe
  // or the game comes back as an answer with "ok" false and an "error".
  json ask(const json& request) {
    if (!started()) return {{"ok", false}, {"error", "the game did not start"}};
    const std::string line = request.dump() + "\n";
    if (write(toGame_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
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
      if (poll(&p, 1, 30000) <= 0) return {{"ok", false}, {"error", "no answer in 30 s"}};
      char chunk[4096];
      const ssize_t n = read(fromGame_, chunk, sizeof chunk);
      if (n <= 0) return {{"ok", false}, {"error", "the game closed its output"}};
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }
  // Sends one request without waiting for its answer, so that a kill can land at any
  // moment of its work; its answer is never read, so only a kill may follow.
  bool send(const json& request) {
    if (!started()) return false;
    const std::string line = request.dump() + "\n";
    return write(toGame_, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  }
  // Asks and expects success.
  json ok(const json& request) {
    json answer = ask(request);
    EXPECT_TRUE(answer.value("ok", false)) << request.dump() << " -> " << answer.dump();
    return answer;
  }

  // Presses a key.
  void key(const std::string& k) { ok({{"cmd", "key"}, {"key", k}}); }
  // Runs the game for `seconds` of game time.
  void advance(double seconds) { ok({{"cmd", "advance"}, {"seconds", seconds}}); }
  // Clicks a button by name and expects the click to be taken; returns whether it was.
  bool click(const std::string& name) {
    return ok({{"cmd", "click"}, {"name", name}}).value("ok", false);
  }
  // Clicks a button by name; returns whether the click was taken (a refusal is no failure).
  bool tryClick(const std::string& name) {
    return ask({{"cmd", "click"}, {"name", name}}).value("ok", false);
  }
  // The scene on screen.
  std::string scene() { return ok({{"cmd", "scene"}}).value("scene", ""); }
  // Opens a scene by name; returns the scene the driver reports.
  std::string load(const std::string& scene) {
    return ok({{"cmd", "load"}, {"scene", scene}}).value("scene", "");
  }
  // What the driver tells of an object by name, or by path when it holds a slash.
  json get(const std::string& nameOrPath) {
    const bool isPath = nameOrPath.find('/') != std::string::npos;
    return ok({{"cmd", "get"}, {isPath ? "path" : "name", nameOrPath}});
  }
  // The text of an object, empty when it has none.
  std::string text(const std::string& nameOrPath) {
    json answer = get(nameOrPath);
    return answer.contains("text") && answer["text"].is_string() ? answer["text"].get<std::string>()
                                                                 : "";
  }
  // The sprite an object's image shows, empty when it has none.
  std::string sprite(const std::string& nameOrPath) {
    json answer = get(nameOrPath);
    return answer.contains("sprite") && answer["sprite"].is_string()
               ? answer["sprite"].get<std::string>()
               : "";
  }
  // Whether an object is active in the hierarchy.
  bool active(const std::string& nameOrPath) { return get(nameOrPath).value("active", false); }
  // A field of a component of the scene.
  json field(const std::string& component, const std::string& name) {
    return ok({{"cmd", "field"}, {"component", component}, {"field", name}})["value"];
  }
  // An integer preference, `absent` when there is none.
  int prefInt(const std::string& key, int absent = 0) {
    json answer = ok({{"cmd", "pref"}, {"key", key}});
    return answer.contains("int") && answer["int"].is_number() ? answer["int"].get<int>() : absent;
  }
  // Stores an integer preference.
  void setInt(const std::string& key, int value) {
    ok({{"cmd", "setpref"}, {"key", key}, {"int", value}});
  }
  // Stores a text preference.
  void setString(const std::string& key, const std::string& value) {
    ok({{"cmd", "setpref"}, {"key", key}, {"string", value}});
  }
  // The log lines since the last ask for them; asking forgets them.
  json log() { return ok({{"cmd", "log"}})["lines"]; }
  // Asks the game to end.
  void quit() { ok({{"cmd", "quit"}}); }
  // Asks the game to end and waits at most `seconds` until it has (it closes its store on the
  // way out, so its data folder is only free afterwards). Its wait status, or -1 (then killed).
  int quitAndWait(double seconds = 5) {
    quit();
    return signalAndWait(0, seconds);
  }
  // Sends `signal` (0: none) and waits at most `seconds` for the game to end. Its wait
  // status, or -1 when it was still running (it is then killed).
  int signalAndWait(int signal, double seconds) {
    if (pid_ <= 0) return -1;
    kill(pid_, signal);
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < seconds * 100 && (done = waitpid(pid_, &status, WNOHANG)) == 0; ++i)
      usleep(10000);
    if (done == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      status = -1;
    }
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  int toGame_ = -1;
  int fromGame_ = -1;
  std::string buffer_;
};

// A fresh, empty folder under the system's temp folder for one game's data
// ("valomir-<label>-<pid>"), removed with everything in it when this goes.
class TempDataDir {
 public:
  // Creates the folder, emptying one left behind by an earlier run.
  explicit TempDataDir(const std::string& label)
      : path_(std::filesystem::temp_directory_path() /
              ("valomir-" + label + "-" + std::to_string(getpid()))) {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    std::filesystem::create_directories(path_, ec);
  }
  ~TempDataDir() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDataDir(TempDataDir&& other) noexcept : path_(std::exchange(other.path_, {})) {}
  TempDataDir& operator=(TempDataDir&&) = delete;
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;
  // Where the folder is.
  const std::filesystem::path& path() const { return path_; }
  // The folder as a command-line argument.
  std::string string() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// The command line of the game in its driver: which build, where its data goes, the system's
// language, the seed, and optionally the clock, the first scene and a settings file.
struct DriverArgs {
  std::filesystem::path dataDir{};
  std::string lang = "en";
  int seed = 3;
  std::string now{};                 // local YYYY-MM-DDTHH:MM; empty: the real clock
  std::string scene{};               // empty: the start screen
  std::filesystem::path settings{};  // empty: the default settings file of the data folder
  // The source tree's assets (false: the build's own, as an installed game finds them).
  bool sourceAssets = true;
  // VALOMIR_GAME_UNDER_TEST, when set, names another build of the game to run instead.
  bool otherBuild = false;

  std::vector<std::string> build() const {
    const char* other = otherBuild ? std::getenv("VALOMIR_GAME_UNDER_TEST") : nullptr;
    std::vector<std::string> a = {other && *other ? other : VALOMIR_EXECUTABLE, "--headless",
                                  "--drive"};
    if (sourceAssets) a.insert(a.end(), {"--assets", VALOMIR_SOURCE_ASSETS_DIR});
    a.insert(a.end(), {"--data-dir", dataDir.string()});
    if (!settings.empty()) a.insert(a.end(), {"--settings", settings.string()});
    a.insert(a.end(), {"--lang", lang, "--seed", std::to_string(seed)});
    if (!now.empty()) a.insert(a.end(), {"--now", now});
    if (!scene.empty()) a.insert(a.end(), {"--scene", scene});
    return a;
  }
};

}  // namespace testsupport
