// Starts the local stand-in of the product web service for one test, on a free loopback
// port, with an account the test chooses, and talks to its control and statistics paths.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>

extern char** environ;

namespace valomir::test {

// The account both the game and the stand-in read; values in the shapes the service uses.
inline nlohmann::json standInAccount() {
  return {{"publicKey", "AKIAVALOMIRTEST00001"},
          {"secretKey", "Zq3vTestSecretKey+of+the+stand+in+0123456"},
          {"associateTagUS", "valomirus-20"},
          {"associateTagES", "valom-21"}};
}

class AmazonStandIn {
 public:
  // Starts the server with `account` (hosts are filled in with its own address) in `mode`.
  explicit AmazonStandIn(nlohmann::json account = standInAccount(),
                         const std::string& mode = "normal") {
    dir_ = std::filesystem::temp_directory_path() /
           ("valomir-standin-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    std::filesystem::create_directories(dir_);
    // The stand-in checks signatures against the hosts in its settings, which carry the
    // port, so the port is chosen here; another process may take it first, hence the retries.
    for (int attempt = 0; attempt < 5 && pid_ < 0; ++attempt) tryStart(account, mode);
    if (pid_ < 0) throw std::runtime_error("the stand-in did not start");
  }
  ~AmazonStandIn() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  AmazonStandIn(const AmazonStandIn&) = delete;
  AmazonStandIn& operator=(const AmazonStandIn&) = delete;

  int port() const { return port_; }
  // "127.0.0.1:<port>", the endpoint host the game must sign for.
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  // The account with the hosts filled in, as the game's settings want it.
  nlohmann::json gameSettings() const {
    nlohmann::json s = account_;
    s["liveScheme"] = "http";
    return s;
  }
  // Serves the next `count` searches in `mode` (0: from now on); `slowMs` is the wait of
  // "slow", `retryAfter` the Retry-After seconds of "throttle" (0: none).
  void setMode(const std::string& mode, int count = 0, int slowMs = -1, int retryAfter = -1) {
    std::string path = "/control?mode=" + mode + "&count=" + std::to_string(count);
    if (slowMs >= 0) path += "&slowMs=" + std::to_string(slowMs);
    if (retryAfter >= 0) path += "&retryAfter=" + std::to_string(retryAfter);
    auto res = client().Get(path.c_str());
    if (!res || res->status != 200) throw std::runtime_error("control " + mode + " refused");
  }
  // The stand-in's counters.
  nlohmann::json stats() {
    auto res = client().Get("/stats");
    if (!res) throw std::runtime_error("no stats");
    return nlohmann::json::parse(res->body);
  }
  // Stops the server; its port then refuses connections.
  void stop() {
    client().Get("/quit");
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

  // A loopback port nothing listens on at the moment.
  static int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      port = ntohs(address.sin_port);
    ::close(fd);
    return port;
  }

 private:
  void tryStart(const nlohmann::json& account, const std::string& mode) {
    port_ = freePort();
    account_ = account;
    account_["localPointUS"] = host();
    account_["localPointES"] = host();
    const std::filesystem::path settings = dir_ / "standin.json";
    std::ofstream(settings) << account_.dump();
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string exe = std::string(VALOMIR_BINARY_DIR) + "/amazon_standin_server";
    std::vector<std::string> args = {
        exe, "--settings", settings.string(), "--port", std::to_string(port_), "--mode", mode};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
      ::close(out[0]);
      throw std::runtime_error("cannot start " + exe);
    }
    std::string line;
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    if (line == "port " + std::to_string(port_)) {
      pid_ = pid;
      return;
    }
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
  }
  static int& counter() {
    static int n = 0;
    return n;
  }
  httplib::Client client() const {
    httplib::Client c("127.0.0.1", port_);
    c.set_connection_timeout(2, 0);
    c.set_read_timeout(10, 0);
    return c;
  }
  std::filesystem::path dir_;
  nlohmann::json account_;
  int port_ = 0;
  pid_t pid_ = -1;
};

}  // namespace valomir::test
