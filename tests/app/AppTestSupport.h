// Helpers shared by the app tests: the fixture assets folder, throw-away folders, and a
// child process run with its stdin fed from text and its stdout and stderr captured.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace valomir::testing {

// tests/app/fixtures/assets in the source tree.
std::filesystem::path fixtureAssets();

// A fresh empty folder under the system's temp folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// What a finished child process left behind.
struct ProcessResult {
  int exitCode = -1;  // -1 when it did not exit normally
  std::string out;
  std::string err;
};

// Runs `program` with `args`, stdin read from `input`, and waits for it to end.
ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input, const std::filesystem::path& scratch);

// Whole content of a file, empty when it cannot be read.
std::string readFile(const std::filesystem::path& file);

// The lines of `text`, without their newlines.
std::vector<std::string> splitLines(const std::string& text);

}  // namespace valomir::testing
