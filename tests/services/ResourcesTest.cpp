// Resources by name from a folder: texts, aliases, sprites, sounds, scenes, fonts, and
// names that would leave the folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace {

namespace fs = std::filesystem;

// Fills an opaque test picture. The buffer starts as zeroes and the loop steps one pixel at a
// time, setting red to 200 and alpha to 255: solid(3, 2) is 24 bytes, six pixels of (200, 0, 0,
// 255).
engine::ImageData solid(int w, int h) {
  engine::ImageData image;
  image.width = w;
  image.height = h;
  // The cast comes first so that the whole product is computed as std::size_t, not as int.
  image.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
    image.rgba[i] = 200;
    image.rgba[i + 3] = 255;
  }
  return image;
}

// Lays out a small assets folder on disk for each test. The tests build their own FileResources
// after this, so they can add files first and decide what to do with the lines logged while it is
// built.
class AssetsFolder : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep runs side by side apart. The assets sit one level below
    // base_, so a file outside them is still removed by TearDown.
    base_ =
        fs::temp_directory_path() / ("valomir-res-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(base_);
    root_ = base_ / "assets";
    put("string.tsv", "tag\tes\ten\n");
    put("LlistaES.txt", "\xEF\xBB\xBFkey\tprice\n");
    put("notes.json", "{}");
    put("images/7_lipstick.png", engine::encodePng(solid(3, 2)));
    // A PNG signature with no picture behind it: the file is found, but decoding it fails.
    put("images/broken.png", "\x89PNG\r\n\x1a\n garbage");
    put("sounds/click.wav", "RIFF....WAVE");
    put("scenes/StartScene.json", "{\"scene\":1}");
    put("templates/CanvasToast.json", "{\"template\":1}");
    // The same name exists under scenes/ with other content, so a lookup shows which folder wins.
    put("templates/StartScene.json", "{\"template\":2}");
    put("fonts/Main.ttf", "ttf");
    // Lands in base_, beside the assets. The file really exists, so a lookup that left the folder
    // would find it instead of passing as merely absent.
    put("../secret.txt", "outside");
    // Tab-separated pairs of alias and target. The first line ends in CR LF, and the rest bring a
    // comment, a chain of three, a loop and a target outside the folder.
    put("aliases.tsv",
        "images/en/7_lipstick\timages/7_lipstick\r\n"
        "# comment\n"
        "LlistaEN\tLlistaES\n"
        "hop1\thop2\nhop2\thop3\nhop3\tstring\n"
        "loopA\tloopB\nloopB\tloopA\n"
        "escape\t../secret\n");
    log_.setStderrLevel(engine::LogLevel::Error);
  }
  void TearDown() override { fs::remove_all(base_); }
  void put(const std::string& name, const std::string& bytes) {
    const fs::path file = root_ / name;
    fs::create_directories(file.parent_path());
    // Binary mode keeps the bytes as given. The temporary stream closes at the end of the
    // statement, so the file is complete before it is read.
    std::ofstream(file, std::ios::binary) << bytes;
  }
  fs::path base_;
  fs::path root_;
  engine::Log log_;
};

}  // namespace

TEST_F(AssetsFolder, TextsByNameAndAlias) {
  engine::FileResources res(root_, log_);
  // The loop (both of its names) and the alias out of the folder are reported when read.
  EXPECT_EQ(log_.takeRecent().size(), 3u);
  struct Case {
    const char* name;
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {"string", "tag\tes\ten\n"},
      {"LlistaES", "key\tprice\n"},  // byte-order mark dropped
      {"LlistaEN", "key\tprice\n"},  // alias
      {"notes", "{}"},
      {"hop1", "tag\tes\ten\n"},  // chain of three
      {"loopA", std::nullopt},
      {"escape", std::nullopt},
      {"absent", std::nullopt},
      {"string.tsv", std::nullopt},  // names carry no extension
  };
  for (const auto& c : cases) EXPECT_EQ(res.text(c.name), c.text) << c.name;
}

TEST_F(AssetsFolder, NamesThatLeaveTheFolderAreRefused) {
  engine::FileResources res(root_, log_);
  // Drops the alias warnings from construction, so that the lines checked below come from the
  // refused names alone.
  log_.takeRecent();
  // Climbing at the start, climbing from inside a folder, an absolute path, a backslash, an
  // embedded NUL and an empty name. The length 8 is needed: without it the string would end at the
  // NUL and become "string", which is a good name.
  const std::string names[] = {
      "../secret",          "images/../../secret",       (root_.parent_path() / "secret").string(),
      "images\\7_lipstick", std::string("string\0x", 8), ""};
  for (const auto& name : names) {
    EXPECT_FALSE(res.text(name)) << name;
    EXPECT_FALSE(res.sprite(name)) << name;
    EXPECT_FALSE(res.sound(name)) << name;
    EXPECT_FALSE(res.sceneFile(name)) << name;
    EXPECT_TRUE(res.fontFile(name).empty()) << name;
  }
  // Main.ttf exists at this path, so an empty result here cannot come from a missing file.
  EXPECT_TRUE(res.fontFile("/" + (root_ / "fonts" / "Main").string()).empty());
  const auto lines = log_.takeRecent();
  EXPECT_FALSE(lines.empty());
  for (const auto& line : lines) {
    EXPECT_EQ(line.rfind("WARN resources: refused name ", 0), 0u) << line;
    // The name with a NUL is among those refused, and its raw byte must not reach the log.
    EXPECT_EQ(line.find('\0'), std::string::npos);
  }
}

