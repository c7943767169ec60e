// The game in a real SDL window on an X server of its own (Xvfb, on a free display found
// with -displayfd), played with real X events (xdotool: pointer moves, clicks, keys, window
// resizes) and looked at through the server's frame buffer (Xvfb -fbdir keeps the screen
// as an XWD file, read back here). Where a button is, is asked of the same scenes built in
// this process at the window's size. What was played is read from the game's store after
// it quit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/AppContext.h"
#include "app/CommandLine.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/SqlitePrefStore.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;

std::optional<fs::path> onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string list = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = list.find(':', start);
    const fs::path candidate =
        fs::path(list.substr(start, end == std::string::npos ? std::string::npos : end - start)) /
        program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return std::nullopt;
}

// Starts `argv` with `env`; stdout goes to `out` (a pipe end) or /dev/null, stderr to /dev/null.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, int out = -1,
            int keep = -1) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (out >= 0)
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  else
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  (void)keep;  // an inherited descriptor stays open across exec (no FD_CLOEXEC on it)
  std::vector<char*> args, envs;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const auto& e : env) envs.push_back(const_cast<char*>(e.c_str()));
  envs.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envs.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Runs a command to its end and gives its standard output.
std::string capture(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  int p[2];
  if (pipe(p) != 0) return {};
  const pid_t pid = spawn(argv, env, p[1]);
  close(p[1]);
  std::string out;
  char buf[512];
  for (ssize_t n; (n = read(p[0], buf, sizeof buf)) > 0;) out.append(buf, buf + n);
  close(p[0]);
  int status = 0;
  if (pid > 0) waitpid(pid, &status, 0);
  return out;
}

// One frame of the X screen: 8-bit red, green and blue per pixel.
struct Frame {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  const std::uint8_t* at(int x, int y) const {
    return &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
  }
};

std::uint32_t be32(const std::string& d, std::size_t at) {
  return (std::uint32_t(std::uint8_t(d[at])) << 24) |
         (std::uint32_t(std::uint8_t(d[at + 1])) << 16) |
         (std::uint32_t(std::uint8_t(d[at + 2])) << 8) | std::uint32_t(std::uint8_t(d[at + 3]));
}

// The screen as Xvfb keeps it in -fbdir: an XWD file (big-endian header, then the colour
// map, then ZPixmap rows of 32-bit pixels).
std::optional<Frame> readXwd(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (d.size() < 100) return std::nullopt;
  const std::uint32_t headerSize = be32(d, 0), width = be32(d, 16), height = be32(d, 20),
                      byteOrder = be32(d, 28), bitsPerPixel = be32(d, 44),
                      bytesPerLine = be32(d, 48), red = be32(d, 56), green = be32(d, 60),
                      blue = be32(d, 64), colours = be32(d, 76);
  if (bitsPerPixel != 32) return std::nullopt;
  const std::size_t start = headerSize + static_cast<std::size_t>(colours) * 12;
  if (d.size() < start + static_cast<std::size_t>(bytesPerLine) * height) return std::nullopt;
  auto shiftOf = [](std::uint32_t mask) {
    int s = 0;
    while (mask && !(mask & 1)) {
      mask >>= 1;
      ++s;
    }
    return s;
  };
  Frame f;
  f.width = static_cast<int>(width);
  f.height = static_cast<int>(height);
  f.rgb.resize(static_cast<std::size_t>(width) * height * 3);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::size_t at = start + static_cast<std::size_t>(y) * bytesPerLine + x * 4;
      std::uint32_t px = 0;
      for (int i = 0; i < 4; ++i) {
        const std::uint32_t b = std::uint8_t(d[at + i]);
        px |= byteOrder == 0 ? b << (8 * i) : b << (8 * (3 - i));
      }
      std::uint8_t* o = &f.rgb[(static_cast<std::size_t>(y) * width + x) * 3];
      o[0] = static_cast<std::uint8_t>((px & red) >> shiftOf(red));
      o[1] = static_cast<std::uint8_t>((px & green) >> shiftOf(green));
      o[2] = static_cast<std::uint8_t>((px & blue) >> shiftOf(blue));
    }
  }
  return f;
}

