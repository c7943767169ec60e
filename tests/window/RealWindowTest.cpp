// The game in a real SDL window on an X server of its own (Xvfb, on a free display found
// with -displayfd), played with real X events (xdotool: pointer moves, clicks, keys, window
// resizes) and looked at through the server's frame buffer (Xvfb -fbdir keeps the screen
// as an XWD file, read back here). Where a button is, and what the screen should show, is
// asked of a shadow: the same scene built in this process at the window's size and drawn by
// the same renderer. Every step waits for the window to show what the shadow shows in the
// place that matters (the next key, the next button) before it acts, so a slow machine only
// makes the test slower. What was played is read from the game's store after it quit.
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
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/AppContext.h"
#include "app/CommandLine.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/SqlitePrefStore.h"
#include "tests/window/LateWakeup.h"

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

// Starts `argv` with `env`; stdout goes to `out` (a pipe end) or /dev/null, stderr to the file
// `errors` or /dev/null.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, int out = -1,
            int keep = -1, const std::string& errors = "/dev/null") {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (out >= 0)
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  else
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0644);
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

// A rectangle of window pixels.
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class RealWindow : public ::testing::Test {
 protected:
  // How long a step may take on a loaded machine before the test gives up on it.
  static constexpr auto kPatience = 60s;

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
    painter_.reset();
    shadow_.reset();
    if (game_ > 0) {
      kill(game_, SIGKILL);
      waitpid(game_, nullptr, 0);
    }
    if (server_ > 0) {
      kill(server_, SIGTERM);
      waitpid(server_, nullptr, 0);
    }
    if (!HasFailure()) fs::remove_all(dir_);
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
    while (poll(&pfd, 1, 30000) > 0 && read(p[0], &c, 1) == 1 && c != '\n') number += c;
    close(p[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not say its display";
    display_ = ":" + number;
    // Said is not yet taking clients on a loaded machine: a first client is let in.
    ASSERT_TRUE(waitUntil([&] {
      return !capture({"xdotool", "getdisplaygeometry"}, env()).empty();
    })) << "Xvfb on "
        << display_ << " takes no clients";
    // The sanitizer build's game reports the one connection the system's D-Bus library
    // keeps for the life of the process (SDL's, for the screen saver) as a leak.
    std::ofstream(dir_ / "lsan.supp") << "leak:libdbus-1.so\n";
  }
  std::vector<std::string> env() const {
    return {"DISPLAY=" + display_,
            "PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : ""),
            "HOME=" + (dir_ / "home").string(),
            "XDG_CONFIG_HOME=" + (dir_ / "home").string(),
            "XDG_RUNTIME_DIR=" + (dir_ / "home").string(),
            "SDL_VIDEODRIVER=x11",
            "SDL_AUDIODRIVER=dummy",
            "LSAN_OPTIONS=suppressions=" + (dir_ / "lsan.supp").string()};
  }
  // Polls `done` until it holds or `limit` passes; whether it held.
  static bool waitUntil(const std::function<bool()>& done,
                        std::chrono::milliseconds limit = kPatience) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(100ms);
    }
    return true;
  }
  void startGame(const std::string& lang) {
    lang_ = lang;
    // Right after the server of the test before went, a new one on the same display number
    // now and then refuses the game's first connection ("no display", though it takes
    // xdotool's): a game that could not open its window at all is started again.
    for (int attempt = 0; attempt < 3 && window_.empty(); ++attempt) {
      game_ = spawn({VALOMIR_EXECUTABLE, "--data-dir", (dir_ / "data").string(), "--settings",
                     (dir_ / "none.json").string(), "--assets", VALOMIR_SOURCE_ASSETS_DIR, "--lang",
                     lang, "--seed", "5"},
                    env(), -1, -1, (dir_ / "game.log").string());
      ASSERT_GT(game_, 0);
      ASSERT_TRUE(waitUntil([&] {
        std::string found = capture({"xdotool", "search", "--name", "Valomir"}, env());
        if (auto nl = found.find('\n'); nl != std::string::npos) window_ = found.substr(0, nl);
        return !window_.empty() || !running();
      })) << "no game window appeared";
      if (window_.empty()) {
        std::ifstream log(dir_ / "game.log");
        const std::string text((std::istreambuf_iterator<char>(log)), {});
        ASSERT_NE(text.find("no display"), std::string::npos) << "the game ended at start:\n"
                                                              << text;
        game_ = -1;  // reaped by running()
      }
    }
    ASSERT_FALSE(window_.empty()) << "the game ended before its window appeared";
    // The top left corner of the X screen, so that a window made wide still lies on it
    // (a part off the screen is not in its frame buffer).
    xdo({"windowmove", "--sync", window_, "0", "0"});
    int x = -1, y = -1, w, h;
    EXPECT_TRUE(waitUntil([&] {
      geometry(x, y, w, h);
      return x == 0 && y == 0;
    })) << "the window stays at "
        << x << "," << y;
    xdo({"windowfocus", "--sync", window_});
    shadow("MainScene");
    // The mode buttons slide in, and the start-up gift's toast comes and goes.
    waitShows("ButtonMode1");
    waitShows("ButtonMode4");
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
  // The scene `name` as this process builds it at the window's size, settled (slides and
  // toasts over), for where things are and what they look like.
  void shadow(const std::string& name) {
    int x, y, w, h;
    geometry(x, y, w, h);
    painter_.reset();
    shadow_.reset();
    std::string error;
    auto options = valomir::CommandLine::parse(
        {"--headless", "--data-dir", (dir_ / "shadow").string(), "--settings",
         (dir_ / "none.json").string(), "--assets", VALOMIR_SOURCE_ASSETS_DIR, "--lang", lang_},
        error);
    ASSERT_TRUE(options) << error;
    shadow_ = std::make_unique<valomir::AppContext>(*options);
    shadow_->log().setStderrLevel(engine::LogLevel::Error);
    shadow_->ctx().screen->setSize(w, h);
    painter_ = std::make_unique<engine::Renderer>(*shadow_->ctx().resources, shadow_->log());
    ASSERT_TRUE(shadow_->engine().loadSceneNow(name));
    // Screens show key hints and a keyboard selection until the pointer is used: the shadow
    // learns which the player used last.
    if (pointerLast_) {
      shadow_->engine().pointerDown({-5000, -5000});
      shadow_->engine().pointerUp({-5000, -5000});
    }
    settleShadow();
  }
  void settleShadow() { shadow_->engine().advance(6.0); }
  // An object of the shadow by name, or by a path below a named object ("Dialog/Body/X").
  engine::GameObject* shadowObject(const std::string& path) {
    const auto slash = path.find('/');
    engine::GameObject* o = shadow_->engine().scene()->findByName(path.substr(0, slash));
    if (o && slash != std::string::npos) o = o->find(path.substr(slash + 1));
    return o;
  }
  // The same press in the shadow, so that it shows what the window should show next.
  void shadowClick(const std::string& name) {
    engine::GameObject* o = shadowObject(name);
    ASSERT_NE(o, nullptr) << name;
    const engine::Affine2 m = o->worldMatrix();
    shadow_->engine().pointerDown({m.tx, m.ty});
    shadow_->engine().pointerUp({m.tx, m.ty});
    settleShadow();
  }
  void shadowKey(const std::string& name) {
    shadow_->engine().keyPressed(engine::KeyEvent{name});
    settleShadow();
  }
  // Where the object `name` of the shadow lies in the window, inset by `inset` of its size
  // on each side (rounded corners and edges left out).
  Box boxOf(const std::string& name, float inset = 0.15f) {
    Box b;
    engine::GameObject* o = shadowObject(name);
    EXPECT_NE(o, nullptr) << name;
    if (!o) return b;
    const engine::CanvasLayout l = engine::Renderer::layout(
        shadow_->engine().scene(), shadow_->ctx().screen->width(), shadow_->ctx().screen->height());
    const engine::Affine2 m = o->worldMatrix();
    const engine::Vec2 half{o->transform().size.x / 2, o->transform().size.y / 2};
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (float sx : {-1.0f, 1.0f})
      for (float sy : {-1.0f, 1.0f}) {
        const engine::Vec2 p =
            l.toPixels(m.apply({sx * half.x * (1 - 2 * inset), sy * half.y * (1 - 2 * inset)}));
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
      }
    b.x0 = static_cast<int>(minX);
    b.y0 = static_cast<int>(minY);
    b.x1 = static_cast<int>(maxX);
    b.y1 = static_cast<int>(maxY);
    return b;
  }
  // The shadow's picture now.
  std::optional<Frame> shadowFrame() {
    auto image = painter_->renderImage(shadow_->engine().scene(), shadow_->ctx().screen->width(),
                                       shadow_->ctx().screen->height());
    if (!image) return std::nullopt;
    Frame f;
    f.width = image->width;
    f.height = image->height;
    f.rgb.resize(static_cast<std::size_t>(f.width) * f.height * 3);
    for (std::size_t i = 0, n = static_cast<std::size_t>(f.width) * f.height; i < n; ++i)
      std::copy_n(&image->rgba[i * 4], 3, &f.rgb[i * 3]);
    return f;
  }
  // The share of the pixels of `box` where the window and `expected` agree.
  static double agreement(const Frame& real, const Frame& expected, Box box) {
    if (real.width != expected.width || real.height != expected.height) return 0;
    box.x0 = std::clamp(box.x0, 0, real.width);
    box.x1 = std::clamp(box.x1, 0, real.width);
    box.y0 = std::clamp(box.y0, 0, real.height);
    box.y1 = std::clamp(box.y1, 0, real.height);
    long same = 0, all = 0;
    for (int y = box.y0; y < box.y1; ++y)
      for (int x = box.x0; x < box.x1; ++x) {
        const std::uint8_t* e = expected.at(x, y);
        same += near(real.at(x, y), e[0], e[1], e[2], 40);
        ++all;
      }
    return all ? static_cast<double>(same) / all : 0;
  }
  // Waits until the window shows in `box` what `expected` shows there.
  bool waitAgrees(const Frame& expected, Box box, double share = 0.85) {
    double last = 0;
    const bool ok = waitUntil([&] {
      auto real = window();
      last = real ? agreement(*real, expected, box) : 0;
      return last >= share;
    });
    if (!ok) {
      if (auto real = window()) writePpm(*real, dir_ / "window.ppm");
      writePpm(expected, dir_ / "expected.ppm");
      ADD_FAILURE() << "the window never showed what was expected in [" << box.x0 << "," << box.y0
                    << " - " << box.x1 << "," << box.y1 << "]: " << last * 100
                    << "% alike; pictures kept in " << dir_;
    }
    return ok;
  }
  // Waits until the window shows the shadow's object `name` as the shadow draws it.
  bool waitShows(const std::string& name, double share = 0.85) {
    auto expected = shadowFrame();
    EXPECT_TRUE(expected) << "the shadow draws nothing";
    if (!expected) return false;
    SCOPED_TRACE("waiting for " + name);
    return waitAgrees(*expected, boxOf(name), share);
  }
  static void writePpm(const Frame& f, const fs::path& file) {
    std::ofstream out(file, std::ios::binary);
    out << "P6\n" << f.width << " " << f.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(f.rgb.data()),
              static_cast<std::streamsize>(f.rgb.size()));
  }
  // Clicks the centre of the shadow's object `name` in the real window (or a point `along`
  // its width from the left edge).
  void clickOn(const std::string& name, float along = 0.5f) {
    engine::GameObject* o = shadowObject(name);
    ASSERT_NE(o, nullptr) << name;
    const Box b = boxOf(name, 0);
    const int x = b.x0 + static_cast<int>((b.x1 - b.x0) * along), y = (b.y0 + b.y1) / 2;
    xdo({"mousemove", "--window", window_, std::to_string(x), std::to_string(y), "click", "1"});
    pointerLast_ = true;
  }
  void key(const std::string& keysym) {
    xdo({"key", keysym});
    pointerLast_ = false;
  }
  bool running() { return game_ > 0 && waitpid(game_, nullptr, WNOHANG) == 0; }
  // Waits for the game to end; its exit code, or -1 when it did not end.
  int waitForExit(std::chrono::milliseconds limit = kPatience) {
    int code = -1;
    waitUntil(
        [&] {
          int status = 0;
          if (waitpid(game_, &status, WNOHANG) != game_) return false;
          game_ = -1;
          code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
          return true;
        },
        limit);
    return code;
  }
  // The window's pixels now, cut out of the X screen.
  std::optional<Frame> window() {
    auto screen = readXwd(dir_ / "fb" / "Xvfb_screen0");
    if (!screen) return std::nullopt;
    int x, y, w, h;
    geometry(x, y, w, h);
    if (w <= 0 || h <= 0) return std::nullopt;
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
  // A number of the game's store, -1 when absent (read while it runs or after it quit).
  int storedInt(const std::string& key) {
    engine::Log log;
    auto store = engine::SqlitePrefStore::open(dir_ / "data" / "prefs.sqlite", log);
    return store ? store->getInt(key, -1) : -1;
  }
  // The finished games the game stored.
  json history() {
    engine::Log log;
    auto store = engine::SqlitePrefStore::open(dir_ / "data" / "prefs.sqlite", log);
    if (!store) return json::array();
    json h = json::parse(store->getString("stats_history", "[]"), nullptr, false);
    return h.is_discarded() ? json::array() : h;
  }
  // Ten typed answers. `answer` types one (in the window and in the shadow) and submits it;
  // `next` asks for the next question. Each waits for the window to be ready for it.
  void tenQuestions(const std::function<void(int)>& answer, const std::function<void()>& next) {
    for (int q = 0; q < 10; ++q) {
      SCOPED_TRACE("question " + std::to_string(q + 1));
      // Asking: the answer key is drawn where the shadow has it.
      ASSERT_TRUE(waitShows("KeyValidate"));
      answer(q);
      // The result: the next-question button is up.
      ASSERT_TRUE(waitShows("buttonNextFinish"));
      next();
    }
  }

  fs::path dir_;
  pid_t server_ = -1, game_ = -1;
  std::string display_, window_, lang_ = "en";
  bool pointerLast_ = false;
  std::unique_ptr<valomir::AppContext> shadow_;
  std::unique_ptr<engine::Renderer> painter_;  // draws the shadow as the window draws
};

