// An assets folder with pieces missing (a picture, a product list, the translation table,
// a template): the game starts, plays whole games, draws its screens and never crashes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/faults/FaultRun.h"

namespace valomir::faults {
namespace {

namespace fs = std::filesystem;
using release::runChild;
using release::ScratchDir;

// One case of the suite: its entries in removed may be files or whole folders, and lang is what
// the run gets after --lang.
struct MissingPiece {
  const char* name;
  std::vector<std::string> removed;  // paths below the assets folder
  std::string lang;
};

class AssetFaultTest : public ::testing::TestWithParam<MissingPiece> {};

std::string screenshotAt(const fs::path& file) {
  return request({{"cmd", "screenshot"}, {"file", file.string()}});
}

// Only a clean run, the first scene and two readable screenshots are required; which scene the
// games end on is not checked here, since one case removes the summary scene itself.
TEST_P(AssetFaultTest, TheGamePlaysOnWithoutIt) {
  const MissingPiece& piece = GetParam();
  ScratchDir scratch;
  const fs::path assets = scratch.path() / "assets";
  // The pieces are deleted from a copy, so the source assets stay whole for the other tests.
  fs::copy(VALOMIR_SOURCE_ASSETS_DIR, assets, fs::copy_options::recursive);
  for (const std::string& path : piece.removed) {
    // remove_all reports no error for a path that does not exist, so without this check a renamed
    // asset would leave the case running on a complete folder and passing.
    ASSERT_TRUE(fs::exists(assets / path)) << path;
    fs::remove_all(assets / path);
  }
  const std::string script =
      request({{"cmd", "scene"}}) + request({{"cmd", "advance"}, {"seconds", 1}}) +
      screenshotAt(scratch.path() / "start.png") + wholeGame() +
      screenshotAt(scratch.path() / "finish.png") + wholeGame() +
      request({{"cmd", "load"}, {"scene", "GameSceneSelect"}}) +
      request({{"cmd", "advance"}, {"seconds", 1}}) + request({{"cmd", "texts"}});
  std::vector<std::string> args =
      driveArgs(scratch.path() / "data", scratch.path() / "none.json", assets.string());
  // Index 7 is the value after "--lang" in the list driveArgs builds; adding or reordering
  // arguments there before it would overwrite something else.
  args[7] = piece.lang;
  auto r = runChild(VALOMIR_EXECUTABLE, driveOptions(args, script, scratch.path()), scratch.path());
  // The extra answer is for the quit request that driveOptions appends: 123 requests in the
  // script, 124 answers.
  expectCleanRun(r, requestCount(script) + 1);
  auto a = answersOf(r);
  // expectCleanRun does not stop the test when it fails, so this guards a[0] and a.back() against
  // an empty list.
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a[0].value("scene", ""), "MainScene") << r.err;
  EXPECT_TRUE(release::looksLikePng(scratch.path() / "start.png"));
  EXPECT_TRUE(release::looksLikePng(scratch.path() / "finish.png"));
  // The last answer belongs to the appended quit, not to "texts".
  EXPECT_EQ(a.back().value("ok", false), true);
}

// The game with everything in place, as the reference the other cases fall back from.
TEST(AssetFaultReference, ACompleteFolderReachesTheSummary) {
  ScratchDir scratch;
  const std::string script = wholeGame();
  auto r = runChild(VALOMIR_EXECUTABLE,
                    driveOptions(driveArgs(scratch.path() / "data", scratch.path() / "none.json",
                                           VALOMIR_SOURCE_ASSETS_DIR),
                                 script, scratch.path()),
                    scratch.path());
  // wholeGame makes 6 + 10 * 5 + 2 = 58 requests, so 59 answers with the quit.
  expectCleanRun(r, requestCount(script) + 1);
  EXPECT_EQ(lastScene(answersOf(r)), "FinishScene");
}

// Lists only the files directly in images, leaving subfolders in place, as paths relative to the
// assets folder. It runs while the cases are being registered, before any test starts.
std::vector<std::string> everyProductPicture() {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(fs::path(VALOMIR_SOURCE_ASSETS_DIR) / "images"))
    if (e.is_regular_file()) out.push_back("images/" + e.path().filename().string());
  return out;
}

// The lambda turns each name into the test's suffix, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    MissingPieces, AssetFaultTest,
    ::testing::Values(MissingPiece{"OnePicture", {"images/10_bandages.png"}, "es"},
                      MissingPiece{"EveryProductPicture", everyProductPicture(), "es"},
                      MissingPiece{"TheEnglishList", {"LlistaEN.txt"}, "en"},
                      MissingPiece{"TheSpanishList", {"LlistaES.txt"}, "es"},
                      MissingPiece{"BothLists", {"LlistaES.txt", "LlistaEN.txt"}, "fr"},
                      MissingPiece{"TheTranslationTable", {"string.txt"}, "de"},
                      MissingPiece{"TheFonts", {"fonts"}, "en"},
                      MissingPiece{"TheSounds", {"sounds"}, "en"},
                      MissingPiece{"TheSummaryScene", {"scenes/FinishScene.json"}, "en"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace valomir::faults
