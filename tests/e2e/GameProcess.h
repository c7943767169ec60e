// The real executable in its headless driver, run as a child process and spoken to in JSON
// lines over its stdin and stdout.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace e2e {

class GameProcess {
 public:
  using json = nlohmann::json;

  // Starts `args` (the executable first).
  explicit GameProcess(const std::vector<std::string>& args) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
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
    toGame_ = in[1];
    fromGame_ = out[0];
  }
  // Closes the pipes and waits a few seconds for the game to end before killing it.
  ~GameProcess() {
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
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;
  // Whether the child and its pipes are there.
  bool started() const { return pid_ > 0 && toGame_ >= 0; }

  // Sends one request and waits (at most 30 s) for its answer line.
  json ask(const json& request) {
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
  // The scene on screen.
  std::string scene() { return ok({{"cmd", "scene"}}).value("scene", ""); }
  // What the driver tells of an object by name or path.
  json get(const std::string& nameOrPath) {
    const bool isPath = nameOrPath.find('/') != std::string::npos;
    return ok({{"cmd", "get"}, {isPath ? "path" : "name", nameOrPath}});
  }
  // The text of an object, empty when it has none.
  std::string text(const std::string& nameOrPath) {
    json answer = get(nameOrPath);
    return answer["text"].is_string() ? answer["text"].get<std::string>() : "";
  }
  // Whether an object is active in the hierarchy.
  bool active(const std::string& nameOrPath) { return get(nameOrPath).value("active", false); }
  // A field of a component of the scene.
  json field(const std::string& component, const std::string& name) {
    return ok({{"cmd", "field"}, {"component", component}, {"field", name}})["value"];
  }
  // An integer preference, 0 when absent.
  int prefInt(const std::string& key) {
    json answer = ok({{"cmd", "pref"}, {"key", key}});
    return answer["int"].is_number() ? answer["int"].get<int>() : 0;
  }
  // Stores an integer or text preference.
  void setInt(const std::string& key, int value) {
    ok({{"cmd", "setpref"}, {"key", key}, {"int", value}});
  }
  void setString(const std::string& key, const std::string& value) {
    ok({{"cmd", "setpref"}, {"key", key}, {"string", value}});
  }

 private:
  pid_t pid_ = -1;
  int toGame_ = -1;
  int fromGame_ = -1;
  std::string buffer_;
};

}  // namespace e2e
