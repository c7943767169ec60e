// The game as a person gets it: installed into a prefix by `cmake --install`, or packed
// into a .deb by CPack. The installed executable must find its own assets with no
// environment variable and no source tree, answer --help and --version as a Linux
// program does, and draw its start screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "engine/AppInfo.h"
#include "tests/release/ChildProcess.h"

namespace valomir::release {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
namespace fs = std::filesystem;

// Environment of a person's session: nothing of the build, a home of its own.
ChildOptions sessionOptions(const fs::path& home, std::vector<std::string> args) {
  ChildOptions o;
  o.args = std::move(args);
  // With the XDG names gone, HOME alone decides where the session's folders lie. SDL's dummy
  // drivers, set next, let the game run without a screen or a sound card.
  o.unsetEnv = {"VALOMIR_ASSETS", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"};
  o.setEnv = {{"HOME", home.string()}, {"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
  return o;
}

// Going through sh lets callers use pipes, globs and redirections. For a pipeline the exit code is
// that of its last command, so a failure further left has to be noticed from the output.
ChildResult shell(const std::string& command, const fs::path& scratch, double limit = 120) {
  ChildOptions o;
  o.args = {"-c", command};
  o.timeLimitSeconds = limit;
  return runChild("/bin/sh", o, scratch);
}

// The installed tree is shared by the suite and only read by its tests, while home_ is new for
// each test because googletest builds a fresh fixture object every time. Progress saved by one
// test is therefore never seen by another.
class InstallTest : public ::testing::Test {
 protected:
  // One install for the whole suite: it copies every asset.
  static void SetUpTestSuite() {
    // A pointer, so that the folder is made when the suite starts and removed in
    // TearDownTestSuite, rather than living from program start to program exit.
    scratch_ = new ScratchDir();
    prefix_ = scratch_->path() / "prefix";
    installResult_ = shell("cmake --install '" + std::string(VALOMIR_BINARY_DIR) + "' --prefix '" +
                               prefix_.string() + "'",
                           scratch_->path());
  }
  static void TearDownTestSuite() {
    delete scratch_;
    scratch_ = nullptr;
  }
  void SetUp() override {
    // The install runs once but its result is checked before each test. A fatal failure in SetUp
    // makes googletest skip the test body, so a broken install is reported with cmake's output
    // instead of as many missing files.
    ASSERT_EQ(installResult_.exitCode, 0) << installResult_.out << installResult_.err;
  }
  static fs::path exe() { return prefix_ / "bin" / "valomir"; }
  ChildResult runInstalled(std::vector<std::string> args) {
    return runChild(exe().string(), sessionOptions(home_.path(), std::move(args)), home_.path());
  }

  static inline ScratchDir* scratch_ = nullptr;
  static inline fs::path prefix_;
  static inline ChildResult installResult_;
  ScratchDir home_;
};

// Width, height, bit depth and colour type from a PNG's header (IHDR).
struct PngHeader {
  // The zeros double as the answer for data too short to hold a header; no real icon size equals
  // them.
  std::uint32_t width = 0, height = 0;
  int depth = 0, colourType = 0;
};
PngHeader pngHeader(const std::string& png) {
  // PNG stores numbers with the highest byte first: 00 00 01 00 gives 1 << 8 = 256. Each char
  // passes through uint8_t because char may be signed, and the last byte of 128, 0x80, would
  // otherwise widen to 0xFFFFFF80.
  auto be32 = [&](std::size_t at) {
    return (std::uint32_t(std::uint8_t(png[at])) << 24) |
           (std::uint32_t(std::uint8_t(png[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(png[at + 2])) << 8) |
           std::uint32_t(std::uint8_t(png[at + 3]));
  };
  // The signature takes 8 bytes and the chunk's length and type 4 each, so width starts at 16,
  // height at 20, depth is at 24 and colour type at 25. That makes 26 bytes the least that can be
  // read.
  if (png.size() < 26) return {};
  return {be32(16), be32(20), std::uint8_t(png[24]), std::uint8_t(png[25])};
}

TEST_F(InstallTest, PutsEveryPieceInTheUsualPlaces) {
  EXPECT_TRUE(fs::is_regular_file(exe()));
  EXPECT_TRUE((fs::status(exe()).permissions() & fs::perms::others_exec) != fs::perms::none);
  const fs::path assets = prefix_ / "share" / "games" / "valomir";
  for (const char* piece : {"string.txt", "LlistaES.txt", "LlistaEN.txt", "scenes/MainScene.json"})
    EXPECT_TRUE(fs::is_regular_file(assets / piece)) << piece;
  // The fonts are the system's, not a second copy.
  EXPECT_FALSE(fs::exists(assets / "fonts"));

  // slurp gives an empty text for a missing file, so the checks on content also fail when the file
  // was not installed.
  const std::string desktop =
      slurp(prefix_ / "share" / "applications" / "com.lumor.valomir.desktop");
  EXPECT_THAT(desktop, StartsWith("[Desktop Entry]\n"));
  // The newline at the end of each entry pins the whole value: \"Exec=valomir\" followed by an
  // argument would not match.
  for (const char* line : {"Type=Application\n", "Name=Valomir\n", "Exec=valomir\n",
                           "Icon=com.lumor.valomir\n", "Terminal=false\n"})
    EXPECT_THAT(desktop, HasSubstr(line));
  EXPECT_THAT(desktop, ::testing::ContainsRegex("Categories=[^\n]*Game;"));
  EXPECT_THAT(slurp(prefix_ / "share" / "metainfo" / "com.lumor.valomir.metainfo.xml"),
              HasSubstr("<launchable type=\"desktop-id\">com.lumor.valomir.desktop</launchable>"));

  // The icon theme's folder name is a promise about the picture's size; the theme wants
  // 8-bit RGBA.
  for (std::uint32_t size : {48u, 64u, 128u, 256u}) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    const fs::path icon =
        prefix_ / "share" / "icons" / "hicolor" / folder / "apps" / "com.lumor.valomir.png";
    SCOPED_TRACE(folder);
    // Asserted first, so that pngHeader gets more than 100 bytes and the size checks below compare
    // numbers from a real PNG.
    ASSERT_TRUE(looksLikePng(icon));
    const PngHeader h = pngHeader(slurp(icon));
    EXPECT_EQ(h.width, size);
    EXPECT_EQ(h.height, size);
    EXPECT_EQ(h.depth, 8);
    EXPECT_EQ(h.colourType, 6) << "RGBA";
  }
  EXPECT_THAT(slurp(prefix_ / "share/icons/hicolor/scalable/apps/com.lumor.valomir.svg"),
              HasSubstr("<svg"));

  const fs::path doc = prefix_ / "share" / "doc" / "valomir";
  EXPECT_TRUE(fs::is_regular_file(doc / "settings.example.json"));
  EXPECT_THAT(
      slurp(doc / "copyright"),
      StartsWith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"));
  // These two bytes open every gzip stream, so plain text merely named .gz fails.
  for (const fs::path& gz : {doc / "changelog.gz", prefix_ / "share/man/man6/valomir.6.gz"})
    EXPECT_THAT(slurp(gz), StartsWith("\x1f\x8b")) << gz;
  EXPECT_THAT(slurp(prefix_ / "share/bash-completion/completions/valomir"),
              HasSubstr("complete -F _valomir valomir"));
}

TEST_F(InstallTest, FindsItsOwnAssetsWithoutAnyEnvironment) {
  auto paths = runInstalled({"--paths"});
  ASSERT_EQ(paths.exitCode, 0) << paths.err;
  // The expected path has its symbolic links resolved, which matters when the temp folder is
  // itself reached through a link. The newline in the check below stops a longer path from
  // matching.
  const fs::path assets = fs::weakly_canonical(prefix_ / "share" / "games" / "valomir");
  EXPECT_THAT(paths.out, HasSubstr("assets folder: " + assets.string() + "\n"));
  // The folders of a person's session follow the XDG defaults under the home.
  const fs::path home = home_.path();
  EXPECT_THAT(paths.out, HasSubstr("data folder: " + (home / ".local/share/valomir").string()));
  EXPECT_THAT(paths.out,
              HasSubstr("settings file: " + (home / ".config/valomir/settings.json").string()));
}

TEST_F(InstallTest, DrawsTheStartScreenFromTheInstalledAssets) {
  // The home is empty at this point, so the prefs.sqlite looked for at the end can only come from
  // this run.
  const fs::path shot = home_.path() / "start.png";
  auto r = runInstalled({"--screenshot", shot.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(looksLikePng(shot));
  EXPECT_THAT(r.err, ::testing::Not(HasSubstr("cannot be read")));
  // The progress of this first run went where --paths said.
  EXPECT_TRUE(fs::exists(home_.path() / ".local/share/valomir/prefs.sqlite"));
}

TEST_F(InstallTest, AnswersHelpAndVersionAsALinuxProgram) {
  auto version = runInstalled({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  // The number is taken from AppInfo rather than written here, so a new version needs no change in
  // this test.
  EXPECT_THAT(version.out, StartsWith("valomir " + engine::AppInfo().version + "\nCopyright (C) "));
  EXPECT_THAT(version.out, HasSubstr("License GPLv3+"));
  EXPECT_EQ(version.err, "");

  // The GNU form: usage line, one-line description, the options, where to report bugs.
  for (const char* asked : {"--help", "-h"}) {
    auto help = runInstalled({asked});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.err, "");
    const auto lines = linesOf(help.out);
    // Three lines are the least that leave the usage, the description and the bug address each a
    // line of its own, and they make lines[1] and back() valid.
    ASSERT_GE(lines.size(), 3u) << help.out;
    EXPECT_EQ(lines[0], "Usage: valomir [OPTION]...");
    // MatchesRegex has to match the whole line: a capital first, and a full stop only at the end.
    EXPECT_THAT(lines[1], ::testing::MatchesRegex("[A-Z][^.]+\\."));
    for (const char* option :
         {"-h, --help", "--headless", "--drive", "--paths", "--screenshot=FILE", "--version"})
      EXPECT_THAT(help.out, HasSubstr(option));
    EXPECT_THAT(lines.back(), ::testing::MatchesRegex("Report bugs to: .+@.+"));
  }

  auto bad = runInstalled({"--no-such-option"});
  // A wrong option gives 2, apart from the 1 given when there is no display. The complaint goes to
  // stderr, so stdout stays empty for whoever reads it through a pipe.
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_THAT(bad.err, HasSubstr("--no-such-option"));
}

// The README's user install shares its prefix with the player's data home (~/.local):
// taking every installed file away again must leave the progress as it was.
TEST(UserInstallTest, RemovingTheInstallLeavesTheProgress) {
  // This test makes its own install because it deletes the files again, which would ruin the tree
  // the InstallTest suite shares.
  ScratchDir home;
  const fs::path prefix = home.path() / ".local";
  auto install = shell("cmake --install '" + std::string(VALOMIR_BINARY_DIR) + "' --prefix '" +
                           prefix.string() + "'",
                       home.path());
  ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
  // The list is taken before the game first runs, so it holds only what cmake put there. Taken
  // later, it would include the progress file and the removal below would delete it.
  std::vector<fs::path> installed;
  for (const auto& entry : fs::recursive_directory_iterator(prefix))
    if (!entry.is_directory()) installed.push_back(entry.path());
  // With HOME at `home`, the default data folder falls inside the install prefix. The slash added
  // in the check keeps a neighbour whose name merely begins with \"valomir\" from counting.
  const fs::path data = prefix / "share" / "valomir";
  for (const fs::path& file : installed)
    EXPECT_THAT(file.string(), Not(StartsWith(data.string() + "/")))
        << "installed into the data folder";

  const fs::path shot = home.path() / "start.png";
  auto run = runChild((prefix / "bin" / "valomir").string(),
                      sessionOptions(home.path(), {"--screenshot", shot.string()}), home.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const fs::path progress = data / "prefs.sqlite";
  ASSERT_TRUE(fs::is_regular_file(progress));
  const std::string before = slurp(progress);

  // Only files are removed and the folders stay. fs::remove throws on an error, so a failed
  // removal ends the test.
  for (const fs::path& file : installed) fs::remove(file);
  EXPECT_FALSE(fs::exists(prefix / "bin" / "valomir"));
  ASSERT_TRUE(fs::is_regular_file(progress));
  EXPECT_EQ(slurp(progress), before);
}

// The package's name for a shared library the executable needs, from dpkg's own records.
std::string packageOf(const std::string& library, const fs::path& scratch) {
  // ldconfig gives the path of the first 64-bit entry with this name, readlink follows its links
  // to the real file, and dpkg -S names the owner. A reply such as \"libc6:amd64: /usr/lib/...\"
  // is cut at the first colon to \"libc6\". Errors are dropped, so an unowned library gives an
  // empty name.
  auto r = shell("dpkg -S \"$(readlink -f \"$(ldconfig -p | awk '$1 == \"" + library +
                     "\" && /x86-64|64bit/ {print $NF; exit}')\")\" 2>/dev/null | cut -d: -f1",
                 scratch);
  std::string name = r.out;
  while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) name.pop_back();
  return name;
}

TEST(PackageTest, TheDebDependsOnThePackageOfEveryLinkedLibrary) {
  ScratchDir scratch;
  if (shell("command -v dpkg-deb && command -v cpack && command -v objdump", scratch.path())
          .exitCode != 0)
    GTEST_SKIP() << "dpkg-deb, cpack or objdump is missing";
  // Running from the scratch folder with -B keeps the packing output out of the build tree.
  // Packing may take 240 seconds, twice the usual limit.
  auto pack = shell("cd '" + scratch.path().string() + "' && cpack --config '" +
                        std::string(VALOMIR_BINARY_DIR) + "/CPackConfig.cmake' -G DEB -B '" +
                        scratch.path().string() + "/out'",
                    scratch.path(), 240);
  ASSERT_EQ(pack.exitCode, 0) << pack.out << pack.err;
  // The pattern does not pick up the debugging-symbols package, whose name ends in .ddeb.
  auto found = shell("ls '" + scratch.path().string() + "'/out/*.deb", scratch.path());
  ASSERT_EQ(found.exitCode, 0) << found.err;
  const std::string deb = linesOf(found.out).at(0);

  auto depends = shell("dpkg-deb -f '" + deb + "' Depends", scratch.path());
  ASSERT_EQ(depends.exitCode, 0);
  std::set<std::string> declared;
  // \"libc6 (>= 2.34)\" yields \"libc6\" and also \"2.34\". The stray version numbers do no harm,
  // because the set is only asked for package names.
  std::regex name("[a-z0-9][a-z0-9+.-]*");
  for (std::sregex_iterator it(depends.out.begin(), depends.out.end(), name), end; it != end; ++it)
    declared.insert(it->str());
  EXPECT_TRUE(declared.count("espeak-ng-data")) << "the speech engine has no voices without it";

  auto needed =
      shell("objdump -p '" + std::string(VALOMIR_EXECUTABLE) + "' | awk '/NEEDED/ {print $2}'",
            scratch.path());
  ASSERT_EQ(needed.exitCode, 0);
  const auto libraries = linesOf(needed.out);
  // The exit code above is awk's, so a failing objdump shows only as an empty list, with which the
  // loops below would check nothing.
  ASSERT_FALSE(libraries.empty());
  // A loop of its own, so the whole list is searched for sanitizers before any library is compared
  // with the declared packages.
  for (const std::string& library : libraries)
    if (library.rfind("libasan", 0) == 0 || library.rfind("libubsan", 0) == 0)
      GTEST_SKIP() << "a sanitizer build is never packaged";
  for (const std::string& library : libraries) {
    const std::string package = packageOf(library, scratch.path());
    if (package.empty()) continue;  // not from a package on this machine (a local build)
    EXPECT_TRUE(declared.count(package)) << library << " comes from " << package;
  }

  // Stripped and hardened; the symbols went into the debugging-symbols package beside it.
  const fs::path root = scratch.path() / "root";
  // Unpacking with -x only writes the files under root; nothing is installed and no root rights
  // are needed.
  ASSERT_EQ(shell("dpkg-deb -x '" + deb + "' '" + root.string() + "'", scratch.path()).exitCode, 0);
  const std::string packed = (root / "usr/games/valomir").string();
  auto sections = shell("readelf -SW '" + packed + "'", scratch.path());
  ASSERT_EQ(sections.exitCode, 0) << sections.err;
  EXPECT_THAT(sections.out, Not(HasSubstr(".debug_info")));
  // Stripping removes .symtab but leaves .dynsym, which the loader needs and which the symbol
  // checks below read.
  EXPECT_THAT(sections.out, Not(HasSubstr(".symtab")));
  // One call prints the file header, the dynamic section and the program headers, which the next
  // three checks search in turn.
  auto dynamic = shell("readelf -hdlW '" + packed + "'", scratch.path());
  EXPECT_THAT(dynamic.out, ::testing::ContainsRegex("Type: +DYN")) << "not position-independent";
  EXPECT_THAT(dynamic.out, HasSubstr("GNU_RELRO"));
  // Immediate binding can be recorded in either flags entry, so either is accepted. Together with
  // RELRO it lets the loader make the resolved addresses read-only before the program starts.
  EXPECT_THAT(dynamic.out, ::testing::ContainsRegex("FLAGS[^\n]*BIND_NOW|FLAGS_1[^\n]*NOW"));
  auto symbols = shell("readelf --dyn-syms -W '" + packed + "'", scratch.path());
  // Code built with stack protection imports this function, and fortified calls import names such
  // as __memcpy_chk. Both therefore show among the dynamic symbols of a stripped file.
  EXPECT_THAT(symbols.out, HasSubstr("__stack_chk_fail"));
  EXPECT_THAT(symbols.out, ::testing::ContainsRegex("__[a-z]+_chk@")) << "no fortified call";
  auto debug =
      shell("dpkg-deb -c \"$(ls '" + scratch.path().string() + "'/out/*.ddeb)\"", scratch.path());
  EXPECT_EQ(debug.exitCode, 0) << debug.err;
  EXPECT_THAT(debug.out, HasSubstr("./usr/lib/debug/.build-id/"));

  auto contents = shell("dpkg-deb -c '" + deb + "'", scratch.path());
  for (const char* file :
       {"./usr/games/valomir", "./usr/share/games/valomir/string.txt",
        "./usr/share/applications/com.lumor.valomir.desktop",
        "./usr/share/icons/hicolor/256x256/apps/com.lumor.valomir.png",
        "./usr/share/doc/valomir/copyright", "./usr/share/man/man6/valomir.6.gz"})
    EXPECT_THAT(contents.out, HasSubstr(file));
  // The package puts the executable in usr/games, while a plain install with a prefix puts it in
  // bin.
  EXPECT_THAT(contents.out, Not(HasSubstr("./usr/bin/")));
  EXPECT_THAT(contents.out, Not(HasSubstr(".ttf")));
}

}  // namespace
}  // namespace valomir::release
