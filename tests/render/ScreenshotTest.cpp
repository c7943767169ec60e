// Screenshots through the real executable: --screenshot on a fixture scene, its failures,
// and the driver's screenshot request.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/ImageData.h"
#include "tests/render/RenderFixture.h"

namespace rendertest {
namespace {

namespace fs = std::filesystem;

// A yellow square that grows from nothing in half a second on a blue canvas.
const char* kFixture = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera", "main": true}]},
  {"name": "Canvas", "size": [720, 1280], "components": [{"type": "Image", "color": "#0000FF"}],
   "children": [
     {"name": "Title", "position": [0, 400, 0], "size": [600, 200],
      "components": [{"type": "Text", "text": "Shot", "fontSize": 64, "color": "#FFFFFF"}]},
     {"name": "Box", "size": [300, 300],
      "components": [{"type": "Image", "color": "#FFFF00"},
        {"type": "Animation", "playOnEnable": "grow", "clips": {"grow": {"duration": 0.5,
          "tracks": [{"property": "scale", "from": [0,0,1], "to": [1,1,1]}]}}}]}]}]})";

// Runs the real executable through the shell in a temporary directory of its own, then judges it
// by its exit code, its captured output and the files it leaves. SetUp builds an asset tree
// holding just the fixture scene and two fonts, which run passes to the program by its options.
// Each run overwrites out and err, so a test must check them before it runs again.
class ScreenshotRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id plus test name keeps tests apart when several processes run them at once.
    dir = fs::temp_directory_path() /
          ("valomir_shot_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "assets" / "scenes");
    fs::create_directories(dir / "assets" / "fonts");
    for (const char* face : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
      fs::copy_file(fs::path(VALOMIR_SOURCE_ASSETS_DIR) / "fonts" / face,
                    dir / "assets" / "fonts" / face);
    // The temporary stream closes at the end of this statement, so the whole scene is on disk
    // before the program starts.
    std::ofstream(dir / "assets" / "scenes" / "ShotFixture.json") << kFixture;
  }
  // The captured output files go too, which is why assertions print err or out on failure.
  void TearDown() override { fs::remove_all(dir); }

  // Runs the game with `args` (and `input` on stdin); the exit code, stdout and stderr.
  int run(const std::string& args, const std::string& input = "") {
    const fs::path in = dir / "stdin.txt";
    // With no input the program reads an empty file and meets end of file at once, rather than
    // waiting on the terminal.
    std::ofstream(in) << input;
    // Only the paths built here are quoted; args goes in as it stands so it can hold several
    // options, and callers quote their own paths.
    const std::string cmd =
        std::string("'") + VALOMIR_EXECUTABLE + "' --assets '" + (dir / "assets").string() +
        "' --data-dir '" + (dir / "data").string() + "' " + args + " < '" + in.string() + "' > '" +
        (dir / "out.txt").string() + "' 2> '" + (dir / "err.txt").string() + "'";
    const int status = std::system(cmd.c_str());
    out = slurp(dir / "out.txt");
    err = slurp(dir / "err.txt");
    // Anything but a normal exit gives -1, which no exit code (0 to 255) can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Binary mode keeps PNG bytes intact; a file that cannot be opened gives an empty string.
  static std::string slurp(const fs::path& file) {
    std::ifstream f(file, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }

  fs::path dir;
  std::string out, err;
};

TEST_F(ScreenshotRun, WritesTheSceneAfterOneSecondAsPng) {
  const fs::path png = dir / "shot.png";
  ASSERT_EQ(run("--screenshot '" + png.string() + "' --scene ShotFixture --lang en"), 0) << err;
  const auto image = engine::decodeImage(slurp(png));
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 720);
  EXPECT_EQ(image->height, 1280);
  // The square has finished growing: 300 x 300 in the middle.
  EXPECT_EQ(pixel(*image, 360, 640), (Rgba{255, 255, 0, 255}));
  // Half of 300 is 150, so a point 140 from the centre lies inside the square and one 160 away
  // lies on the canvas.
  EXPECT_EQ(pixel(*image, 360 + 140, 640 + 140), (Rgba{255, 255, 0, 255}));
  EXPECT_EQ(pixel(*image, 360 + 160, 640), kBlue);
  // And the title was drawn.
  int white = 0;
  // The title's rect: its centre is at 640 - 400 = 240, so rows 140 to 340 and columns 60 to 660.
  // Blended glyph edges are not counted.
  for (int y = 140; y < 340; ++y)
    for (int x = 60; x < 660; ++x) white += pixel(*image, x, y) == kWhite;
  EXPECT_GT(white, 200);
  EXPECT_FALSE(fs::exists(dir / "shot.png.part"));
}

TEST_F(ScreenshotRun, MissingSceneFailsWithAMessageAndNoFile) {
  const fs::path png = dir / "shot.png";
  EXPECT_NE(run("--screenshot '" + png.string() + "' --scene NoSuchScene"), 0);
  EXPECT_NE(err.find("NoSuchScene"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(png));
}

TEST_F(ScreenshotRun, UnwritableFileFailsWithAMessage) {
  // SetUp makes none of these folders, while the scene itself is valid, so only the writing can
  // fail.
  const fs::path png = dir / "no" / "such" / "folder" / "shot.png";
  EXPECT_NE(run("--screenshot '" + png.string() + "' --scene ShotFixture"), 0);
  EXPECT_NE(err.find("cannot write"), std::string::npos) << err;
}

TEST_F(ScreenshotRun, DriverScreenshotDrawsTheCurrentFrame) {
  const fs::path png = dir / "mid.png";
  ASSERT_EQ(run("--headless --drive --scene ShotFixture",
                "{\"cmd\":\"screenshot\",\"file\":\"" + png.string() + "\"}\n{\"cmd\":\"quit\"}\n"),
            0)
      << err;
  // The reply is matched as exact text, key order and spacing included.
  EXPECT_NE(out.find("{\"ok\":true,\"file\":\"" + png.string() + "\"}"), std::string::npos) << out;
  const auto image = engine::decodeImage(slurp(png));
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 720);
  // No time has passed: the square has not started growing.
  EXPECT_EQ(pixel(*image, 360, 640), kBlue);
}

}  // namespace
}  // namespace rendertest
