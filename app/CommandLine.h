// The options of the valomir executable. Parsing is pure (no file is touched) so that the
// whole table of options is tested without starting the game.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace valomir {

class CommandLine {
 public:
  // The one-line description of the program (--help's second line, the manual's NAME).
  static constexpr const char* kDescription = "Guess the prices of real products in a quiz game";
  // Where players report bugs.
  static constexpr const char* kBugAddress = "support@lumor.invalid";

  // No window: the game runs on the virtual clock and reads driver commands on stdin.
  bool headless = false;
  // The JSON-lines driver on stdin/stdout (implies headless; the log drops to warnings).
  bool drive = false;
  // --help, --version, --paths: print and exit.
  bool help = false;
  bool version = false;
  bool paths = false;
  // --data-dir: where progress, the store and the log live.
  std::optional<std::filesystem::path> dataDir;
  // --assets: the assets folder.
  std::optional<std::filesystem::path> assetsDir;
  // --settings: the settings file.
  std::optional<std::filesystem::path> settingsFile;
  // --screenshot: where a drawn frame is written.
  std::optional<std::filesystem::path> screenshotFile;
  // --now as given and as UTC microseconds (it is read as local time).
  std::optional<std::string> nowText;
  std::optional<std::int64_t> nowUtcMicros;
  // --seed of every random draw.
  std::optional<std::uint64_t> seed;
  // --lang: the system language the game sees (two lower-case letters).
  std::optional<std::string> lang;
  // --scene: the scene opened first instead of the build's start scene.
  std::optional<std::string> scene;

  // Parses the arguments after the program name. On failure returns nullopt and puts a
  // one-line reason in `error` (the caller prints it and exits with code 2).
  static std::optional<CommandLine> parse(const std::vector<std::string>& args, std::string& error);
  // Parses argc/argv as main() receives them.
  static std::optional<CommandLine> parse(int argc, char** argv, std::string& error);
  // The text printed by --help, in the GNU form: usage line, description, options, where
  // to report bugs.
  static std::string usage();
  // The text printed by --version: name, version, copyright and licence.
  static std::string versionText(const std::string& version);
  // Whether `name` can name a scene: letters, digits, '_' and '-' only, 1 to 64 of them
  // (a scene name becomes part of a file path, so nothing that could leave the folder).
  static bool isSceneName(const std::string& name);
};

}  // namespace valomir