TEST_F(RealWindow, AWholeGameByMouse) {
  ASSERT_NO_FATAL_FAILURE(startGame("en"));
  clickOn("ButtonMode1");
  shadow("GameSceneSelect");
  ASSERT_TRUE(waitShows("ButtonCategory2"));
  clickOn("ButtonCategory2");
  shadow("GameSceneGame1");
  tenQuestions(
      [&](int) {
        for (const char* k : {"Key2", "Key5", "KeyValidate"}) {
          clickOn(k);
          shadowClick(k);
        }
      },
      [&] {
        clickOn("buttonNextFinish");
        shadowClick("buttonNextFinish");
      });
  shadow("FinishScene");
  ASSERT_TRUE(waitShows("ButtonHome"));
  clickOn("ButtonHome");
  shadow("MainScene");
  ASSERT_TRUE(waitShows("ButtonMode1"));
  // The menu by mouse; a press outside it (on the part of a mode button it leaves free)
  // closes it and presses nothing.
  const Box closed = boxOf("ButtonMode3");
  const auto home = shadowFrame();
  ASSERT_TRUE(home);
  clickOn("ButtonMenu");
  shadowClick("ButtonMenu");
  ASSERT_TRUE(waitShows("ButtonAbout"));
  const Box menu = boxOf("VerticalLayout", 0.05f);
  const Box mode = boxOf("ButtonMode3", 0);
  ASSERT_LT(mode.x0 + 30, menu.x0) << "the mode button shows left of the menu";
  xdo({"mousemove", "--window", window_, std::to_string(mode.x0 + 15),
       std::to_string((mode.y0 + mode.y1) / 2), "click", "1"});
  shadow_->engine().pointerDown({-5000, -5000});  // closes the shadow's menu the same way
  shadow_->engine().pointerUp({-5000, -5000});
  ASSERT_TRUE(waitAgrees(*home, boxOf("VerticalLayout", 0.05f))) << "the menu closed";
  EXPECT_TRUE(waitAgrees(*home, closed)) << "and the start screen stays";
  ASSERT_TRUE(running());
  key("Escape");  // on the start screen, Escape quits
  EXPECT_EQ(waitForExit(), 0) << "the game ends cleanly";
  const json games = history();
  ASSERT_EQ(games.size(), 1u) << games.dump();
  EXPECT_EQ(games[0].value("mode", 0), 1);
  ASSERT_EQ(games[0]["answers"].size(), 10u);
  for (const auto& a : games[0]["answers"]) EXPECT_FLOAT_EQ(a.value("a", 0.0f), 25.0f);
  EXPECT_EQ(storedInt("game_mode"), 1) << "the press beside the menu did not choose mode 3";
}

