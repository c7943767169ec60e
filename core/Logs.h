// The game's one way to write log lines. Every line goes through the engine log of the
// current context, and only while the class-wide switch isDebug is on (App copies the
// build's debug setting into it at start-up). Secrets never belong here: the engine log
// masks the registered ones, but callers must not pass signed or secret values at all.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace valomir {

class Logs {
 public:
  // Whether lines are written at all; true until App copies the build's isDebugLumor in.
  // Class-wide, kept in the session of the current context (which must exist).
  static bool& isDebug();

  // An ordinary information line.
  static void info(std::string_view message);
  // An ordinary line for developers (engine level Debug).
  static void debug(std::string_view message);
  // A warning, written as "<color=orange>" + message + "</color>".
  static void warn(std::string_view message);
  // An error, written as "<color=red>" + message + "</color>".
  static void error(std::string_view message);
  // An exception and the object it concerns: "Exception: <what> (<object>)".
  static void exception(const std::exception& e, std::string_view object = {});
  // The same for a failure known only by its message.
  static void exception(std::string_view what, std::string_view object = {});
  // "-----------------\nCount items: " + count + "\n" + each item + "\n" + "-----------------".
  static void logList(const std::vector<std::string>& items);
  // The text logList writes, without writing it (tests and callers that log elsewhere).
  static std::string formatList(const std::vector<std::string>& items);
};

}  // namespace valomir