TEST_F(AssetsFolder, SpritesAreDecodedCachedAndShared) {
  engine::FileResources res(root_, log_);
  log_.takeRecent();
  const auto sprite = res.sprite("images/7_lipstick");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->name, "images/7_lipstick");
  EXPECT_EQ(sprite->width(), 3);
  EXPECT_EQ(sprite->height(), 2);
  EXPECT_EQ(sprite->image.rgba[0], 200);
  // Compares pointers: the second call returns the same object, not a second decoding.
  EXPECT_EQ(res.sprite("images/7_lipstick"), sprite);
  const auto viaAlias = res.sprite("images/en/7_lipstick");
  ASSERT_TRUE(viaAlias);
  EXPECT_EQ(viaAlias->width(), 3);
  EXPECT_EQ(res.sprite("images/absent"), nullptr);
  EXPECT_EQ(res.sprite("images/broken"), nullptr);
  // Asked twice on purpose: the failure is reported once, and the absent picture adds no line.
  EXPECT_EQ(res.sprite("images/broken"), nullptr);
  EXPECT_EQ(log_.takeRecent(),
            std::vector<std::string>{"WARN resources: picture images/broken cannot be decoded"});

  std::vector<std::thread> threads;
  // Sized before the threads start, so each writes only its own element and the vector never
  // reallocates under them.
  std::vector<engine::SpritePtr> seen(8);
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&, i] { seen[i] = res.sprite("images/en/7_lipstick"); });
  for (auto& t : threads) t.join();
  for (const auto& s : seen) EXPECT_EQ(s, viaAlias);
}

// A scene's pictures are decoded side by side before its fields are bound; each is then the
// very picture that sprite() gives, and a broken one is reported once, as one at a time.
TEST_F(AssetsFolder, AScenesPicturesAreReadiedTogether) {
  std::vector<std::string> names;
  for (int i = 1; i <= 12; ++i) {
    names.push_back("images/p" + std::to_string(i));
    // Sizes run from 1x12 for p1 to 12x1 for p12. No two are alike, so pictures mixed up between
    // names would show.
    put(names.back() + ".png", engine::encodePng(solid(i, 13 - i)));
  }
  names.insert(names.end(), {"images/p3", "images/absent", "images/broken", "images/broken"});
  engine::FileResources res(root_, log_);
  log_.takeRecent();
  // Loaded and held beforehand, so the batch must leave p1 out and later calls must still give
  // this object.
  const auto held = res.sprite("images/p1");
  const std::vector<engine::SpritePtr> ready = res.sprites(names);
  // Of 16 names, p1 is already loaded and p3 and broken are each repeated once, which leaves 13:
  // p2 to p12, absent and broken.
  EXPECT_EQ(ready.size(), 13u) << "each missing picture once, none already loaded";
  for (int i = 1; i <= 12; ++i) {
    const auto s = res.sprite("images/p" + std::to_string(i));
    ASSERT_TRUE(s) << i;
    EXPECT_EQ(s->width(), i);
    EXPECT_EQ(s->height(), 13 - i);
    if (i > 1) {
      EXPECT_NE(std::find(ready.begin(), ready.end(), s), ready.end()) << i;
    }
  }
  EXPECT_EQ(res.sprite("images/p1"), held);
  EXPECT_EQ(res.sprite("images/absent"), nullptr);
  EXPECT_EQ(res.sprite("images/broken"), nullptr);
  EXPECT_EQ(log_.takeRecent(),
            std::vector<std::string>{"WARN resources: picture images/broken cannot be decoded"});
}

TEST_F(AssetsFolder, SoundsScenesAndFonts) {
  engine::FileResources res(root_, log_);
  const auto click = res.sound("sounds/click");
  ASSERT_TRUE(click);
  EXPECT_EQ(click->bytes, "RIFF....WAVE");
  EXPECT_EQ(res.sound("sounds/absent"), nullptr);
  EXPECT_EQ(res.sceneFile("StartScene"), "{\"scene\":1}");  // scenes before templates
  EXPECT_EQ(res.sceneFile("CanvasToast"), "{\"template\":1}");
  EXPECT_EQ(res.sceneFile("Nope"), std::nullopt);
  // Fonts are given as a path, not as bytes; an absent one gives an empty path.
  EXPECT_EQ(res.fontFile("Main"), root_ / "fonts" / "Main.ttf");
  EXPECT_TRUE(res.fontFile("Other").empty());
  EXPECT_EQ(res.root(), root_);
}

TEST_F(AssetsFolder, LocatePrefersExplicitThenEnvironment) {
  const char* old = std::getenv("VALOMIR_ASSETS");
  // Copied because setenv may invalidate the pointer from getenv. After that, old only tells
  // whether the variable was set.
  const std::string saved = old ? old : "";
  setenv("VALOMIR_ASSETS", root_.c_str(), 1);
  const fs::path other = base_ / "other";
  fs::create_directories(other);
  EXPECT_EQ(engine::FileResources::locate(other), other);
  EXPECT_EQ(engine::FileResources::locate({}), root_);
  // An explicit folder that does not exist falls through to the environment's.
  EXPECT_EQ(engine::FileResources::locate(base_ / "missing"), root_);
  unsetenv("VALOMIR_ASSETS");
  // Without either, the source tree's assets (this build has no install yet).
  EXPECT_TRUE(fs::is_directory(engine::FileResources::locate({})));
  if (old) setenv("VALOMIR_ASSETS", saved.c_str(), 1);
}