TEST_F(RealWindow, AWholeGameByKeysInSpanishWithADecimalComma) {
  ASSERT_NO_FATAL_FAILURE(startGame("es"));
  key("1");
  shadowKey("1");
  shadow("GameSceneSelect");
  ASSERT_TRUE(waitShows("ButtonCategory2"));
  key("Return");  // the category the grid starts on
  shadow("GameSceneGame1");
  tenQuestions(
      [&](int q) {
        // The comma of a Spanish keyboard, then the keypad's decimal key.
        const std::vector<std::string> keys =
            q == 0 ? std::vector<std::string>{"1", "comma", "5"}
                   : std::vector<std::string>{"KP_3", "KP_Decimal", "KP_5"};
        for (const auto& k : keys) key(k);
        key("Return");
        for (const char* k : {"3", ".", "5", "Return"}) shadowKey(k);
      },
      [&] {
        key("Return");
        shadowKey("Return");
      });
  shadow("FinishScene");
  ASSERT_TRUE(waitShows("ButtonHome"));
  key("Escape");  // the summary goes home
  shadow("MainScene");
  ASSERT_TRUE(waitShows("ButtonMode1"));
  // Escape with the menu open closes the menu; the game runs on.
  const auto home = shadowFrame();
  ASSERT_TRUE(home);
  key("o");
  shadowKey("O");
  ASSERT_TRUE(waitShows("ButtonAbout")) << "O opened the menu";
  const Box menu = boxOf("VerticalLayout", 0.05f);
  key("Escape");
  ASSERT_TRUE(waitAgrees(*home, menu)) << "Escape closed the menu";
  EXPECT_TRUE(running()) << "and did not quit";
  key("Escape");
  EXPECT_EQ(waitForExit(), 0);
  const json games = history();
  ASSERT_EQ(games.size(), 1u) << games.dump();
  ASSERT_EQ(games[0]["answers"].size(), 10u);
  EXPECT_FLOAT_EQ(games[0]["answers"][0].value("a", 0.0f), 1.5f) << "1,5 is one and a half";
  EXPECT_FLOAT_EQ(games[0]["answers"][1].value("a", 0.0f), 3.5f) << "the keypad's point too";
}

