// Links, clipboard and installed applications on the desktop.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/Log.h"
#include "engine/Os.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the length of a scope, then puts the old value back. It changes
// the whole process, so code run in that scope, and programs started from it, see the new value.
class EnvVar {
 public:
  EnvVar(const char* name, const std::string& value) : name_(name) {
    // The old text is copied before setenv, which may invalidate the pointer from getenv. had_
    // tells a variable that was empty from one that was not set, which must be removed again.
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    setenv(name, value.c_str(), 1);
  }
  ~EnvVar() {
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Kept as a pointer, so the name must outlive the object; the tests pass literals.
  const char* name_;
  std::string old_;
  bool had_ = false;
};

// Gives each test an empty folder of its own and a log that keeps lines below Error off stderr.
// The process id and the test's name make the folder unique, and leftovers under the same name are
// removed first.
class OsTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        fs::temp_directory_path() / ("valomir-os-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    log_.setStderrLevel(engine::LogLevel::Error);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
  engine::Log log_;
};

}  // namespace

// http and https need "//" after the colon and mailto needs an address; letter case does not
// matter. Other schemes, plain paths, a leading space and control characters (newline, 0x7f) are
// refused.
TEST(Os, IsOpenableUrl) {
  struct Case {
    const char* url;
    bool ok;
  };
  const Case cases[] = {
      {"http://lumor.example/valomir", true},
      {"https://play.google.com/store/apps/details?id=com.lumor.valomir", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"mailto:support@lumor.example?subject=Valomir%20problem", true},
      {"MailTo:a@b.example", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"market://details?id=com.lumor.valomir", false},
      {"itms-apps://itunes.apple.com/app/id1", false},
      {"", false},
      {"http:", false},
      {"https:/x", false},
      {"mailto:", false},
      {"://nothing", false},
      {"/usr/bin/xterm", false},
      {"-e http://x", false},
      {"https://x.example/\nsecond", false},
      {"https://x.example/\x7f", false},
      {" https://x.example", false},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::isOpenableUrl(c.url), c.ok) << c.url;
}

TEST_F(OsTest, RefusedLinksAreLoggedAndNotRemembered) {
  engine::DesktopOs os(log_);
  // With launching off, openUrl still checks and remembers the link and returns true, so the test
  // can run without a browser.
  os.setLaunchEnabled(false);
  EXPECT_TRUE(os.openUrl("https://lumor.example/a"));
  EXPECT_EQ(os.lastOpened(), "https://lumor.example/a");
  // Drops whatever the accepted link logged, so that the single line counted below belongs to the
  // refusal.
  log_.takeRecent();
  EXPECT_FALSE(os.openUrl("file:///etc/passwd"));
  EXPECT_EQ(os.lastOpened(), "https://lumor.example/a");
  const auto lines = log_.takeRecent();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("WARN os: refused", 0), 0u) << lines[0];
}

TEST_F(OsTest, LinkReachesTheOpenerAsOneArgumentWithoutAShell) {
  // A stand-in opener that records its arguments, one per line.
  const fs::path bin = dir_ / "bin";
  fs::create_directories(bin);
  const fs::path record = dir_ / "args.txt";
  {
    // The inner block closes the script before it is run; Linux refuses to execute a file that is
    // still open for writing. The script writes to a .tmp file and renames it, so the record
    // appears complete or not at all.
    std::ofstream script(bin / "xdg-open");
    script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " << record.string()
           << ".tmp\nmv " << record.string() << ".tmp " << record.string() << "\n";
  }
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  EnvVar path("PATH", bin.string() + ":" + std::getenv("PATH"));

  engine::DesktopOs os(log_);
  // If a shell read this link, $(touch ...) or the part after the semicolon would create a file,
  // and the spaces would split it into several arguments, each on its own line in the record.
  const std::string link = "https://x.example/?q=$(touch " + (dir_ / "pwned").string() +
                           ")&b=`id`;touch " + (dir_ / "pwned2").string();
  ASSERT_TRUE(os.openUrl(link));
  // The opener runs as a separate process and may finish after openUrl has returned, so the record
  // is awaited for up to 10 seconds.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fs::exists(record) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(fs::exists(record));
  std::ifstream in(record);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), link + "\n");
  EXPECT_FALSE(fs::exists(dir_ / "pwned"));
  EXPECT_FALSE(fs::exists(dir_ / "pwned2"));
}

