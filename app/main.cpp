// valomir: the game's executable. Reads the command line, then prints what was asked
// (--help, --version, --paths), or runs the game headless under the JSON-lines driver.
// The windowed game and --screenshot drawing come with the renderer; until it is built in,
// a run without --headless says how to play headless instead.
#include <iostream>
#include <string>

#include "app/AppContext.h"
#include "app/CommandLine.h"
#include "app/Driver.h"
#include "engine/AppInfo.h"

namespace {

int printPaths(const valomir::CommandLine& options) {
  using valomir::AppContext;
  std::cout << "data folder: " << AppContext::dataDirFor(options).string() << '\n'
            << "settings file: " << AppContext::settingsFileFor(options).string() << '\n'
            << "log file: " << AppContext::logFileFor(options).string() << '\n'
            << "assets folder: " << AppContext::assetsDirFor(options).string() << '\n';
  return 0;
}

// The game without a window: the driver reads requests on stdin until quit or the end of
// input. stdout carries nothing but its answers.
int runHeadless(const valomir::CommandLine& options) {
  valomir::AppContext app(options);
  app.loadStartScene();
  valomir::Driver driver(app.ctx());
  return driver.run(std::cin, std::cout);
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = valomir::CommandLine::parse(argc, argv, error);
  if (!options) {
    std::cerr << "valomir: " << error << "\n(valomir --help lists the options)\n";
    return 2;
  }
  if (options->help) {
    std::cout << valomir::CommandLine::usage();
    return 0;
  }
  if (options->version) {
    std::cout << "valomir " << engine::AppInfo().version << '\n';
    return 0;
  }
  if (options->paths) return printPaths(*options);

  // Drawing (the window and --screenshot) is wired here once the renderer is part of the build.
  if (options->screenshotFile) {
    std::cerr << "valomir: drawing is not available in this build, so --screenshot cannot run\n";
    return 1;
  }
  if (!options->headless) {
    std::cerr << "valomir: this build has no window yet. Play it headless:\n"
                 "  valomir --headless --drive    JSON requests on stdin, answers on stdout\n"
                 "  e.g. echo '{\"cmd\":\"texts\"}' | valomir --headless --drive\n";
    return 1;
  }
  return runHeadless(*options);
}