TEST_F(RealWindow, KeysWithTheLanguageDialogOpenDoNotReachTheScreenBehind) {
  ASSERT_NO_FATAL_FAILURE(startGame("en"));
  clickOn("Flag");
  shadowClick("Flag");
  const std::string dialog = "DialogChangeLanguage/Body/ImageBackground";
  ASSERT_TRUE(waitShows(dialog)) << "the flag opened the language dialog";
  const auto open = shadowFrame();
  ASSERT_TRUE(open);
  const Box box = boxOf(dialog, 0.02f);
  // On the start screen alone, 2 opens the categories of the second mode.
  key("2");
  // Keys are taken in order: once the ring the arrow puts up shows, the 2 was handled.
  key("Down");
  shadowKey("Down");
  ASSERT_TRUE(waitShows(dialog, 0.9)) << "the dialog is still up, its ring moved";
  key("Escape");
  shadow("MainScene");
  ASSERT_TRUE(waitShows("ButtonMode2")) << "Escape closed the dialog";
  auto after = window();
  ASSERT_TRUE(after);
  EXPECT_LT(agreement(*after, *open, box), 0.85);
  ASSERT_TRUE(running());
  key("Escape");
  EXPECT_EQ(waitForExit(), 0) << "the start screen quits: the 2 did not open the categories";
  EXPECT_EQ(storedInt("game_mode"), -1) << "no mode was chosen behind the dialog";
}

