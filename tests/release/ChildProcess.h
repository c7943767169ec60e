// A child process for the whole-program tests: the installed or built game run with its
// own environment, stdin fed from a text, stdout and stderr captured, optionally as another
// user, and killed when it outlives its time limit so that a test always ends by itself.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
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
  std::optional<rlim_t> fileSizeLimit;        // bytes a file may grow to (a full disk)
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

// Runs `program` and waits for it (at most options.timeLimitSeconds). stdout and stderr
// come through pipes, so that a limit on file sizes never touches them.
inline ChildResult runChild(const std::string& program, const ChildOptions& options,
                            const std::filesystem::path& scratch) {
  static int counter = 0;
  const std::string inFile = (scratch / (".child" + std::to_string(++counter) + ".in")).string();
  { std::ofstream(inFile, std::ios::binary) << options.input; }
  ChildResult result;
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return result;
  const pid_t pid = ::fork();
  if (pid < 0) return result;
  if (pid == 0) {
    const int in = ::open(inFile.c_str(), O_RDONLY);
    if (in < 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    ::close(out[0]);
    ::close(err[0]);
    for (const auto& name : options.unsetEnv) ::unsetenv(name.c_str());
    for (const auto& [name, value] : options.setEnv) ::setenv(name.c_str(), value.c_str(), 1);
    if (options.fileSizeLimit) {
      // Past the limit a write fails with EFBIG, as on a full disk, instead of a signal.
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{*options.fileSizeLimit, *options.fileSizeLimit};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(125);
    }
    if (options.gid && ::getuid() == 0 && ::setgroups(0, nullptr) != 0) ::_exit(125);
    if (options.gid && ::setgid(*options.gid) != 0) ::_exit(125);
    if (options.uid && ::setuid(*options.uid) != 0) ::_exit(125);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : options.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  const auto deadline =
      std::chrono::steady_clock::now() +
      std::chrono::milliseconds(static_cast<long>(options.timeLimitSeconds * 1000));
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  while (open > 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      result.timedOut = true;
      ::kill(pid, SIGKILL);
      break;
    }
    if (::poll(fds, 2, 20) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char chunk[65536];
      const ssize_t n = ::read(fds[i].fd, chunk, sizeof chunk);
      if (n > 0) {
        sinks[i]->append(chunk, static_cast<std::size_t>(n));
      } else {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (auto& f : fds)
    if (f.fd >= 0) ::close(f.fd);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  std::error_code ec;
  std::filesystem::remove(inFile, ec);
  return result;
}

// A child spoken to line by line: requests written to its stdin, answers read from its
// stdout as they come, stderr kept in a file. Killed when it goes out of scope.
class LiveChild {
 public:
  LiveChild(const std::string& program, const std::vector<std::string>& args,
            const std::filesystem::path& scratch) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    errFile_ = (scratch / ".live.err").string();
    pid_ = ::fork();
    if (pid_ == 0) {
      const int err = ::open(errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      if (err >= 0) ::dup2(err, 2);
      ::close(in[1]);
      ::close(out[0]);
      std::vector<char*> argv;
      argv.push_back(const_cast<char*>(program.c_str()));
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
  }
  ~LiveChild() {
    if (toChild_ >= 0) ::close(toChild_);
    if (fromChild_ >= 0) ::close(fromChild_);
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  LiveChild(const LiveChild&) = delete;
  LiveChild& operator=(const LiveChild&) = delete;
  pid_t pid() const { return pid_; }
  // Writes `lines` (each ending in a newline); false when the child stopped reading.
  bool send(const std::string& lines) {
    std::size_t done = 0;
    while (done < lines.size()) {
      const ssize_t n = ::write(toChild_, lines.data() + done, lines.size() - done);
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }
  // The next answer line, or nothing when the child is silent for `seconds` or has ended.
  std::optional<std::string> readLine(double seconds) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(long(seconds * 1000));
    for (;;) {
      if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return std::nullopt;
      pollfd p{fromChild_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
      char chunk[65536];
      const ssize_t n = ::read(fromChild_, chunk, sizeof chunk);
      if (n <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }
  // Resident memory of the child in kB (VmRSS), -1 when it cannot be read.
  long residentKb() const { return statusKb("VmRSS:"); }
  // The most it was resident so far, in kB.
  long peakResidentKb() const { return statusKb("VmHWM:"); }
  // A "<field> <n> kB" line of the child's status, -1 when absent.
  long statusKb(const std::string& field) const {
    std::istringstream status(slurp("/proc/" + std::to_string(pid_) + "/status"));
    for (std::string line; std::getline(status, line);)
      if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
    return -1;
  }
  // Closes stdin and waits for the exit code (-1 if killed or after `seconds`).
  int finish(double seconds) {
    ::close(toChild_);
    toChild_ = -1;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(long(seconds * 1000));
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) != pid_) {
      if (std::chrono::steady_clock::now() > deadline) return -1;
      char sink[65536];
      pollfd p{fromChild_, POLLIN, 0};
      if (::poll(&p, 1, 5) > 0 && ::read(fromChild_, sink, sizeof sink) < 0) break;
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string err() const { return slurp(errFile_); }

 private:
  pid_t pid_ = -1;
  int toChild_ = -1;
  int fromChild_ = -1;
  std::string buffer_;
  std::string errFile_;
};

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
