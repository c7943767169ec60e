// A child process for the whole-program tests: the installed or built game run with its
// own environment, stdin fed from a text, stdout and stderr captured, optionally as another
// user, and killed when it outlives its time limit so that a test always ends by itself.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace valomir::release {

// A fresh folder under the system's temp folder, removed with everything in it.
class ScratchDir {
 public:
  ScratchDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("valomir-release-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ec;
    // A test may have left a folder read-only; give it back before removing it.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Whole content of a file, empty when it cannot be read.
inline std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// How to start a child.
struct ChildOptions {
  std::vector<std::string> args;              // after the program's name
  std::string input;                          // stdin
  std::map<std::string, std::string> setEnv;  // added to (or replacing in) the environment
  std::vector<std::string> unsetEnv;          // removed from the environment
  std::optional<uid_t> uid;                   // run as this user (needs root)
  std::optional<gid_t> gid;                   // and this group
  double timeLimitSeconds = 120;              // killed after this long
};

// What a finished child left behind.
struct ChildResult {
  int exitCode = -1;  // -1 when it did not exit normally
  int signal = 0;     // the signal that ended it, 0 if none
  bool timedOut = false;
  std::string out;
  std::string err;
};

// Runs `program` and waits for it (at most options.timeLimitSeconds).
inline ChildResult runChild(const std::string& program, const ChildOptions& options,
                            const std::filesystem::path& scratch) {
  static int counter = 0;
  const std::string stem = (scratch / (".child" + std::to_string(++counter))).string();
  const std::string inFile = stem + ".in", outFile = stem + ".out", errFile = stem + ".err";
  { std::ofstream(inFile, std::ios::binary) << options.input; }
  ChildResult result;
  const pid_t pid = ::fork();
  if (pid < 0) return result;
  if (pid == 0) {
    const int in = ::open(inFile.c_str(), O_RDONLY);
    const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (in < 0 || out < 0 || err < 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    for (const auto& name : options.unsetEnv) ::unsetenv(name.c_str());
    for (const auto& [name, value] : options.setEnv) ::setenv(name.c_str(), value.c_str(), 1);
    if (options.gid && ::setgid(*options.gid) != 0) ::_exit(125);
    if (options.uid && ::setuid(*options.uid) != 0) ::_exit(125);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : options.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  const auto deadline =
      std::chrono::steady_clock::now() +
      std::chrono::milliseconds(static_cast<long>(options.timeLimitSeconds * 1000));
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      result.timedOut = true;
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.out = slurp(outFile);
  result.err = slurp(errFile);
  std::error_code ec;
  for (const auto& f : {inFile, outFile, errFile}) std::filesystem::remove(f, ec);
  return result;
}

// The lines of `text`, without their newlines.
inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Whether `file` starts with the PNG signature and holds more than a header.
inline bool looksLikePng(const std::filesystem::path& file) {
  const std::string bytes = slurp(file);
  return bytes.size() > 100 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
}

}  // namespace valomir::release