TEST_F(RealWindow, ResizedToPortraitInAQuestionAndBackTheLayoutFollows) {
  ASSERT_NO_FATAL_FAILURE(startGame("en"));
  key("1");
  shadowKey("1");
  shadow("GameSceneSelect");
  ASSERT_TRUE(waitShows("ButtonCategory2"));
  key("Return");
  xdo({"windowsize", "--sync", window_, "1280", "720"});
  shadow("GameSceneGame1");
  ASSERT_TRUE(waitShows("KeyValidate")) << "the wide window draws the question at its size";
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
  shadow("GameSceneGame1");
  ASSERT_TRUE(waitShows("KeyValidate")) << "narrow: the keys where the narrow layout has them";
  EXPECT_TRUE(waitShows("canvasNumbers", 0.6));
  auto narrow = window();
  ASSERT_TRUE(narrow);
  ASSERT_EQ(narrow->width, 400);
  EXPECT_GT(pictureShare(*narrow), 0.97) << "portrait: the picture fills the width";
  // And back: the bars return and the keys are where the wide layout has them.
  xdo({"windowsize", "--sync", window_, "1280", "720"});
  shadow("GameSceneGame1");
  ASSERT_TRUE(waitShows("KeyValidate")) << "wide again";
  wide = window();
  ASSERT_TRUE(wide);
  EXPECT_LT(pictureShare(*wide), 0.4) << "landscape again";
  // A click lands on the key drawn under it in the resized window: 7 is typed.
  clickOn("Key7");
  shadowClick("Key7");
  EXPECT_TRUE(waitShows("textAnswer", 0.95)) << "the key under the pointer was pressed";
  // Too small a window is held at the smallest legible size.
  xdo({"windowsize", "--sync", window_, "300", "300"});
  int x, y, w, h;
  EXPECT_TRUE(waitUntil([&] {
    geometry(x, y, w, h);
    return w == engine::Screen::kMinWidth && h == engine::Screen::kMinHeight;
  })) << w
      << "x" << h;
  // The focus ring shows on Tab: its orange band appears in the frame.
  auto ringPixels = [](const Frame& f) {
    int n = 0;
    for (int j = 0; j < f.height; ++j)
      for (int i = 0; i < f.width; ++i) n += near(f.at(i, j), 0xF5, 0xA6, 0x24, 8);
    return n;
  };
  shadow("GameSceneGame1");
  ASSERT_TRUE(waitShows("KeyValidate"));
  auto before = window();
  ASSERT_TRUE(before);
  key("Tab");
  EXPECT_TRUE(waitUntil([&] {
    auto after = window();
    return after && ringPixels(*after) > ringPixels(*before) + 200;
  })) << "the ring is drawn";
  EXPECT_TRUE(running());
}

