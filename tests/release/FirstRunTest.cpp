// The first minutes of a person with the game: started where no window can be seen, it
// says how to play instead of running unseen; its folders follow the XDG rules and
// --paths tells where they are.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/release/ChildProcess.h"

namespace valomir::release {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

TEST(FirstRunTest, WithoutADisplayItSaysHowToPlay) {
  ScratchDir home;
  ChildOptions o;
  // The child starts with a copy of the test runner's environment, so a display or video driver
  // set on the developer's desktop would reach the game. Taking these names out makes the result
  // the same on a desktop and on a build machine.
  o.unsetEnv = {"DISPLAY",       "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",
                "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"};
  o.setEnv = {{"HOME", home.path().string()}, {"SDL_AUDIODRIVER", "dummy"}};
  // A game that runs on is killed after 30 seconds, not the default 120. Its exit code then stays
  // -1, so the exit code check fails along with the timeout check.
  o.timeLimitSeconds = 30;
  auto r = runChild(VALOMIR_EXECUTABLE, o, home.path());
  EXPECT_FALSE(r.timedOut) << "the game ran on where nobody can see it";
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  // The game's own message comes first: no complaint of a library ahead of it.
  EXPECT_THAT(r.err, ::testing::StartsWith("valomir: there is no display"));
  EXPECT_THAT(r.err, HasSubstr("valomir --headless --drive"));
  EXPECT_THAT(r.err, HasSubstr("valomir --screenshot FILE"));
}

TEST(FirstRunTest, PathsFollowTheXdgRules) {
  ScratchDir home;
  const fs::path h = home.path();
  // One row holds the variables to set on top of a cleaned environment and the three paths --paths
  // must then print.
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    fs::path data, settings, log;
  };
  const Case cases[] = {
      {"defaults under the home",
       {},
       h / ".local/share/valomir",
       h / ".config/valomir/settings.json",
       h / ".local/state/valomir/valomir.log"},
      {"absolute XDG folders",
       {{"XDG_DATA_HOME", (h / "d").string()},
        {"XDG_CONFIG_HOME", (h / "c").string()},
        {"XDG_STATE_HOME", (h / "s").string()}},
       h / "d/valomir",
       h / "c/valomir/settings.json",
       h / "s/valomir/valomir.log"},
      // The XDG rules say a relative value is invalid and must be ignored.
      {"relative XDG folders are ignored",
       {{"XDG_DATA_HOME", "rel/d"}, {"XDG_CONFIG_HOME", "rel/c"}, {"XDG_STATE_HOME", "rel/s"}},
       h / ".local/share/valomir",
       h / ".config/valomir/settings.json",
       h / ".local/state/valomir/valomir.log"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChildOptions o;
    o.args = {"--paths"};
    // runChild removes names before it sets any, so a value given by the case survives although
    // its name is listed here. The first case sets none and sees the defaults.
    o.unsetEnv = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"};
    o.setEnv = c.env;
    // HOME goes in after the assignment above, which replaces the whole map and would drop it.
    o.setEnv["HOME"] = h.string();
    auto r = runChild(VALOMIR_EXECUTABLE, o, h);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = linesOf(r.out);
    // The count is asserted before lines[0] to lines[3] are read, since an index past the end is
    // undefined.
    ASSERT_EQ(lines.size(), 4u) << r.out;
    EXPECT_EQ(lines[0], "data folder: " + c.data.string());
    EXPECT_EQ(lines[1], "settings file: " + c.settings.string());
    EXPECT_EQ(lines[2], "log file: " + c.log.string());
    EXPECT_THAT(lines[3], ::testing::StartsWith("assets folder: /"));
    // The cases share one home, and the first and third expect the same data folder, so a folder
    // made by one run would show up in a later case too.
    EXPECT_FALSE(fs::exists(c.data)) << "--paths only prints";
  }
}

TEST(FirstRunTest, TheExampleSettingsLoadAndKeepTheirSecretsOutOfTheLog) {
  ScratchDir home;
  // The path keeps its \"..\" unresolved. The same string is passed to --settings and looked for
  // in stderr below, so the game has to report the path as it was given.
  const fs::path example =
      fs::path(VALOMIR_SOURCE_ASSETS_DIR) / ".." / "docs" / "settings.example.json";
  ASSERT_TRUE(fs::is_regular_file(example));
  ChildOptions o;
  o.args = {"--data-dir",   (home.path() / "data").string(), "--settings", example.string(),
            "--screenshot", (home.path() / "s.png").string()};
  o.setEnv = {{"HOME", home.path().string()}};
  auto r = runChild(VALOMIR_EXECUTABLE, o, home.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("settings from " + example.string()));
  EXPECT_THAT(r.err, ::testing::Not(HasSubstr("not valid JSON")));
  // stderr and the log file are searched as one text, so a secret in either fails the test. The
  // log lies in the folder given by --data-dir.
  const std::string log = r.err + slurp(home.path() / "data" / "valomir.log");
  EXPECT_THAT(log, ::testing::Not(HasSubstr("YOUR_SECRET_KEY")));
  EXPECT_THAT(log, ::testing::Not(HasSubstr("YOUR_ACCESS_KEY_ID")));
}

}  // namespace
}  // namespace valomir::release
