// The game's log lines: their form at each level and the debug switch.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/Logs.h"
#include "tests/game/GameBaseFixture.h"

namespace valomir::test {
namespace {

// The tests compare the captured log as a whole list, so an extra, missing or reordered line fails
// them.
class LogsTest : public GameBaseFixture {
 protected:
  // Goes once through each entry point, including both forms of exception, so the on and off tests
  // judge the same seven calls.
  void writeOneOfEach() {
    Logs::info("plain info");
    Logs::debug("plain debug");
    Logs::warn("careful");
    Logs::error("broken");
    Logs::exception(std::runtime_error("bad thing"), "CanvasGame");
    Logs::exception("no object");
    Logs::logList({"a", "b"});
  }
};

TEST_F(LogsTest, LinesAtEachLevelWhileTheSwitchIsOn) {
  writeOneOfEach();
  // Seven calls give seven entries: the list is one INFO entry with line breaks inside. Warnings
  // and errors get a colour tag, exceptions go out at ERROR without one.
  EXPECT_EQ(log.all(), (std::vector<std::string>{
                           "INFO plain info",
                           "DEBUG plain debug",
                           "WARN <color=orange>careful</color>",
                           "ERROR <color=red>broken</color>",
                           "ERROR Exception: bad thing (CanvasGame)",
                           "ERROR Exception: no object",
                           "INFO -----------------\nCount items: 2\na\nb\n-----------------",
                       }));
}

TEST_F(LogsTest, NothingWhileTheSwitchIsOff) {
  // isDebug() hands out a reference to shared state, so this assignment lasts until line output is
  // switched on again below.
  Logs::isDebug() = false;
  writeOneOfEach();
  EXPECT_TRUE(log.all().empty());
  Logs::isDebug() = true;
  Logs::info("back");
  EXPECT_EQ(log.all(), std::vector<std::string>{"INFO back"});
}

TEST_F(LogsTest, ListFormat) {
  // An empty list keeps both rules and its count, with no blank line between them.
  EXPECT_EQ(Logs::formatList({}), "-----------------\nCount items: 0\n-----------------");
  EXPECT_EQ(Logs::formatList({"x"}), "-----------------\nCount items: 1\nx\n-----------------");
}

TEST_F(LogsTest, SecretsRegisteredWithTheEngineLogAreMasked) {
  log.addSecret("s3cr3t");
  Logs::error("signature s3cr3t rejected");
  EXPECT_EQ(log.all(), std::vector<std::string>{"ERROR <color=red>signature *** rejected</color>"});
}

TEST(LogsWithoutContextTest, LinesWithoutAContextAreDropped) {
  ASSERT_FALSE(engine::hasContext());
  Logs::info("nowhere to go");  // must neither crash nor abort
  Logs::warn("nowhere");
  SUCCEED();
}

}  // namespace
}  // namespace valomir::test
