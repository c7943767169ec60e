// The services a run is built from, as the command line chooses them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "AppTestSupport.h"
#include "app/AppContext.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Os.h"
#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/Settings.h"

namespace valomir {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Returns a value, so it can't use ASSERT, which needs a void function. A failed parse is recorded
// with its error text, and default options are returned so that the caller can go on.
CommandLine parse(std::vector<std::string> args) {
  std::string error;
  auto options = CommandLine::parse(args, error);
  EXPECT_TRUE(options) << error;
  return options.value_or(CommandLine{});
}

// Joins the logged lines into one text, each ended by a newline, so a test can search for a phrase
// without knowing which line holds it.
std::string allLog(engine::Log& log) {
  std::string text;
  for (const auto& line : log.all()) text += line + "\n";
  return text;
}

// Pins the process to UTC for the length of each test, because local times depend on TZ, and puts
// the earlier zone back afterwards.
class AppContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The value is copied before setenv runs, since the pointer from getenv may not outlive a
    // change to the environment.
    if (const char* tz = getenv("TZ")) savedTz_ = tz;
    setenv("TZ", "UTC", 1);
    // The C library keeps its own zone data; tzset makes it read the changed TZ.
    tzset();
  }
  void TearDown() override {
    if (savedTz_) {
      setenv("TZ", savedTz_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  // Options every test starts from: the fixture assets, a throw-away data folder, no
  // settings file of the machine.
  std::vector<std::string> base(const std::filesystem::path& data) {
    // "--headless" has to stay first: the windowed test drops it by erasing the first element. The
    // settings path names a file that no test creates.
    return {"--headless",  "--assets",   testing::fixtureAssets().string(),          "--data-dir",
            data.string(), "--settings", (tmp_.path() / "no-settings.json").string()};
  }
  // Lives as long as the fixture object, so several runs inside one test can share files below it.
  testing::TempDir tmp_;
  // Empty means TZ was not set at all, which TearDown restores with unsetenv; a TZ set to an empty
  // text is kept apart from that.
  std::optional<std::string> savedTz_;
};

TEST_F(AppContextTest, BuildsEveryServiceAndMakesItCurrent) {
  // Neither "nested" nor "data" exists yet, so the run has to make the parent folder as well.
  std::filesystem::path data = tmp_.path() / "nested" / "data";
  auto args = base(data);
  args.insert(args.end(), {"--lang", "fr", "--now", "2024-03-01T10:30", "--seed", "99"});
  {
    // The inner block ends the run, so the checks after it see the cleared context and the files
    // left on disk.
    AppContext app(parse(args));
    app.log().setStderrLevel(engine::LogLevel::Error);
    engine::Context& ctx = app.ctx();
    // Stops the test here if there is no current context, because the next line asks for it.
    ASSERT_TRUE(engine::hasContext());
    EXPECT_EQ(&engine::context(), &ctx);
    for (const void* service :
         {static_cast<const void*>(ctx.log), (const void*)ctx.prefs, (const void*)ctx.resources,
          (const void*)ctx.settings, (const void*)ctx.app, (const void*)ctx.gameClock,
          (const void*)ctx.wallClock, (const void*)ctx.random, (const void*)ctx.http,
          (const void*)ctx.os, (const void*)ctx.audio, (const void*)ctx.screen,
          (const void*)ctx.engine}) {
      EXPECT_NE(service, nullptr);
    }
    EXPECT_EQ(ctx.engine, &app.engine());
    EXPECT_TRUE(std::filesystem::is_directory(data)) << "the data folder is made";
    EXPECT_EQ(ctx.app->dataDir, data);
    EXPECT_EQ(ctx.app->systemLanguage, "fr");
    EXPECT_FALSE(ctx.app->hasWindow);
    EXPECT_EQ(ctx.screen->width(), 720);
    EXPECT_EQ(ctx.screen->height(), 1280);
    EXPECT_FALSE(app.prefsInMemory());

    // The virtual wall clock starts at --now and moves with game time.
    engine::LocalDateTime start = ctx.wallClock->local();
    EXPECT_EQ(start.year, 2024);
    EXPECT_EQ(start.month, 3);
    EXPECT_EQ(start.day, 1);
    EXPECT_EQ(start.hour, 10);
    EXPECT_EQ(start.minute, 30);
    // 90 seconds after 10:30:00 is 10:31:30, so both the minute and the second must move.
    app.engine().advance(90);
    engine::LocalDateTime later = ctx.wallClock->local();
    EXPECT_EQ(later.minute, 31);
    EXPECT_EQ(later.second, 30);

    ctx.prefs->setInt("game_coins", 250);
    // The stderr level set above does not limit the log file: this information line is still
    // expected there after the run.
    app.log().info("a line for the file");
  }
  EXPECT_FALSE(engine::hasContext()) << "the context is cleared when the run ends";
  EXPECT_TRUE(std::filesystem::exists(data / "prefs.sqlite"));
  EXPECT_THAT(testing::readFile(data / "valomir.log"), HasSubstr("a line for the file"));
}

TEST_F(AppContextTest, TheSeedRepeatsEveryDraw) {
  // Each call builds and ends its own run before returning, so two contexts never exist together.
  // The data folder is the same throughout, and the seed is the only option that changes.
  auto draws = [&](const std::string& seed) {
    auto args = base(tmp_.path() / "d");
    args.insert(args.end(), {"--seed", seed});
    AppContext app(parse(args));
    app.log().setStderrLevel(engine::LogLevel::Error);
    std::vector<int> out;
    for (int i = 0; i < 8; ++i) out.push_back(app.ctx().random->range(0, 1000000));
    return out;
  };
  EXPECT_EQ(draws("5"), draws("5"));
  // With eight draws from about a million values, two different seeds giving the same list by
  // chance is practically ruled out.
  EXPECT_NE(draws("5"), draws("6"));
}

TEST_F(AppContextTest, PreferencesSurviveTheRun) {
  std::filesystem::path data = tmp_.path() / "d";
  {
    // This first run must be over before the second one starts on the same folder; the block ends
    // it.
    AppContext app(parse(base(data)));
    app.log().setStderrLevel(engine::LogLevel::Error);
    app.prefs().setString("IDIOMA", "ca");
  }
  AppContext again(parse(base(data)));
  again.log().setStderrLevel(engine::LogLevel::Error);
  // The fallback "es" differs from the stored "ca", so a lost preference can't pass as a kept one.
  EXPECT_EQ(again.prefs().getString("IDIOMA", "es"), "ca");
}

TEST_F(AppContextTest, FallsBackToMemoryWhenNoStoreCanBeMade) {
  // A data "folder" that is a plain file: nothing can be created below it.
  std::filesystem::path data = tmp_.path() / "not-a-folder";
  // The temporary stream closes at the end of the statement, so the plain file is in place before
  // the run tries to use it as a folder.
  std::ofstream(data) << "x";
  AppContext app(parse(base(data)));
  app.log().setStderrLevel(engine::LogLevel::Error);
  EXPECT_TRUE(app.prefsInMemory());
  EXPECT_FALSE(app.prefs().writable()) << "the game must be able to say progress is not saved";
  // Values still have to work within the run: 10 is read back, where the fallback 0 would show
  // that it was dropped.
  app.prefs().setInt("game_coins", 10);
  EXPECT_EQ(app.prefs().getInt("game_coins", 0), 10);
  EXPECT_THAT(allLog(app.log()), HasSubstr("kept in memory"));
}

TEST_F(AppContextTest, AMissingStartSceneLeavesNoSceneAndSaysWhy) {
  AppContext app(parse(base(tmp_.path() / "d")));  // the fixture has no MainScene
  app.log().setStderrLevel(engine::LogLevel::Error);
  EXPECT_EQ(app.startScene(), "MainScene");
  EXPECT_FALSE(app.loadStartScene());
  EXPECT_EQ(app.engine().sceneName(), "");
  EXPECT_THAT(allLog(app.log()), HasSubstr("start scene MainScene could not be loaded"));
}

TEST_F(AppContextTest, SceneOptionChoosesTheStartScene) {
  auto args = base(tmp_.path() / "d");
  args.insert(args.end(), {"--scene", "DriverTestScene"});
  AppContext app(parse(args));
  app.log().setStderrLevel(engine::LogLevel::Error);
  EXPECT_TRUE(app.loadStartScene());
  EXPECT_EQ(app.engine().sceneName(), "DriverTestScene");
}

TEST_F(AppContextTest, SettingsAreReadAndTheirSecretsNeverReachTheLog) {
  const std::string secret = "Zq2rJ+8uOaO9sVcThXyOmJx1247388709jyfjDEA";
  std::filesystem::path settingsFile = tmp_.path() / "settings.json";
  std::ofstream(settingsFile) << R"({"secretKey": ")" << secret
                              << R"(", "endpointHost": "webservices.example.com"})";
  std::filesystem::path data = tmp_.path() / "d";
  {
    // The options are spelled out instead of taken from base(), which already carries a
    // "--settings" of its own.
    AppContext app(parse({"--headless", "--assets", testing::fixtureAssets().string(), "--data-dir",
                          data.string(), "--settings", settingsFile.string()}));
    app.log().setStderrLevel(engine::LogLevel::Error);
    // Guards the next line, which dereferences the result.
    ASSERT_TRUE(app.settings().secret("secretKey"));
    EXPECT_EQ(app.settings().secret("secretKey")->view(), secret);
    EXPECT_EQ(app.settings().getString("endpointHost"), "webservices.example.com");
    // Whatever a component might carelessly write, the log masks it.
    app.log().error("signing with " + secret);
    EXPECT_THAT(allLog(app.log()), Not(HasSubstr(secret)));
  }
  std::string file = testing::readFile(data / "valomir.log");
  // Shows that the line reached the file; without it, the check that the secret is absent would
  // also pass on an empty log.
  EXPECT_THAT(file, HasSubstr("signing with")) << "the line itself was written";
  EXPECT_THAT(file, HasSubstr(settingsFile.string())) << "the log says where settings came from";
  EXPECT_THAT(file, Not(HasSubstr(secret)));
}

