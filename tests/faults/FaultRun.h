// Shared by the fault tests: the game run headless under the driver with its folders in a
// scratch folder, a whole game of the number-pad mode as driver requests, and the answers
// read back as JSON.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/release/ChildProcess.h"

namespace valomir::faults {

using nlohmann::json;
using release::ChildOptions;
using release::ChildResult;

// One line of driver request.
inline std::string request(const json& r) {
  return r.dump() + "\n";
}

// A whole game of mode 1 as a player plays it: the start screen, key 1 for the mode, a
// category, then ten questions (type a digit, submit, wait out the reveal, go on). Ends
// with a "scene" request, on the summary when all went well.
inline std::string wholeGame(int category = 2) {
  std::string s =
      request({{"cmd", "load"}, {"scene", "MainScene"}}) +
      request({{"cmd", "advance"}, {"seconds", 0.5}}) + request({{"cmd", "key"}, {"key", "1"}}) +
      request({{"cmd", "advance"}, {"seconds", 0.5}}) +
      request({{"cmd", "click"}, {"name", "ButtonCategory" + std::to_string(category)}}) +
      request({{"cmd", "advance"}, {"seconds", 0.5}});
  for (int q = 0; q < 10; ++q) {
    s += request({{"cmd", "advance"}, {"seconds", 0.7}});
    s += request({{"cmd", "key"}, {"key", "1"}});
    s += request({{"cmd", "key"}, {"key", "Return"}});
    s += request({{"cmd", "advance"}, {"seconds", 1.1}});
    s += request({{"cmd", "click"}, {"name", "buttonNextFinish"}});
  }
  s += request({{"cmd", "advance"}, {"seconds", 2}});
  s += request({{"cmd", "scene"}});
  return s;
}

// The driver's arguments for a run with its data in `data` and settings from `settings`.
inline std::vector<std::string> driveArgs(const std::filesystem::path& data,
                                          const std::filesystem::path& settings,
                                          const std::string& extra = "") {
  std::vector<std::string> args = {
      "--headless", "--drive", "--data-dir", data.string(), "--settings", settings.string(),
      "--lang",     "en",      "--seed",     "11",          "--now",      "2024-03-01T10:00"};
  if (!extra.empty()) args.insert(args.end(), {"--assets", extra});
  return args;
}

// Options of a driver run that ends by itself.
inline ChildOptions driveOptions(std::vector<std::string> args, std::string input,
                                 const std::filesystem::path& home) {
  ChildOptions o;
  o.args = std::move(args);
  o.input = std::move(input) + request({{"cmd", "quit"}});
  o.setEnv = {{"HOME", home.string()}, {"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
  o.unsetEnv = {"VALOMIR_ASSETS"};
  o.timeLimitSeconds = 90;
  return o;
}

// Every answer of a run; a line that is not JSON fails the test.
inline std::vector<json> answersOf(const ChildResult& r) {
  std::vector<json> out;
  for (const auto& line : release::linesOf(r.out)) {
    json parsed = json::parse(line, nullptr, false);
    EXPECT_FALSE(parsed.is_discarded()) << "not JSON on stdout: " << line;
    out.push_back(parsed);
  }
  return out;
}

// The run ended on its own, with code 0, and answered every request.
inline void expectCleanRun(const ChildResult& r, std::size_t requests) {
  EXPECT_FALSE(r.timedOut) << "the run had to be killed";
  EXPECT_EQ(r.signal, 0) << "ended by signal " << r.signal << "\n" << r.err;
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(release::linesOf(r.out).size(), requests) << r.err;
}

// How many requests a script holds.
inline std::size_t requestCount(const std::string& script) {
  return release::linesOf(script).size();
}

// The scene named by the last "scene" answer.
inline std::string lastScene(const std::vector<json>& answers) {
  for (auto it = answers.rbegin(); it != answers.rend(); ++it)
    if (it->contains("scene")) return it->value("scene", "");
  return "";
}

}  // namespace valomir::faults
