/*
 * Backs the app tests with a fixtures path, temporary folders and a way to run a child process
 * whose standard streams are files. runProcess writes the input to a file in the caller's scratch
 * folder, spawns the program on it, waits, and reads the two output files back through readFile.
 * The caller usually passes the path of a TempDir, so the TempDir must outlive the call.
 */
#include "AppTestSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace valomir::testing {

std::filesystem::path fixtureAssets() {
  // __FILE__ is fixed when this is compiled, so the source tree must still be in that place when
  // the tests run.
  return std::filesystem::path(__FILE__).parent_path() / "fixtures" / "assets";
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "valomir-app-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in pattern, so path_ may be taken from it only
  // afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload reports failure without throwing, which a destructor must not do.
  std::filesystem::remove_all(path_, ec);
}

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A final newline adds no empty line: "a\nb\n" gives two lines, and empty text gives none.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input, const std::filesystem::path& scratch) {
  // Files rather than pipes: the child can write as much as it likes without a deadlock.
  static int runs = 0;
  // The counter keeps runs that share a scratch folder apart: run1.in, then run2.in.
  std::string stem = "run" + std::to_string(++runs);
  std::filesystem::path inFile = scratch / (stem + ".in");
  std::filesystem::path outFile = scratch / (stem + ".out");
  std::filesystem::path errFile = scratch / (stem + ".err");
  // The temporary stream is closed at the end of this statement, so the input is on disk before
  // the child opens it.
  std::ofstream(inFile, std::ios::binary) << input;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, inFile.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  std::vector<std::string> argStore;
  argStore.push_back(program);
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into argStore's strings, so argStore must be complete before this loop and stay
  // unchanged until the spawn.
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  ProcessResult result;
  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    // exitCode keeps its -1 here, so a failed spawn differs from any real exit code.
    result.err = "posix_spawn failed: " + std::to_string(rc);
    return result;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal has no exit code and leaves -1.
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  result.out = readFile(outFile);
  result.err = readFile(errFile);
  return result;
}

}  // namespace valomir::testing