bool near(const std::uint8_t* p, int r, int g, int b, int tolerance) {
  return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
         std::abs(p[2] - b) <= tolerance;
}

class RealWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool"})
      if (!onPath(tool)) GTEST_SKIP() << tool << " is not installed (tools/setup.sh adds it)";
    dir_ = fs::temp_directory_path() /
           ("valomir-window-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "fb");
    fs::create_directories(dir_ / "home");
    startServer();
  }
  void TearDown() override {
    if (game_ > 0) {
      kill(game_, SIGKILL);
      waitpid(game_, nullptr, 0);
    }
    if (server_ > 0) {
      kill(server_, SIGTERM);
      waitpid(server_, nullptr, 0);
    }
    fs::remove_all(dir_);
  }

  void startServer() {
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    server_ = spawn({"Xvfb", "-displayfd", std::to_string(p[1]), "-screen", "0", "1400x1000x24",
                     "-nolisten", "tcp", "-fbdir", (dir_ / "fb").string()},
                    {"PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "")});
    close(p[1]);
    ASSERT_GT(server_, 0);
    std::string number;
    pollfd pfd{p[0], POLLIN, 0};
    char c;
    while (poll(&pfd, 1, 10000) > 0 && read(p[0], &c, 1) == 1 && c != '\n') number += c;
    close(p[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not say its display";
    display_ = ":" + number;
  }
  std::vector<std::string> env() const {
    return {"DISPLAY=" + display_,
            "PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : ""),
            "HOME=" + (dir_ / "home").string(),
            "XDG_CONFIG_HOME=" + (dir_ / "home").string(),
            "XDG_RUNTIME_DIR=" + (dir_ / "home").string(),
            "SDL_VIDEODRIVER=x11",
            "SDL_AUDIODRIVER=dummy"};
  }
  void startGame(const std::string& lang) {
    game_ = spawn({VALOMIR_EXECUTABLE, "--data-dir", (dir_ / "data").string(), "--settings",
                   (dir_ / "none.json").string(), "--assets", VALOMIR_SOURCE_ASSETS_DIR, "--lang",
                   lang, "--seed", "5"},
                  env());
    ASSERT_GT(game_, 0);
    for (int i = 0; i < 100 && window_.empty(); ++i) {
      std::this_thread::sleep_for(100ms);
      std::string found = capture({"xdotool", "search", "--name", "Valomir"}, env());
      if (auto nl = found.find('\n'); nl != std::string::npos) window_ = found.substr(0, nl);
    }
    ASSERT_FALSE(window_.empty()) << "no game window appeared";
    xdo({"windowfocus", "--sync", window_});
    std::this_thread::sleep_for(1500ms);  // the start-up gift's toast goes
    shadow("MainScene");
  }
  void xdo(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    capture(args, env());
  }
  // The window's place and size on the X screen.
  void geometry(int& x, int& y, int& w, int& h) {
    const std::string out = capture({"xdotool", "getwindowgeometry", "--shell", window_}, env());
    auto value = [&](const std::string& key) {
      auto at = out.find(key + "=");
      return at == std::string::npos ? 0 : std::atoi(out.c_str() + at + key.size() + 1);
    };
    x = value("X");
    y = value("Y");
    w = value("WIDTH");
    h = value("HEIGHT");
  }
  // The scene `name` as this process builds it at the window's size, for where things are.
  void shadow(const std::string& name) {
    int x, y, w, h;
    geometry(x, y, w, h);
    std::string error;
    auto options = valomir::CommandLine::parse(
        {"--headless", "--data-dir", (dir_ / "shadow").string(), "--settings",
         (dir_ / "none.json").string(), "--assets", VALOMIR_SOURCE_ASSETS_DIR, "--lang", "en"},
        error);
    ASSERT_TRUE(options) << error;
    shadow_ = std::make_unique<valomir::AppContext>(*options);
    shadow_->log().setStderrLevel(engine::LogLevel::Error);
    shadow_->ctx().screen->setSize(w, h);
    ASSERT_TRUE(shadow_->engine().loadSceneNow(name));
    shadow_->engine().advance(0.5);
  }
  // Clicks the centre of the object named `name` in the shadow scene, in the real window.
  void clickOn(const std::string& name) {
    engine::GameObject* o = shadow_->engine().scene()->findByName(name);
    ASSERT_NE(o, nullptr) << name;
    int x, y, w, h;
    geometry(x, y, w, h);
    const engine::Affine2 m = o->worldMatrix();
    const engine::CanvasLayout l = engine::Renderer::layout(shadow_->engine().scene(), w, h);
    const engine::Vec2 p = l.toPixels({m.tx, m.ty});
    xdo({"mousemove", "--window", window_, std::to_string(static_cast<int>(p.x)),
         std::to_string(static_cast<int>(p.y)), "click", "1"});
    std::this_thread::sleep_for(250ms);
  }
  void key(const std::string& keysym, std::chrono::milliseconds after = 250ms) {
    xdo({"key", keysym});
    std::this_thread::sleep_for(after);
  }
  bool running() { return game_ > 0 && waitpid(game_, nullptr, WNOHANG) == 0; }
  // Waits for the game to end; its exit code, or -1 when it did not end.
  int waitForExit(std::chrono::milliseconds limit) {
    for (auto waited = 0ms; waited < limit; waited += 50ms) {
      int status = 0;
      if (waitpid(game_, &status, WNOHANG) == game_) {
        game_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(50ms);
    }
    return -1;
  }
  // The window's pixels now.
  std::optional<Frame> window() {
    std::this_thread::sleep_for(300ms);
    auto screen = readXwd(dir_ / "fb" / "Xvfb_screen0");
    if (!screen) return std::nullopt;
    int x, y, w, h;
    geometry(x, y, w, h);
    Frame f;
    f.width = w;
    f.height = h;
    f.rgb.resize(static_cast<std::size_t>(w) * h * 3);
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        const int sx = std::clamp(x + i, 0, screen->width - 1),
                  sy = std::clamp(y + j, 0, screen->height - 1);
        std::copy_n(screen->at(sx, sy), 3, &f.rgb[(static_cast<std::size_t>(j) * w + i) * 3]);
      }
    return f;
  }
  // The finished games the game stored, read once it quit.
  json history() {
    engine::Log log;
    auto store = engine::SqlitePrefStore::open(dir_ / "data" / "prefs.sqlite", log);
    if (!store) return json::array();
    json h = json::parse(store->getString("stats_history", "[]"), nullptr, false);
    return h.is_discarded() ? json::array() : h;
  }
  // Ten typed answers: `typeOne` types (and answers) one, then the next question is asked.
  void tenQuestions(const std::function<void(int)>& typeOne, const std::function<void()>& next) {
    for (int q = 0; q < 10; ++q) {
      SCOPED_TRACE("question " + std::to_string(q + 1));
      typeOne(q);
      std::this_thread::sleep_for(1400ms);  // the one-second reveal
      next();
      std::this_thread::sleep_for(500ms);
    }
  }

  fs::path dir_;
  pid_t server_ = -1, game_ = -1;
  std::string display_, window_;
  std::unique_ptr<valomir::AppContext> shadow_;
};

TEST_F(RealWindow, ResizedToPortraitInAQuestionThePictureFillsTheWidth) {
  startGame("en");
  key("1");
  key("Return", 800ms);
  xdo({"windowsize", "--sync", window_, "1280", "720"});
  auto wide = window();
  ASSERT_TRUE(wide);
  ASSERT_EQ(wide->width, 1280);
  // The bars' colour at the left edge, then how much of a row through the middle is picture.
  auto pictureShare = [](const Frame& f) {
    const std::uint8_t* bar = f.at(0, f.height / 2);
    const bool barred = near(bar, 0x1D, 0x3F, 0x7A, 6);
    int picture = 0;
    for (int x = 0; x < f.width; ++x)
      picture += !(barred && near(f.at(x, f.height * 6 / 10), 0x1D, 0x3F, 0x7A, 6));
    return static_cast<double>(picture) / f.width;
  };
  EXPECT_LT(pictureShare(*wide), 0.4) << "landscape: the upright picture between bars";
  xdo({"windowsize", "--sync", window_, "400", "700"});
  auto narrow = window();
  ASSERT_TRUE(narrow);
  ASSERT_EQ(narrow->width, 400);
  EXPECT_GT(pictureShare(*narrow), 0.97) << "portrait: the picture fills the width";
  // Too small a window is held at the smallest legible size.
  xdo({"windowsize", "--sync", window_, "300", "300"});
  std::this_thread::sleep_for(500ms);
  int x, y, w, h;
  geometry(x, y, w, h);
  EXPECT_EQ(w, engine::Screen::kMinWidth);
  EXPECT_EQ(h, engine::Screen::kMinHeight);
  // The focus ring shows on Tab: its orange band appears in the frame.
  auto ringPixels = [](const Frame& f) {
    int n = 0;
    for (int j = 0; j < f.height; ++j)
      for (int i = 0; i < f.width; ++i) n += near(f.at(i, j), 0xF5, 0xA6, 0x24, 8);
    return n;
  };
  auto before = window();
  key("Tab");
  auto after = window();
  ASSERT_TRUE(before && after);
  EXPECT_GT(ringPixels(*after), ringPixels(*before) + 200) << "the ring is drawn";
  EXPECT_TRUE(running());
}

// A fresh installation signs in at start; the leaderboards open by a pointer click on their
// button and the achievements by the key A, each covering the start screen with its white
// overlay until Escape closes it; Escape then quits, with the sign-in stored.
TEST_F(RealWindow, StartScreenSignsInAndOpensTheBoardsByPointerAndKeys) {
  startGame("en");
  std::this_thread::sleep_for(3500ms);  // past the first-run gift's toast
  shadow("MainScene");
  auto whiteShare = [](const Frame& f) {
    int n = 0;
    for (int j = 0; j < f.height; ++j)
      for (int i = 0; i < f.width; ++i) n += near(f.at(i, j), 0xFF, 0xFF, 0xFF, 4);
    return static_cast<double>(n) / (f.width * f.height);
  };
  auto plain = window();
  ASSERT_TRUE(plain);
  clickOn("ButtonLeaderBoard");
  auto board = window();
  ASSERT_TRUE(board);
  EXPECT_GT(whiteShare(*board), whiteShare(*plain) + 0.25) << "the leaderboards overlay";
  key("Escape");
  auto closed = window();
  ASSERT_TRUE(closed);
  EXPECT_LT(whiteShare(*closed), whiteShare(*board) - 0.25);
  key("a");
  auto achievements = window();
  ASSERT_TRUE(achievements);
  EXPECT_GT(whiteShare(*achievements), whiteShare(*closed) + 0.25) << "the achievements overlay";
  key("Escape");
  EXPECT_TRUE(running()) << "Escape closed the overlay, not the game";
  key("Escape");
  ASSERT_EQ(waitForExit(5000ms), 0);
  engine::Log log;
  auto store = engine::SqlitePrefStore::open(dir_ / "data" / "prefs.sqlite", log);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->getInt("isFirtstTimeAutomatic", -1), 1);
  EXPECT_EQ(store->getInt("automaticSignIN", -1), 0) << "signed in at start";
}

}  // namespace