TEST_F(AppContextTest, DriveModeKeepsInformationOffStderr) {
  auto args = base(tmp_.path() / "d");
  args.push_back("--drive");
  // The stderr level is left alone here, unlike in the other tests, because the level that
  // "--drive" chooses is what is being tested. Capture starts only after construction, so start-up
  // lines are not part of it.
  AppContext app(parse(args));
  ::testing::internal::CaptureStderr();
  app.log().info("routine detail");
  app.log().warn("something odd");
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(err, Not(HasSubstr("routine detail")));
  EXPECT_THAT(err, HasSubstr("something odd"));
}

// A stand-in xdg-open first on PATH that records the link it was given.
class FakeOpener {
 public:
  // Declare it before the AppContext, as the tests do: PATH is then changed before the run starts
  // and restored only after the run has ended. The script writes its first argument without a
  // newline, so the marker can be compared with the link exactly.
  explicit FakeOpener(const std::filesystem::path& dir) : marker_(dir / "opened") {
    std::filesystem::create_directories(dir / "bin");
    std::filesystem::path script = dir / "bin" / "xdg-open";
    // The stream must be closed before the script is run, which the end of this statement ensures.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << marker_.string() << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    if (const char* path = getenv("PATH")) savedPath_ = path;
    setenv("PATH", ((dir / "bin").string() + ":" + savedPath_).c_str(), 1);
  }
  ~FakeOpener() { setenv("PATH", savedPath_.c_str(), 1); }
  // What the opener was given, waiting up to `seconds` for it to run.
  std::string opened(double seconds) const {
    // The steady clock is not affected by changes to the system time, so the wait keeps its
    // length.
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The marker is read at least once, even for a wait of zero. The shell creates the file before
    // printf fills it, so an empty text counts as not yet opened.
    do {
      std::string text = testing::readFile(marker_);
      if (!text.empty()) return text;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < until);
    return "";
  }

