// The log: level formatting, the recent-lines buffer, the file sink and secret masking.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/Log.h"
#include "tests/support/DriverProcess.h"

namespace {

// Gives an empty string when the file cannot be opened. The tests call it while the log still has
// the file open, so lines must have reached the file by the time the logging call returns.
std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace

// The stderr level filters stderr alone: the three lower lines are missing there but present in
// the recent ones. takeRecent empties its buffer, while all() keeps the lines already taken, hence
// 4 + 1 = 5 at the end.
TEST(Log, FormatsLevelAndMessageAndDrainsRecent) {
  engine::Log log;
  log.setStderrLevel(engine::LogLevel::Error);
  testing::internal::CaptureStderr();
  log.debug("d");
  log.info("i");
  log.warn("w");
  log.write(engine::LogLevel::Error, "e");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR e\n");
  EXPECT_EQ(log.takeRecent(), (std::vector<std::string>{"DEBUG d", "INFO i", "WARN w", "ERROR e"}));
  EXPECT_TRUE(log.takeRecent().empty());
  log.info("later");
  EXPECT_EQ(log.takeRecent(), std::vector<std::string>{"INFO later"});
  EXPECT_EQ(log.all().size(), 5u);
}

TEST(Log, FileGetsEveryLevelWithTimestamp) {
  const testsupport::TempDataDir dir("log-file");
  const auto file = dir.path() / "valomir.log";
  engine::Log log;
  log.setStderrLevel(engine::LogLevel::Error);
  log.openFile(file);
  log.debug("quiet detail");
  log.info("started");
  const std::string text = readAll(file);
  EXPECT_NE(text.find("DEBUG quiet detail\n"), std::string::npos) << text;
  EXPECT_NE(text.find("INFO started\n"), std::string::npos) << text;
  // "YYYY-MM-DD HH:MM:SS.mmm " before the level.
  ASSERT_GE(text.size(), 24u);
  // The prefix is 10 characters of date, a space, 8 of time, a dot, 3 digits and a space, 24 in
  // all. That puts the separators checked here at 4, 10 and 19.
  EXPECT_EQ(text[4], '-');
  EXPECT_EQ(text[10], ' ');
  EXPECT_EQ(text[19], '.');
}

// The level is inclusive: Warning lets a warning through and holds back info.
TEST(Log, StderrShowsOnlyLinesAtOrAboveItsLevel) {
  engine::Log log;
  log.setStderrLevel(engine::LogLevel::Warning);
  testing::internal::CaptureStderr();
  log.info("not shown");
  log.warn("shown");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "WARN shown\n");
}

TEST(Log, SecretsAreMaskedInEverySink) {
  const testsupport::TempDataDir dir("log-secret");
  const auto file = dir.path() / "valomir.log";
  engine::Log log;
  log.setStderrLevel(engine::LogLevel::Debug);
  log.openFile(file);
  log.addSecret("");  // must not turn every line into stars
  log.addSecret("abc");
  // This secret contains the one before it. Masking "abc" first would leave "***def-long-secret"
  // in the line, so the longer one must win although it was added later.
  log.addSecret("abcdef-long-secret");
  testing::internal::CaptureStderr();
  log.info("key=abcdef-long-secret and abc twice abc");
  log.info("plain line");
  const std::string err = testing::internal::GetCapturedStderr();
  const std::string expected = "INFO key=*** and *** twice ***";
  EXPECT_EQ(log.takeRecent(), (std::vector<std::string>{expected, "INFO plain line"}));
  EXPECT_EQ(err, expected + "\nINFO plain line\n");
  const std::string text = readAll(file);
  // The file's lines begin with a timestamp, so the text is searched instead of compared whole.
  EXPECT_EQ(text.find("abc"), std::string::npos) << text;
  EXPECT_NE(text.find(expected), std::string::npos);
}

TEST(Log, ConcurrentWritersLoseNoLine) {
  engine::Log log;
  log.setStderrLevel(engine::LogLevel::Error);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&log, t] {
      for (int i = 0; i < 200; ++i) log.info("t" + std::to_string(t) + " " + std::to_string(i));
    });
  }
  // All writers must be done before counting: 4 threads of 200 lines make 800, which the recent
  // buffer must hold without dropping any.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(log.takeRecent().size(), 800u);
}

// The failure shows on stderr even at level Error, but not among the recent lines, where only the
// later message is found.
TEST(Log, UnopenableFileIsReportedAndIgnored) {
  engine::Log log;
  log.setStderrLevel(engine::LogLevel::Error);
  testing::internal::CaptureStderr();
  log.openFile("/proc/valomir-no-such-dir/x.log");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("cannot be opened"), std::string::npos);
  log.info("still works");
  EXPECT_EQ(log.takeRecent(), std::vector<std::string>{"INFO still works"});
}