// A fresh installation signs in at start; the leaderboards open by a pointer click on their
// button and the achievements by the key A, each covering the start screen with its white
// overlay until Escape closes it; Escape then quits, with the sign-in stored.
TEST_F(RealWindow, StartScreenSignsInAndOpensTheBoardsByPointerAndKeys) {
  ASSERT_NO_FATAL_FAILURE(startGame("en"));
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
  const double base = whiteShare(*plain);
  // The window is looked at until it shows the change, however slowly a loaded machine draws.
  auto whiteBecomes = [&](const std::function<bool(double)>& wanted) {
    return waitUntil([&] {
      auto f = window();
      return f && wanted(whiteShare(*f));
    });
  };
  clickOn("ButtonLeaderBoard");
  EXPECT_TRUE(whiteBecomes([&](double w) { return w > base + 0.25; }))
      << "the leaderboards overlay";
  key("Escape");
  EXPECT_TRUE(whiteBecomes([&](double w) { return w < base + 0.1; })) << "closed by Escape";
  key("a");
  EXPECT_TRUE(whiteBecomes([&](double w) { return w > base + 0.25; }))
      << "the achievements overlay";
  key("Escape");
  EXPECT_TRUE(whiteBecomes([&](double w) { return w < base + 0.1; })) << "closed by Escape";
  EXPECT_TRUE(running()) << "Escape closed the overlay, not the game";
  key("Escape");
  ASSERT_EQ(waitForExit(), 0);
  engine::Log log;
  auto store = engine::SqlitePrefStore::open(dir_ / "data" / "prefs.sqlite", log);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->getInt("isFirtstTimeAutomatic", -1), 1);
  EXPECT_EQ(store->getInt("automaticSignIN", -1), 0) << "signed in at start";
}

// SDL wakes a waiting window from another thread with an X event sent over a second
// connection; sent as the window closes, the server answers BadWindow, and the error is read
// only when that connection closes, after SDL's video system has put back the error handler
// it found at its start. Here the late event is sent by hand to a window that has just gone,
// in a child process that starts video the way the game's window does: it must end with 0,
// where Xlib's own handler would end it with 1.
TEST_F(RealWindow, AWakeUpThatReachesAClosedWindowDoesNotEndTheGame) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(windowtest::closeAWindowWithAWakeUpUnderway(display_));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child was killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