// The opener (and the browser it starts) gets stdin, stdout and stderr only: not the log
// file open for writing, nor any other descriptor of the game.
TEST_F(OsTest, TheOpenerInheritsNoDescriptorButTheStandardThree) {
  const fs::path bin = dir_ / "bin";
  fs::create_directories(bin);
  const fs::path record = dir_ / "fds.txt";
  {
    std::ofstream script(bin / "xdg-open");
    // $$ is the script's own process id, so the loop lists the descriptors that the script holds,
    // one "number target" pair per line.
    script << "#!/bin/sh\nfor f in /proc/$$/fd/*; do printf '%s %s\\n' \"${f##*/}\" "
              "\"$(readlink \"$f\")\"; done > "
           << record.string() << ".tmp\nmv " << record.string() << ".tmp " << record.string()
           << "\n";
  }
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  EnvVar path("PATH", bin.string() + ":" + std::getenv("PATH"));
  log_.openFile(dir_ / "game.log");  // the game's log, open for writing
  // Opened without O_CLOEXEC, so it would pass to the opener unless the launch takes care to close
  // it.
  const int spare = ::open((dir_ / "spare.txt").c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(spare, 0);

  engine::DesktopOs os(log_);
  ASSERT_TRUE(os.openUrl("https://x.example/"));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fs::exists(record) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ::close(spare);
  ASSERT_TRUE(fs::exists(record));
  std::ifstream in(record);
  std::string fd, target;
  while (in >> fd >> target) {
    // The script's shell has descriptors of its own, such as the redirected record, so the test
    // looks for the two files of the game and does not count entries.
    EXPECT_EQ(target.find("game.log"), std::string::npos) << "fd " << fd << " -> " << target;
    EXPECT_EQ(target.find("spare.txt"), std::string::npos) << "fd " << fd << " -> " << target;
  }
}

// sys1 holds no entry and "relative" is no absolute path, so the search must go on past both to
// find the application in sys2.
TEST_F(OsTest, IsAppInstalledLooksInXdgFolders) {
  fs::create_directories(dir_ / "home" / "applications");
  fs::create_directories(dir_ / "sys1" / "applications");
  fs::create_directories(dir_ / "sys2" / "applications");
  std::ofstream(dir_ / "home" / "applications" / "com.lumor.otherquiz.desktop")
      << "[Desktop Entry]";
  std::ofstream(dir_ / "sys2" / "applications" / "org.example.Game-2_b.desktop")
      << "[Desktop Entry]";
  // Lies two levels above home/applications, exactly where the id "../../outside" would lead if it
  // were simply joined to the folder.
  std::ofstream(dir_ / "outside.desktop") << "[Desktop Entry]";
  EnvVar home("XDG_DATA_HOME", (dir_ / "home").string());
  EnvVar system("XDG_DATA_DIRS",
                (dir_ / "sys1").string() + ":relative:" + (dir_ / "sys2").string());
  engine::DesktopOs os(log_);
  struct Case {
    std::string id;
    bool installed;
  };
  const Case cases[] = {
      {"com.lumor.otherquiz", true},
      {"org.example.Game-2_b", true},
      {"com.lumor.absent", false},
      {"../outside", false},
      {"../../outside", false},
      {"applications/com.lumor.otherquiz", false},
      {"com.lumor.otherquiz.desktop", false},
      {"", false},
      {"a b", false},
  };
  for (const auto& c : cases) EXPECT_EQ(os.isAppInstalled(c.id), c.installed) << c.id;
}

TEST_F(OsTest, ClipboardWithAndWithoutVideo) {
  engine::DesktopOs os(log_);
  // The first half needs SDL video to be off: the text must then be kept without SDL's clipboard.
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  EXPECT_TRUE(os.setClipboard("I scored 7300 in Valomir!"));
  EXPECT_EQ(os.clipboard(), "I scored 7300 in Valomir!");

  // Must be set before video starts, as SDL chooses its driver then; "dummy" needs no display.
  EnvVar driver("SDL_VIDEODRIVER", "dummy");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  EXPECT_TRUE(os.setClipboard("through SDL"));
  EXPECT_EQ(os.clipboard(), "through SDL");
  // Asking SDL directly shows that the text got there and was not just kept by DesktopOs. SDL
  // allocates the copy, so it is released with SDL_free.
  char* sdl = SDL_GetClipboardText();
  EXPECT_STREQ(sdl, "through SDL");
  SDL_free(sdl);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
