// The real valomir executable, run as a child process: exit codes, the printed facts, and
// the driver over stdin/stdout with the preference store on disk between runs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AppTestSupport.h"
#include "app/CommandLine.h"
#include "engine/AppInfo.h"
#include "engine/ImageData.h"

namespace valomir {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

// Runs within one test share tmp_, so what one process stores in the data folder is there for the
// next. Each test gets a folder of its own.
class ExecutableTest : public ::testing::Test {
 protected:
  // The path of the program is a macro that must be supplied when this is compiled.
  testing::ProcessResult run(const std::vector<std::string>& args, const std::string& input = "") {
    return testing::runProcess(VALOMIR_EXECUTABLE, args, input, tmp_.path());
  }
  // Keep "--scene" and its value at the end: MissingStartSceneStillDrives cuts off the last two
  // arguments to remove them.
  std::vector<std::string> driveArgs() {
    return {"--headless", "--drive",        "--assets",   testing::fixtureAssets().string(),
            "--data-dir", data().string(),  "--settings", (tmp_.path() / "none.json").string(),
            "--scene",    "DriverTestScene"};
  }
  // Only names the folder and does not create it, which lets a test check whether the program did.
  std::filesystem::path data() { return tmp_.path() / "data"; }
  // Every stdout line as JSON; a line that does not parse fails the test.
  std::vector<json> answers(const testing::ProcessResult& r) {
    std::vector<json> out;
    for (const auto& line : testing::splitLines(r.out)) {
      json parsed = json::parse(line, nullptr, false);
      EXPECT_FALSE(parsed.is_discarded()) << "not JSON on stdout: " << line;
      // A line that failed to parse is added too, so the index of an answer still matches the line
      // it came from.
      out.push_back(parsed);
    }
    return out;
  }
  testing::TempDir tmp_;
};

TEST_F(ExecutableTest, PrintsItsVersion) {
  auto r = run({"--version"});
  EXPECT_EQ(r.exitCode, 0);
  // The expected text comes from the same functions that the program's code offers, so a new
  // version number needs no change here.
  EXPECT_EQ(r.out, CommandLine::versionText(engine::AppInfo().version));
  EXPECT_THAT(r.out, ::testing::StartsWith("valomir " + engine::AppInfo().version + "\n"));
}

// The network, XML, signing, speech and sound libraries are opened on first use: linked,
// they would be loaded and relocated at every start before the first frame.
TEST_F(ExecutableTest, StartsWithoutTheLibrariesOpenedOnUse) {
  auto r = testing::runProcess("/usr/bin/ldd", {VALOMIR_EXECUTABLE}, "", tmp_.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Without this check an empty listing would pass the tests for absent libraries below.
  EXPECT_THAT(r.out, HasSubstr("libSDL2-2.0.so")) << "ldd listed nothing of the game";
  for (const char* lib :
       {"libcurl", "libxml2", "libcrypto", "libssl", "libespeak-ng", "libSDL2_mixer"})
    EXPECT_THAT(r.out, ::testing::Not(HasSubstr(lib))) << lib << " is linked again";
}

TEST_F(ExecutableTest, BadCommandLinesExitWithTwo) {
  // The first entry spells out its type so that the compiler can deduce a list of vectors; the
  // others then convert to it.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--bogus"}, {"--data-dir"}, {"--seed", "x"}, {"extra"}}) {
    SCOPED_TRACE(args[0]);
    auto r = run(args);
    // Differs from the -1 that runProcess gives for a failed spawn or a child ended by a signal.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "") << "errors go to stderr";
    EXPECT_THAT(r.err, HasSubstr("valomir: "));
  }
}

TEST_F(ExecutableTest, HelpAndPaths) {
  auto help = run({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_THAT(help.out, HasSubstr("--headless"));

  auto paths = run({"--paths", "--data-dir", data().string(), "--settings", "/etc/v.json",
                    "--assets", testing::fixtureAssets().string()});
  EXPECT_EQ(paths.exitCode, 0);
  // The log file is not passed as an option: its place follows from the data folder. The other
  // paths are printed as they were given.
  EXPECT_EQ(paths.out,
            "data folder: " + data().string() +
                "\nsettings file: /etc/v.json\nlog file: " + (data() / "valomir.log").string() +
                "\nassets folder: " + testing::fixtureAssets().string() + "\n");
  EXPECT_FALSE(std::filesystem::exists(data())) << "--paths only prints";
}

// Ten lines go in and nine answers come out, because the one after quit is not read. Up to there
// a[n] answers line n, counting from 0, and the two bad lines keep their places with an error.
TEST_F(ExecutableTest, DriverAnswersEveryLineWithJson) {
  auto r = run(driveArgs(),
               "{\"cmd\":\"scene\"}\n"
               "{\"cmd\":\"get\",\"name\":\"textTitle\"}\n"
               "this is not json\n"
               "{\"cmd\":\"click\",\"name\":\"ButtonSound\"}\n"
               "{\"cmd\":\"advance\",\"seconds\":1}\n"
               "{\"cmd\":\"texts\"}\n"
               "{\"cmd\":\"nonsense\"}\n"
               "{\"cmd\":\"log\"}\n"
               "{\"cmd\":\"quit\"}\n"
               "{\"cmd\":\"scene\"}\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  auto a = answers(r);
  ASSERT_EQ(a.size(), 9u) << r.out;
  EXPECT_EQ(a[0], json({{"ok", true}, {"scene", "DriverTestScene"}, {"quitRequested", false}}));
  EXPECT_EQ(a[1]["text"], "Driver test");
  EXPECT_EQ(a[2]["ok"], false);
  EXPECT_EQ(a[3], json({{"ok", true}}));
  EXPECT_EQ(a[4]["ok"], true);
  EXPECT_NEAR(a[4]["time"].get<double>(), 1.0, 1e-9);
  // The two visible texts of the scene; the hidden ones are not counted.
  EXPECT_EQ(a[5]["texts"].size(), 2u);
  EXPECT_THAT(a[6]["error"].get<std::string>(), HasSubstr("nonsense"));
  EXPECT_TRUE(a[7]["lines"].is_array());
  EXPECT_EQ(a[8], json({{"ok", true}}));
  EXPECT_TRUE(std::filesystem::exists(data() / "valomir.log"));
}

// The second process has the same data folder and nothing else from the first, so the values it
// reports must have come from disk.
TEST_F(ExecutableTest, PreferencesPersistAcrossRuns) {
  auto first = run(driveArgs(),
                   "{\"cmd\":\"setpref\",\"key\":\"game_coins\",\"int\":42}\n"
                   "{\"cmd\":\"setpref\",\"key\":\"IDIOMA\",\"string\":\"it\"}\n"
                   "{\"cmd\":\"quit\"}\n");
  EXPECT_EQ(first.exitCode, 0) << first.err;
  ASSERT_EQ(answers(first).size(), 3u);

  // No quit this time: the end of input ends the run as well.
  auto second = run(driveArgs(),
                    "{\"cmd\":\"pref\",\"key\":\"game_coins\"}\n"
                    "{\"cmd\":\"pref\",\"key\":\"IDIOMA\"}\n");
  EXPECT_EQ(second.exitCode, 0) << second.err;
  auto a = answers(second);
  ASSERT_EQ(a.size(), 2u) << second.out;
  // The integer comes back as an integer, with null for the other types, so its type is stored
  // along with the value.
  EXPECT_EQ(a[0], json({{"ok", true}, {"int", 42}, {"float", nullptr}, {"string", nullptr}}));
  EXPECT_EQ(a[1]["string"], "it");
}

TEST_F(ExecutableTest, DriverScreenshotsDrawTheScene) {
  std::filesystem::path shot = tmp_.path() / "shot.png";
  // Built as json so that the path is escaped properly inside the request.
  json request = {{"cmd", "screenshot"}, {"file", shot.string()}};
  // The input holds no quit; the run ends with the input. Unlike the bare driver in the in-process
  // tests, the program has a drawer installed.
  auto r = run(driveArgs(), request.dump() + "\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  auto a = answers(r);
  ASSERT_EQ(a.size(), 1u) << r.out;
  EXPECT_EQ(a[0], json({{"ok", true}, {"file", shot.string()}}));
  // The process has ended by now, so the file is complete when it is read.
  auto image = engine::decodeImage(testing::readFile(shot));
  ASSERT_TRUE(image) << "a PNG was written";
  EXPECT_EQ(image->width, 720);
  EXPECT_EQ(image->height, 1280);
  // The top-left corner shows the canvas background of the scene (#202020).
  const std::uint8_t* corner = &image->rgba[(10 * 720 + 10) * 4];
  // Widened to int so that a failure prints numbers and not characters.
  EXPECT_EQ(std::vector<int>(corner, corner + 4), (std::vector<int>{0x20, 0x20, 0x20, 0xFF}));
}

TEST_F(ExecutableTest, MissingStartSceneStillDrives) {
  auto args = driveArgs();
  // Removes "--scene" and "DriverTestScene", the last two entries of driveArgs.
  args.resize(args.size() - 2);  // no --scene: the fixture has no MainScene
  auto r = run(args, "{\"cmd\":\"scene\"}\n{\"cmd\":\"load\",\"scene\":\"DriverTestScene\"}\n");
  EXPECT_EQ(r.exitCode, 0);
  auto a = answers(r);
  ASSERT_EQ(a.size(), 2u) << r.out;
  EXPECT_EQ(a[0], json({{"ok", true}, {"scene", ""}, {"quitRequested", false}}));
  // The driver stays usable after the failed start, and a load request then brings in a scene as
  // usual.
  EXPECT_EQ(a[1], json({{"ok", true}, {"scene", "DriverTestScene"}}));
  EXPECT_THAT(r.err, HasSubstr("MainScene")) << "the reason is on stderr";
}

}  // namespace
}  // namespace valomir
