/*
 * Passes messages to the engine log through one gate, write(), which drops them when there is no
 * context, the switch is off or the context has no log. Decoration and list layout are built
 * before that gate, so their strings are made even for dropped lines.
 */
#include "core/Logs.h"

#include "engine/Context.h"
#include "engine/Log.h"

namespace valomir {

namespace {

struct LogsState {
  bool isDebug = true;
};

// Lines written before a context exists (or in a fuzz run without a log) are dropped:
// there is nowhere to write them and the game must not stop over a log line.
void write(engine::LogLevel level, std::string_view message) {
  // The context is tested first because isDebug() reads the session, which needs one.
  if (!engine::hasContext() || !Logs::isDebug()) return;
  engine::Log* log = engine::context().log;
  if (log) log->write(level, message);
}

std::string wrapped(std::string_view open, std::string_view message, std::string_view close) {
  std::string s;
  s.reserve(open.size() + message.size() + close.size());
  s.append(open).append(message).append(close);
  return s;
}

}  // namespace

bool& Logs::isDebug() {
  return engine::session().get<LogsState>().isDebug;
}

void Logs::info(std::string_view message) {
  write(engine::LogLevel::Info, message);
}

void Logs::debug(std::string_view message) {
  write(engine::LogLevel::Debug, message);
}

void Logs::warn(std::string_view message) {
  write(engine::LogLevel::Warning, wrapped("<color=orange>", message, "</color>"));
}

void Logs::error(std::string_view message) {
  write(engine::LogLevel::Error, wrapped("<color=red>", message, "</color>"));
}

void Logs::exception(const std::exception& e, std::string_view object) {
  exception(std::string_view(e.what()), object);
}

// "bad id" with object "Shop" gives "Exception: bad id (Shop)"; an empty object drops the brackets
// as well.
void Logs::exception(std::string_view what, std::string_view object) {
  std::string line = "Exception: ";
  line.append(what);
  if (!object.empty()) line.append(" (").append(object).append(")");
  write(engine::LogLevel::Error, line);
}

// Needs no context, as it only builds a string. An empty list still gives both rules and "Count
// items: 0".
std::string Logs::formatList(const std::vector<std::string>& items) {
  std::string s = "-----------------\nCount items: ";
  s += std::to_string(items.size());
  s += '\n';
  for (const auto& item : items) {
    s += item;
    s += '\n';
  }
  s += "-----------------";
  return s;
}

void Logs::logList(const std::vector<std::string>& items) {
  write(engine::LogLevel::Info, formatList(items));
}

}  // namespace valomir