 private:
  std::filesystem::path marker_;
  std::string savedPath_;
};

TEST_F(AppContextTest, HeadlessRunsCheckLinksButNeverOpenThem) {
  FakeOpener opener(tmp_.path() / "headless");
  AppContext app(parse(base(tmp_.path() / "d")));
  app.log().setStderrLevel(engine::LogLevel::Error);
  // Success here means the link was accepted and remembered, not that a program was started.
  EXPECT_TRUE(app.os().openUrl("https://example.com/valomir"));
  EXPECT_EQ(app.os().lastOpened(), "https://example.com/valomir");
  EXPECT_FALSE(app.os().openUrl("file:///etc/passwd"));
  // An empty result is the expected one, so this call waits its full half second.
  EXPECT_EQ(opener.opened(0.5), "");
}

TEST_F(AppContextTest, WindowedRunsHandLinksToTheOpener) {
  FakeOpener opener(tmp_.path() / "windowed");
  auto args = base(tmp_.path() / "d");
  args.erase(args.begin());  // no --headless
  AppContext app(parse(args));
  app.log().setStderrLevel(engine::LogLevel::Error);
  EXPECT_TRUE(app.os().openUrl("https://example.com/valomir"));
  // Five seconds is only a ceiling; the call returns as soon as the link appears in the marker.
  EXPECT_EQ(opener.opened(5), "https://example.com/valomir");
}

TEST_F(AppContextTest, PathsFollowTheOptions) {
  // No AppContext is built, so the paths are only worked out from the options and the folders
  // named here need not exist.
  CommandLine options = parse({"--data-dir", "/srv/valomir", "--settings", "/etc/v.json",
                               "--assets", testing::fixtureAssets().string()});
  EXPECT_EQ(AppContext::dataDirFor(options), "/srv/valomir");
  EXPECT_EQ(AppContext::logFileFor(options), "/srv/valomir/valomir.log");
  EXPECT_EQ(AppContext::prefsFileFor(options), "/srv/valomir/prefs.sqlite");
  EXPECT_EQ(AppContext::settingsFileFor(options), "/etc/v.json");
  EXPECT_EQ(AppContext::assetsDirFor(options), testing::fixtureAssets());
  // An empty command line is valid and leaves each path to its default.
  CommandLine defaults = parse({});
  EXPECT_EQ(AppContext::dataDirFor(defaults), engine::AppInfo::defaultDataDir());
  EXPECT_EQ(AppContext::settingsFileFor(defaults),
            engine::AppInfo::defaultConfigDir() / "settings.json");
}

}  // namespace
}  // namespace valomir
