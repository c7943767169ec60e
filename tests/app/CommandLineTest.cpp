/*
 * Checks the command-line parser through two tables, one of argument lists it must accept and one
 * of lists it must refuse, then its usage text and its rule for scene names. An accepted row
 * carries a function that inspects the parsed result; a refused row carries a piece of the
 * expected error. The fixture pins the process to UTC while a table runs, because the expected
 * times are fixed numbers of microseconds.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace valomir {
namespace {

// --now is local time; the table's expectations are written for UTC.
class CommandLineTest : public ::testing::Test {
 protected:
  // TZ belongs to the whole process, so the old value is kept for TearDown. tzset makes the C
  // library take up the change.
  void SetUp() override {
    if (const char* tz = getenv("TZ")) savedTz_ = tz;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  void TearDown() override {
    // An unset TZ is not the same as one set to an empty value, so the optional records which it
    // was and TearDown restores that state.
    if (savedTz_) {
      setenv("TZ", savedTz_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  std::optional<std::string> savedTz_;
};

struct Accepted {
  std::vector<std::string> args;
  // Called only after the parse has succeeded, so it can read the options without checking for a
  // result first.
  std::function<void(const CommandLine&)> check;
};

TEST_F(CommandLineTest, AcceptsEveryOption) {
  const std::vector<Accepted> table = {
      {{},
       [](const CommandLine& c) {
         EXPECT_FALSE(c.headless);
         EXPECT_FALSE(c.drive);
         // Options that were not given stay empty rather than taking a default, so a caller can
         // tell "--seed 0" from no seed.
         EXPECT_FALSE(c.dataDir || c.assetsDir || c.settingsFile || c.screenshotFile ||
                      c.nowUtcMicros || c.seed || c.lang || c.scene);
       }},
      {{"--headless"},
       [](const CommandLine& c) {
         EXPECT_TRUE(c.headless);
         EXPECT_FALSE(c.drive);
       }},
      {{"--drive"},
       [](const CommandLine& c) {
         // Only --drive is passed in this row; headless must follow from it.
         EXPECT_TRUE(c.drive);
         EXPECT_TRUE(c.headless) << "the driver never opens a window";
       }},
      {{"--data-dir", "/tmp/d"}, [](const CommandLine& c) { EXPECT_EQ(c.dataDir, "/tmp/d"); }},
      {{"--data-dir=/tmp/e"}, [](const CommandLine& c) { EXPECT_EQ(c.dataDir, "/tmp/e"); }},
      {{"--assets", "a b"}, [](const CommandLine& c) { EXPECT_EQ(c.assetsDir, "a b"); }},
      {{"--settings", "s.json"}, [](const CommandLine& c) { EXPECT_EQ(c.settingsFile, "s.json"); }},
      {{"--screenshot", "shot.png"},
       [](const CommandLine& c) { EXPECT_EQ(c.screenshotFile, "shot.png"); }},
      {{"--now", "2024-03-01"},
       [](const CommandLine& c) {
         // A date alone means midnight: 2024-03-01 is day 19783 since 1970, and 19783 * 86400 =
         // 1709251200 seconds. The rows below add 10:30, which is 37800 seconds, and then 15 more.
         EXPECT_EQ(c.nowUtcMicros, 1709251200LL * 1000000);
         // The text is kept as it was typed, beside the converted time.
         EXPECT_EQ(c.nowText, "2024-03-01");
       }},
      {{"--now", "2024-03-01T10:30"},
       [](const CommandLine& c) { EXPECT_EQ(c.nowUtcMicros, 1709289000LL * 1000000); }},
      {{"--now", "2024-03-01T10:30:15"},
       [](const CommandLine& c) { EXPECT_EQ(c.nowUtcMicros, 1709289015LL * 1000000); }},
      {{"--seed", "0"}, [](const CommandLine& c) { EXPECT_EQ(c.seed, 0u); }},
      {{"--seed", "18446744073709551615"},
       [](const CommandLine& c) { EXPECT_EQ(c.seed, 18446744073709551615ull); }},
      {{"--lang", "es"}, [](const CommandLine& c) { EXPECT_EQ(c.lang, "es"); }},
      {{"--lang", "FR"}, [](const CommandLine& c) { EXPECT_EQ(c.lang, "fr"); }},
      {{"--scene", "GameSceneGame1"},
       [](const CommandLine& c) { EXPECT_EQ(c.scene, "GameSceneGame1"); }},
      {{"--help"}, [](const CommandLine& c) { EXPECT_TRUE(c.help); }},
      {{"-h"}, [](const CommandLine& c) { EXPECT_TRUE(c.help); }},
      {{"--version"}, [](const CommandLine& c) { EXPECT_TRUE(c.version); }},
      {{"--paths"}, [](const CommandLine& c) { EXPECT_TRUE(c.paths); }},
      {{"--seed", "1", "--seed", "2"},
       [](const CommandLine& c) { EXPECT_EQ(c.seed, 2u) << "the last one wins"; }},
      {{"--headless", "--drive", "--assets", "A", "--data-dir", "D", "--seed", "7", "--lang", "en",
        "--scene", "MainScene", "--now", "2024-01-02T03:04:05"},
       [](const CommandLine& c) {
         // Options given together must not disturb one another, whichever form their values take.
         EXPECT_TRUE(c.headless && c.drive);
         EXPECT_EQ(c.assetsDir, "A");
         EXPECT_EQ(c.dataDir, "D");
         EXPECT_EQ(c.seed, 7u);
         EXPECT_EQ(c.lang, "en");
         EXPECT_EQ(c.scene, "MainScene");
         // 19724 days and 03:04:05, which is 11045 seconds, make 1704164645.
         EXPECT_EQ(c.nowUtcMicros, 1704164645LL * 1000000);
       }},
  };
  for (const auto& row : table) {
    std::string joined;
    for (const auto& a : row.args) joined += a + " ";
    // Names the row in a failure message, since the rows share the same checks below.
    SCOPED_TRACE("args: " + joined);
    std::string error;
    auto parsed = CommandLine::parse(row.args, error);
    // This must be an ASSERT because the result is dereferenced below. A failure here ends the
    // test, and the remaining rows are not run.
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(error, "");
    row.check(*parsed);
  }
}

struct Refused {
  std::vector<std::string> args;
  // Matched as a substring, so a row can pin the start of a message such as "--seed wants" and
  // leave the rest of its wording free.
  std::string errorContains;
};

TEST_F(CommandLineTest, RefusesBadOptionsWithAReason) {
  // The rows cover unknown options, stray arguments, missing or unwanted values, and values of the
  // wrong form. The long seed is refused because it exceeds 18446744073709551615, the largest
  // 64-bit value, which the accepting table takes. In the last row one bad option between two good
  // ones refuses the whole line.
  const std::vector<Refused> table = {
      {{"--fullscreen"}, "unknown option --fullscreen"},
      {{"-x"}, "unknown option -x"},
      {{"stray"}, "unexpected argument stray"},
      {{"--data-dir"}, "--data-dir needs a value"},
      {{"--assets"}, "--assets needs a value"},
      {{"--settings"}, "--settings needs a value"},
      {{"--screenshot"}, "--screenshot needs a value"},
      {{"--now"}, "--now needs a value"},
      {{"--seed"}, "--seed needs a value"},
      {{"--lang"}, "--lang needs a value"},
      {{"--scene"}, "--scene needs a value"},
      {{"--data-dir="}, "--data-dir needs a value"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--now", "tomorrow"}, "--now wants"},
      {{"--now", "2024-13-01"}, "--now wants"},
      {{"--seed", "-1"}, "--seed wants"},
      {{"--seed", "12abc"}, "--seed wants"},
      {{"--seed", "99999999999999999999999"}, "--seed wants"},
      {{"--lang", "english"}, "--lang wants"},
      {{"--lang", "e1"}, "--lang wants"},
      {{"--scene", "../secrets"}, "--scene wants"},
      {{"--scene", "scenes/MainScene"}, "--scene wants"},
      {{"--headless", "--bogus", "--drive"}, "unknown option --bogus"},
  };
  for (const auto& row : table) {
    std::string joined;
    for (const auto& a : row.args) joined += a + " ";
    SCOPED_TRACE("args: " + joined);
    // A new string for each row, so a message left by an earlier row cannot satisfy this one.
    std::string error;
    EXPECT_FALSE(CommandLine::parse(row.args, error));
    EXPECT_NE(error.find(row.errorContains), std::string::npos) << "error was: " << error;
  }
}

TEST_F(CommandLineTest, UsageNamesEveryOption) {
  std::string usage = CommandLine::usage();
  // The list is kept by hand: a new option is checked here only once it has been added.
  for (const char* option :
       {"--headless", "--drive", "--data-dir", "--assets", "--settings", "--now", "--seed",
        "--lang", "--scene", "--screenshot", "--help", "--version", "--paths"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

// A plain TEST, since scene names do not depend on the time zone that the fixture sets.
TEST(SceneNameTest, OnlyPlainNamesAreScenes) {
  for (const char* good : {"MainScene", "GameSceneGame1", "Driver_Test-2", "a"}) {
    EXPECT_TRUE(CommandLine::isSceneName(good)) << good;
  }
  for (const char* bad : {"", "..", "a/b", "a\\b", "a.json", "Main Scene", "/etc/passwd"}) {
    EXPECT_FALSE(CommandLine::isSceneName(bad)) << bad;
  }
  // The letter alone is a good name above, so it is the length of 65 that is refused.
  EXPECT_FALSE(CommandLine::isSceneName(std::string(65, 'a')));
}

}  // namespace
}  // namespace valomir
