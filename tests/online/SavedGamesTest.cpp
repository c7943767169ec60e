// Saved games: the folder of save files (whole or nothing, even when the writer is killed
// mid-save; the longest played time wins among conflict copies), and the cloud-save flow of
// the games service on the local provider: the save after sign-in, the picker overlay of
// at most four saves with their covers, and loading one back.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/Scene.h"
#include "services/LocalGamesProvider.h"
#include "services/SavedGamesFolder.h"
#include "tests/online/OnlineWorld.h"

namespace online {
namespace {

using valomir::LocalGamesProvider;
using valomir::PlayGames;
using valomir::SavedGame;
using valomir::SavedGamesFolder;
using valomir::SavedGameStatus;
using valomir::SavedGameUpdate;
using Bytes = std::vector<std::uint8_t>;

// Copies by iterators, one byte per char, so zero bytes and bytes above 0x7F in the string come
// through unchanged.
Bytes bytes(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

// Without a third argument the cover stays empty, which gives a save without a picture.
SavedGameUpdate update(double played, const std::string& description, Bytes cover = {}) {
  SavedGameUpdate u;
  u.playedSeconds = played;
  u.description = description;
  u.coverPng = std::move(cover);
  return u;
}

// Works on the folder of save files alone, without an engine or a provider. Each test gets an
// empty scratch folder and can put files there behind the back of SavedGamesFolder, then compare
// what it loads with what is on disk.
class SavedGamesFolderTest : public testing::Test {
 protected:
  void SetUp() override { dir = scratchDir("saves"); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Puts a save file under `fileName` directly, as a sync tool would.
  void place(const std::string& fileName, double played, std::int64_t modified,
             const std::string& payload) {
    // The name encoded inside the file is "x" whatever the file is called, so a test that gets "p"
    // back shows that the name comes from the file name or the request, not from the contents. The
    // payload doubles as the description.
    std::ofstream(dir / fileName, std::ios::binary)
        << SavedGamesFolder::encode("x", bytes(payload), update(played, payload), modified);
  }
  std::vector<std::string> files() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
      out.push_back(e.path().filename().string());
    // A directory iterator gives no fixed order; sorting lets the tests compare the result with a
    // literal list.
    std::sort(out.begin(), out.end());
    return out;
  }
  std::filesystem::path dir;
};

TEST_F(SavedGamesFolderTest, WritesAndReadsEveryPartOfASave) {
  // SetUp creates only `dir`, so the first write also has to create the "saved_games" folder below
  // it.
  SavedGamesFolder folder(dir / "saved_games");
  // The zero byte in second place would cut the payload short if it were ever handled as a C
  // string.
  const Bytes payload = {0x23, 0x00, 0xFF, 0x7F};
  const Bytes cover = bytes(engine::encodePng(picture(10, 7)));
  ASSERT_TRUE(folder.write("partida_guardada", payload,
                           update(43200.5, "Saved game at noon", cover), 1'741'608'000));
  std::optional<SavedGamesFolder::Entry> e = folder.load("partida_guardada");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->data, payload);
  EXPECT_EQ(e->coverPng, cover);
  EXPECT_EQ(e->game.filename, "partida_guardada");
  EXPECT_EQ(e->game.description, "Saved game at noon");
  EXPECT_DOUBLE_EQ(e->game.playedSeconds, 43200.5);
  EXPECT_EQ(e->game.lastModifiedUtcSeconds, 1'741'608'000);
  EXPECT_EQ(std::filesystem::directory_iterator(dir / "saved_games")->path().filename(),
            "partida_guardada.save");
  EXPECT_FALSE(folder.load("other"));
}

TEST_F(SavedGamesFolderTest, OnlyPlainNamesNameASave) {
  SavedGamesFolder folder(dir);
  // Dots are refused because in a file name they part the save's name from a sync tool's tag:
  // "p.v2.save" is a version of "p". The last entry gives its length, 5, since otherwise the
  // string would end at the NUL and become the plain name "nul".
  for (const std::string& bad :
       std::vector<std::string>{"", "../escape", "a/b", "with space", "dot.ted", ".hidden",
                                std::string(65, 'a'), std::string("nul\0l", 5)}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(SavedGamesFolder::validName(bad));
    EXPECT_FALSE(folder.write(bad, {1}, update(1, "x"), 1));
  }
  EXPECT_TRUE(SavedGamesFolder::validName("partida_guardada-2"));
  EXPECT_TRUE(files().empty());
}

// Played time decides first and the modified time only breaks a tie. In the second case the copy
// with 300 s beats the own file with 100 s, although the own file is newer (9 against 1). In the
// last case all three have 300 s, so the times 1, 7 and 4 pick the one with 7.
TEST_F(SavedGamesFolderTest, TheLongestPlayedTimeWinsAmongConflictCopies) {
  struct Version {
    std::string file;
    double played;
    std::int64_t modified;
  };
  struct Case {
    const char* why;
    std::vector<Version> versions;
    std::string winner;
  };
  const std::vector<Case> cases = {
      {"one version", {{"p.save", 100, 5}}, "p.save"},
      {"conflict copy played longer",
       {{"p.save", 100, 9}, {"p.sync-conflict-20250310-120000-ABC.save", 300, 1}},
       "p.sync-conflict-20250310-120000-ABC.save"},
      {"own copy played longer",
       {{"p.save", 500, 1}, {"p (conflicted copy 2025-03-10 120000).save", 300, 9}},
       "p.save"},
      {"equal time: the newest",
       {{"p.save", 300, 1}, {"p (Ana's conflicted copy).save", 300, 7}, {"p.v2.save", 300, 4}},
       "p (Ana's conflicted copy).save"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Versions left from the case before would compete in this one, so the folder is emptied
    // first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The file name is also the payload, so the loaded data tells which file won.
    for (const Version& v : c.versions) place(v.file, v.played, v.modified, v.file);
    // With 9999 s it would win every case if "pp" were matched as a version of "p".
    place("pp.save", 9999, 99, "another save");  // a longer name is another save
    SavedGamesFolder folder(dir);
    std::optional<SavedGamesFolder::Entry> e = folder.load("p");
    ASSERT_TRUE(e);
    EXPECT_EQ(std::string(e->data.begin(), e->data.end()), c.winner);
    EXPECT_EQ(e->game.filename, "p");
    EXPECT_EQ(folder.versions("p").size(), c.versions.size());
  }
  // The next save settles the conflict: one file is left for the name.
  SavedGamesFolder folder(dir);
  // The played time is only 1 s against the 300 s of the files it replaces: a write does not
  // compete with the versions on disk, it supersedes them. "pp.save" has to survive the tidying.
  ASSERT_TRUE(folder.write("p", bytes("settled"), update(1, "settled"), 100));
  EXPECT_EQ(files(), (std::vector<std::string>{"p.save", "pp.save"}));
  EXPECT_EQ(folder.load("p")->data, bytes("settled"));
}

TEST_F(SavedGamesFolderTest, DamagedVersionsAreNeverChosen) {
  const std::string whole = SavedGamesFolder::encode("p", bytes("whole"), update(100, "whole"), 1);
  const std::string longer = SavedGamesFolder::encode("p", bytes("cut"), update(900, "cut"), 2);
  std::ofstream(dir / "p.save", std::ios::binary) << whole;
  // One missing byte at the end must rule the file out. Its 900 s would beat the whole save's 100
  // s if the played time were believed before the file was checked.
  std::ofstream(dir / "p.cut.save", std::ios::binary) << longer.substr(0, longer.size() - 1);
  std::ofstream(dir / "p.junk.save", std::ios::binary) << "{\"format\": 1, \"played\": 999}";
  std::string otherFormat = SavedGamesFolder::encode("p", {}, update(950, "wrong format"), 3);
  // The searched text is 10 characters long, as is its replacement, so the only change is the
  // format number. The assert below stops the test if the encoder writes this field differently,
  // as nothing would then be replaced.
  const std::size_t at = otherFormat.find("\"format\":1");
  ASSERT_NE(at, std::string::npos);
  std::ofstream(dir / "p.other.save", std::ios::binary)
      << otherFormat.replace(at, 10, "\"format\":2");
  SavedGamesFolder folder(dir);
  ASSERT_EQ(folder.versions("p").size(), 1u);
  EXPECT_EQ(folder.load("p")->data, bytes("whole"));
  // Tries prefixes of 0, 7, 14 and so on bytes, always shorter than the whole file; each must
  // decode to nothing.
  for (std::size_t cut = 0; cut < whole.size(); cut += 7)
    EXPECT_FALSE(SavedGamesFolder::decode(whole.substr(0, cut))) << cut;
}

TEST_F(SavedGamesFolderTest, ListsEachSaveOnceNewestFirst) {
  SavedGamesFolder folder(dir);
  ASSERT_TRUE(folder.write("a", {1}, update(10, "first"), 100));
  ASSERT_TRUE(folder.write("b", {2}, update(10, "second"), 300));
  ASSERT_TRUE(folder.write("c", {3}, update(10, "third"), 200));
  // This copy has 50 s against 10 s, so it stands for "a" in the list and brings its own modified
  // time of 400. That puts "a" ahead of "b" (300) and "c" (200); with its first file's 100 it
  // would come last.
  place("a.conflict.save", 50, 400, "newer copy of a");
  std::vector<SavedGame> games = folder.list();
  ASSERT_EQ(games.size(), 3u);
  EXPECT_EQ(games[0].filename, "a");
  EXPECT_EQ(games[0].description, "newer copy of a");
  EXPECT_EQ(games[1].filename, "b");
  EXPECT_EQ(games[2].filename, "c");
}

// A payload that shows whether it was read whole: `round` repeated, then its length.
std::string payloadOf(int round) {
  std::string tag = "round " + std::to_string(round) + ";";
  std::string out;
  while (out.size() < 300'000) out += tag;
  // The length counts the repeated tags only, not the '#' or the digits. Round 12 has a
  // 9-character tag, so the loop stops after 33334 repeats and the text ends in "#300006".
  return out + "#" + std::to_string(out.size());
}

// Undoes payloadOf: the number after the last '#' must match the length before it, and the text up
// to the first ';' must repeat through the whole body. A cut text fails the first check, a mix of
// two rounds the second.
bool isWholePayload(const std::string& text) {
  std::size_t hash = text.rfind('#');
  if (hash == std::string::npos) return false;
  std::string body = text.substr(0, hash);
  if (std::to_string(body.size()) != text.substr(hash + 1)) return false;
  std::size_t semi = body.find(';');
  if (semi == std::string::npos) return false;
  std::string tag = body.substr(0, semi + 1);
  // The tag includes its ';', so it is never empty and the loop advances. std::min clips the
  // comparison at the end of the body.
  for (std::size_t i = 0; i < body.size(); i += tag.size())
    if (body.compare(i, tag.size(), tag, 0, std::min(tag.size(), body.size() - i)) != 0)
      return false;
  return true;
}

TEST_F(SavedGamesFolderTest, ASaveKilledMidWayLeavesTheOldSaveWhole) {
  SavedGamesFolder folder(dir);
  ASSERT_TRUE(folder.write("partida_guardada", bytes(payloadOf(0)), update(1, "round 0"), 1));
  // Collects the round tags found after the kills, starting with the one saved above.
  std::set<std::string> seen = {"round 0"};
  for (int attempt = 0; attempt < 12; ++attempt) {
    SCOPED_TRACE(attempt);
    int done[2];
    ASSERT_EQ(pipe(done), 0);
    // The child inherits a copy of `folder` and writes to the same directory as the parent, which
    // does not write until the child is dead.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(done[0]);
      // Saves as fast as it can until it is killed, saying after each save that it is done.
      for (int round = 1;; ++round) {
        // Each child starts again at round 1, so its played time can be lower than that of the
        // save already there; the write replaces it all the same.
        folder.write("partida_guardada", bytes(payloadOf(round)), update(round, "round"), round);
        const char mark = 1;
        // _exit skips the destructors of static objects. A normal exit would run the one behind
        // scratchDirs() and delete the folder the parent is still testing.
        if (write(done[1], &mark, 1) != 1) _exit(1);
      }
    }
    // With the parent's write end closed, poll also wakes if the child dies early. WIFSIGNALED
    // below then tells a child that gave up by itself from one that was killed.
    close(done[1]);
    // Kill it mid-way through a later save: after its first save is through (however slow
    // the machine), plus a delay that differs per attempt.
    pollfd first{done[0], POLLIN, 0};
    ASSERT_EQ(poll(&first, 1, 20'000), 1) << "the child never finished a save";
    // The delays run from 1 ms to 56 ms in steps of 5, so the kills land at different points of a
    // save.
    std::this_thread::sleep_for(std::chrono::milliseconds(1 + attempt * 5));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    // Waiting for the child's end makes sure that nothing is writing any more when the folder is
    // read.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    close(done[0]);

    std::optional<SavedGamesFolder::Entry> e = folder.load("partida_guardada");
    ASSERT_TRUE(e);
    const std::string text(e->data.begin(), e->data.end());
    EXPECT_TRUE(isWholePayload(text));
    seen.insert(text.substr(0, text.find(';')));
    // A half-written file must not turn up in the list as a save of its own.
    for (const SavedGame& g : folder.list()) EXPECT_EQ(g.filename, "partida_guardada");
  }
  EXPECT_GT(seen.size(), 1u);  // the child did get saves through between kills
  // What a killed writer left behind goes with the next save.
  ASSERT_TRUE(folder.write("partida_guardada", bytes("after"), update(1, "after"), 1));
  EXPECT_EQ(files(), std::vector<std::string>{"partida_guardada.save"});
}

// A screen whose last drawn frame is a test picture.
class FrameScreen : public engine::Screen {
 public:
  // The position is ignored, but the picture has exactly the size asked for, so the cover code
  // gets pixels without a window.
  std::optional<engine::ImageData> capture(int, int, int w, int h) override {
    return picture(w, h);
  }
};

// ButtonLoad starts inactive, so when a test finds it shown, the PlayGames component has switched
// it on. The component finds its objects by these paths, so renaming one means changing both
// places.
const char* kGamesScreen = R"({"objects": [{"name": "Canvas", "size": [720, 1280], "children": [
  {"name": "PanelSignedIn", "components": [{"type": "Image"}], "children": [
    {"name": "ButtonLeaderBoard", "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "ButtonArchievements", "components": [{"type": "Image"}, {"type": "Button"}]}]},
  {"name": "ButtonSignIn", "components": [{"type": "Image"}, {"type": "Button"}]},
  {"name": "ButtonLoad", "active": false, "components": [{"type": "Image"}, {"type": "Button"}]},
  {"name": "Games", "components": [{"type": "PlayGames", "panelIsSignIn": "Canvas/PanelSignedIn",
     "buttonSignIn": "Canvas/ButtonSignIn", "buttonUiSave": "Canvas/ButtonLoad"}]}
]}]})";

// Runs the PlayGames flow in a real scene over LocalGamesProvider. The provider's saves lie under
// the world's data folder, so a test can plant files there beforehand or read the results with its
// own SavedGamesFolder.
class CloudSaveTest : public OnlineWorld {
 protected:
  void SetUp() override {
    OnlineWorld::SetUp();
    // Has to follow the base SetUp, which sets its own screen and clears the provider.
    ctx.screen = &frames;
    resources.scenes["Games"] = kGamesScreen;
    provider = std::make_shared<LocalGamesProvider>();
    PlayGames::setProvider(provider);
  }
  std::filesystem::path savesDir() const { return app.dataDir / "saved_games"; }
  // Null while no picker is open. It needs a loaded scene, so call start() first.
  engine::GameObject* picker() const {
    return eng->scene()->findByName(LocalGamesProvider::kSavedGamesTemplate);
  }
  FrameScreen frames;
  std::shared_ptr<LocalGamesProvider> provider;
};

TEST_F(CloudSaveTest, OffUnlessTheBuildSaysSo) {
  start("Games");
  EXPECT_TRUE(provider->isAuthenticated());
  EXPECT_FALSE(PlayGames::isSaveClound());
  EXPECT_FALSE(shown(find("Canvas/ButtonLoad")));
  // Signing in alone must not even create the folder.
  EXPECT_FALSE(std::filesystem::exists(savesDir()));
}

TEST_F(CloudSaveTest, SavedAfterSignInThenPickedAndLoaded) {
  // Set before start(), because sign-in and the save that follows it both happen in there.
  settings.set(PlayGames::IS_SAVE_CLOUND_SETTING, true);
  setNow("2025-03-10T12:34:56");
  start("Games");
  ASSERT_TRUE(PlayGames::isSaveClound());
  EXPECT_TRUE(logged("Saving progress to the cloud..."));
  SavedGamesFolder folder(savesDir());
  std::optional<SavedGamesFolder::Entry> saved = folder.load(PlayGames::SAVED_GAME_NAME);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->data, Bytes{'#'});
  EXPECT_EQ(saved->game.description, "Saved game at 2025-03-10 12:34:56");
  // The played time is the local time of day in seconds: 43200 + 2040 + 56 = 45296 for 12:34:56.
  EXPECT_DOUBLE_EQ(saved->game.playedSeconds, 12 * 3600 + 34 * 60 + 56);
  std::optional<engine::ImageData> cover =
      engine::decodeImage(std::string(saved->coverPng.begin(), saved->coverPng.end()));
  ASSERT_TRUE(cover);
  // The 720-wide screen's lower 700 rows, stretched to the cover's fixed size.
  EXPECT_EQ(cover->width, PlayGames::kCoverWidth);
  EXPECT_EQ(cover->height, PlayGames::kCoverHeight);
  EXPECT_EQ(cover->width, 1024);
  EXPECT_EQ(cover->height, 700);

  ASSERT_TRUE(shown(find("Canvas/ButtonLoad")));
  click(find("Canvas/ButtonLoad"));
  EXPECT_TRUE(logged("Loading game progress from the cloud."));
  ASSERT_NE(picker(), nullptr);
  engine::GameObject* row = picker()->findByName("ButtonSave0");
  ASSERT_TRUE(shown(row));
  EXPECT_NE(textAt(row->findByName("Text")).find("Saved game at 2025-03-10 12:34:56"),
            std::string::npos);
  engine::SpritePtr shownCover = row->findByName("Cover")->getComponent<engine::Image>()->sprite();
  ASSERT_NE(shownCover, nullptr);
  EXPECT_EQ(shownCover->width(), 1024);
  // Holds the number of log lines so far. The search below begins there, so only a line logged by
  // the click on the row can count as the load.
  const int readsBefore = static_cast<int>(log.all().size());
  click(row);
  EXPECT_EQ(picker(), nullptr);
  EXPECT_TRUE(logged("opening saved game:  Saved game at 2025-03-10 12:34:56"));
  std::vector<std::string> lines = log.all();
  bool loaded = false;
  for (std::size_t i = readsBefore; i < lines.size(); ++i)
    loaded = loaded || lines[i].find("saveProgress: #") != std::string::npos;
  EXPECT_TRUE(loaded);
}

TEST_F(CloudSaveTest, ThePickerListsAtMostFourNewestFirst) {
  ASSERT_TRUE(std::filesystem::create_directories(savesDir()));
  SavedGamesFolder folder(savesDir());
  // The modified times run from 1000 to 1005, so rows 0 to 3 must show saves 5, 4, 3 and 2.
  for (int i = 0; i < 6; ++i)
    ASSERT_TRUE(folder.write("save" + std::to_string(i), {1},
                             update(i, "Save number " + std::to_string(i)), 1000 + i));
  // Cloud saving is off here, so the start adds no save of its own that would shift the rows.
  start("Games");
  // Starts with a value the test does not expect, so the check at the end proves that the callback
  // ran.
  SavedGameStatus status = SavedGameStatus::Error;
  std::string picked;
  provider->showSavedGamesPicker("Select saved game to load", 4,
                                 [&](SavedGameStatus s, const SavedGame& g) {
                                   status = s;
                                   picked = g.filename;
                                 });
  ASSERT_NE(picker(), nullptr);
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    engine::GameObject* r = picker()->findByName("ButtonSave" + std::to_string(row));
    ASSERT_TRUE(shown(r));
    EXPECT_NE(textAt(r->findByName("Text")).find("Save number " + std::to_string(5 - row)),
              std::string::npos);
    // No cover: the frame stays clear instead of an empty white box.
    EXPECT_EQ(r->findByName("Cover")->getComponent<engine::Image>()->color().a, 0.0f);
  }
  EXPECT_EQ(picker()->findByName("ButtonSave4"), nullptr);
  click(picker()->findByName("buttonClose"));
  EXPECT_EQ(status, SavedGameStatus::UserClosedUi);
  EXPECT_TRUE(picked.empty());
}

TEST_F(CloudSaveTest, OpenPicksTheLongestPlayedVersion) {
  ASSERT_TRUE(std::filesystem::create_directories(savesDir()));
  // Both files are written directly, since folder.write would leave only one of them. The conflict
  // copy has 72000 s against 600 s and wins although its modified time is older (1 against 5).
  std::ofstream(savesDir() / "partida_guardada.save", std::ios::binary)
      << SavedGamesFolder::encode("partida_guardada", bytes("short"), update(600, "Morning"), 5);
  std::ofstream(savesDir() / "partida_guardada.sync-conflict-1.save", std::ios::binary)
      << SavedGamesFolder::encode("partida_guardada", bytes("long"), update(72000, "Evening"), 1);
  bool signedIn = false;
  provider->authenticate([&](bool ok) { signedIn = ok; });
  ASSERT_TRUE(signedIn);
  SavedGame opened;
  provider->openSavedGame("partida_guardada",
                          [&](SavedGameStatus /*s*/, const SavedGame& g) { opened = g; });
  EXPECT_EQ(opened.description, "Evening");
  Bytes data;
  // Reading through the opened game must reach the same version that the opening picked, not
  // simply the file with the plain name.
  provider->readSavedGame(opened, [&](SavedGameStatus, const Bytes& d) { data = d; });
  EXPECT_EQ(data, bytes("long"));
}

TEST_F(CloudSaveTest, WithoutADataFolderSavesFailAndSaySo) {
  // The provider was made in SetUp while a folder was set, so it has to notice the change when it
  // saves. TearDown no longer knows the scratch folder; the list in scratchDirs() still removes it
  // at exit.
  app.dataDir.clear();
  bool signedIn = false;
  provider->authenticate([&](bool ok) { signedIn = ok; });
  ASSERT_TRUE(signedIn);
  // Starts as Success so that the Error can only come from the callback.
  SavedGameStatus status = SavedGameStatus::Success;
  provider->commitSavedGame(SavedGame::named("partida_guardada"), {1}, update(1, "x"),
                            [&](SavedGameStatus s, const SavedGame&) { status = s; });
  EXPECT_EQ(status, SavedGameStatus::Error);
}

}  // namespace
}  // namespace online
