// A running world for the online services: an engine over the game's own assets (the
// dialog templates and the translation table), a memory preference store, a wall clock the
// test moves, the real HTTP client, a recording Os that knows which apps are "installed",
// and the maker's notification server started as a child process on a free loopback port.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/GameSetup.h"
#include "core/Idioma.h"
#include "core/Logs.h"
#include "engine/AppInfo.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/ComponentRegistry.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/Image.h"
#include "engine/ImageData.h"
#include "engine/Log.h"
#include "engine/Os.h"
#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Settings.h"
#include "engine/Text.h"
#include "services/DialogNotification.h"
#include "services/DialogRateUs.h"
#include "services/PlayGames.h"

extern char** environ;

namespace online {

// The game's assets, plus test scenes given here by name.
class AssetsWithScenes : public engine::Resources {
 public:
  AssetsWithScenes(engine::Log& log) : files_(VALOMIR_SOURCE_ASSETS_DIR, log) {}
  std::map<std::string, std::string> scenes;
  std::optional<std::string> text(const std::string& name) override { return files_.text(name); }
  engine::SpritePtr sprite(const std::string& name) override { return files_.sprite(name); }
  engine::SoundPtr sound(const std::string& name) override { return files_.sound(name); }
  std::optional<std::string> sceneFile(const std::string& name) override {
    if (auto it = scenes.find(name); it != scenes.end()) return it->second;
    return files_.sceneFile(name);
  }
  std::filesystem::path fontFile(const std::string& name) override { return files_.fontFile(name); }

 private:
  engine::FileResources files_;
};

// Records the links it is asked to open (http, https and mailto only, like the desktop) and
// answers "installed" for the identifiers the test lists.
class RecordingOs : public engine::Os {
 public:
  std::vector<std::string> opened;
  std::set<std::string> installed;
  bool openUrl(const std::string& url) override {
    if (!engine::isOpenableUrl(url)) return false;
    opened.push_back(url);
    return true;
  }
  bool setClipboard(const std::string&) override { return true; }
  std::string clipboard() override { return {}; }
  bool isAppInstalled(const std::string& identifier) override {
    return installed.count(identifier) > 0;
  }
};

// A picture for the tests: a w x h gradient.
inline engine::ImageData picture(int w, int h) {
  engine::ImageData image;
  image.width = w;
  image.height = h;
  image.rgba.resize(static_cast<std::size_t>(w) * h * 4);
  for (std::size_t i = 0; i < image.rgba.size(); ++i)
    image.rgba[i] = static_cast<std::uint8_t>(i * 7 % 251);
  return image;
}

// Every scratch folder made by this test binary, removed when it exits.
inline std::vector<std::filesystem::path>& scratchDirs() {
  struct Made {
    std::vector<std::filesystem::path> dirs;
    ~Made() {
      std::error_code ec;
      for (const auto& dir : dirs) std::filesystem::remove_all(dir, ec);
    }
  };
  static Made made;
  return made.dirs;
}

// A unique scratch folder under the system's temporary folder, gone when the binary exits.
inline std::filesystem::path scratchDir(const std::string& kind) {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "-" + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("valomir-" + kind + "-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  scratchDirs().push_back(dir);
  return dir;
}

// The maker's notification server (tools/notification_server) as a child process.
class NoticeServer {
 public:
  // Starts the server over `notices` (a JSON document) and the pictures in `pictures`.
  // `extra` goes on its command line after them.
  NoticeServer(const std::filesystem::path& dir, const nlohmann::json& notices,
               const std::vector<std::string>& extra = {})
      : dir_(dir) {
    std::filesystem::create_directories(dir_ / "pictures");
    setNotices(notices);
    const std::string exe = std::string(VALOMIR_BINARY_DIR) + "/notification_server";
    const std::string noticesFile = (dir_ / "notices.json").string();
    const std::string picturesDir = (dir_ / "pictures").string();
    const std::string portFile = (dir_ / "port").string();
    std::vector<std::string> args = {exe,          "--notices",   noticesFile,
                                     "--pictures", picturesDir,   "--port",
                                     "0",          "--port-file", portFile};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string errFile = (dir_ / "server.log").string();
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    int rc = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
      pid_ = -1;
      return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      std::ifstream in(portFile);
      if (in >> port_ && port_ > 0) return;
      port_ = 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  ~NoticeServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
  }
  NoticeServer(const NoticeServer&) = delete;
  NoticeServer& operator=(const NoticeServer&) = delete;

  // Whether the server came up.
  bool running() const { return pid_ > 0 && port_ > 0; }
  int port() const { return port_; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // The settings that point the game at this server.
  std::string pathNotification() const { return base() + "/notices"; }
  std::string urlImage() const { return base() + "/picture?export=view&id="; }
  // Replaces the notices file (the server reads it at every request).
  void setNotices(const nlohmann::json& notices) {
    std::ofstream(dir_ / "notices.json.part") << notices.dump(2);
    std::filesystem::rename(dir_ / "notices.json.part", dir_ / "notices.json");
  }
  // Puts a picture file in the served folder.
  void addPicture(const std::string& fileName, const std::string& bytes) {
    std::ofstream(dir_ / "pictures" / fileName, std::ios::binary) << bytes;
  }
  // What the server wrote on stderr.
  std::string logText() const {
    std::ifstream in(dir_ / "server.log");
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

 private:
  std::filesystem::path dir_;
  pid_t pid_ = -1;
  int port_ = 0;
};

class OnlineWorld : public testing::Test {
 protected:
  // UTC microseconds of a local time "YYYY-MM-DDTHH:MM:SS".
  static std::int64_t localMicros(const char* when) {
    std::int64_t micros = 0;
    EXPECT_TRUE(engine::parseLocalDateTime(when, micros)) << when;
    return micros;
  }

  void SetUp() override {
    log.setStderrLevel(getenv("ONLINE_LOG") ? engine::LogLevel::Debug : engine::LogLevel::Error);
    app.dataDir = scratchDir("online-data");
    app.platform = "Linux";
    app.version = "1.0.0";
    ctx.log = &log;
    ctx.prefs = &prefs;
    ctx.resources = &resources;
    ctx.settings = &settings;
    ctx.app = &app;
    ctx.gameClock = &gameClock;
    ctx.wallClock = &wall;
    ctx.random = &random;
    ctx.http = &http;
    ctx.os = &os;
    ctx.screen = &screen;
    engine::setContext(&ctx);
    eng = std::make_unique<engine::Engine>(ctx);
    valomir::registerGameComponents(eng->registry());
    resources.scenes["Start"] = startScene({"DialogNotification", "DialogRateUs"});
    resources.scenes["Elsewhere"] = R"({"objects": [{"name": "Empty"}]})";
    prefs.setString(valomir::Idioma::IDIOMA, "en");
    valomir::Idioma::clearTranslations();
    valomir::Logs::isDebug() = true;
    valomir::DialogNotification::shaMostrat() = false;
    valomir::PlayGames::setProvider(nullptr);
    valomir::PlayGames::isSaveClound() = false;
    valomir::PlayGames::mSaving() = false;
    settings.set(valomir::DialogNotification::TIMEOUT_SETTING, 3000);
  }

  void TearDown() override {
    eng.reset();
    valomir::PlayGames::setProvider(nullptr);
    valomir::PlayGames::isSaveClound() = false;
    valomir::DialogNotification::shaMostrat() = false;
    engine::setContext(nullptr);
    std::filesystem::remove_all(app.dataDir);
  }

  // A start screen that carries the dialogs made from `templates`.
  static std::string startScene(const std::vector<std::string>& templates) {
    nlohmann::json list = templates;
    return R"({"objects": [{"name": "Canvas", "size": [720, 1280], "children": [
      {"name": "Title", "components": [{"type": "Text", "text": "Valomir"}]},
      {"name": "Dialogs", "size": [720, 1280],
       "components": [{"type": "TemplateLoader", "templates": )" +
           list.dump() + "}]}]}]}";
  }

  // Moves the wall clock to a local time (it then goes on with game time).
  void setNow(const char* when) { setNowMicros(localMicros(when)); }
  void setNowMicros(std::int64_t micros) {
    wall.setStart(micros - static_cast<std::int64_t>(gameClock.time() * 1e6));
  }
  // Points the game at a notification server.
  void useServer(const NoticeServer& server) {
    settings.set(valomir::DialogNotification::PATH_NOTIFICATION, server.pathNotification());
    settings.set(valomir::DialogNotification::URL_IMAGE, server.urlImage());
  }

  // One start of the game: the start screen is opened anew and its first frame runs.
  void start(const std::string& scene = "Start") {
    // A new launch: class-wide values begin afresh, as in a new process.
    valomir::DialogNotification::shaMostrat() = false;
    valomir::DialogNotification::checkedThisLaunch() = false;
    valomir::DialogRateUs::countedThisLaunch() = false;
    ASSERT_TRUE(eng->loadSceneNow(scene)) << scene;
    eng->frame(0.0);
  }
  // Runs frames until `done` holds or `seconds` of real time pass; whether it held.
  bool pumpUntil(const std::function<bool()>& done, double seconds = 10) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      eng->frame(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // The notice component of the screen, or null.
  valomir::DialogNotification* notice() const {
    engine::GameObject* o = eng->scene() ? eng->scene()->findByName("DialogNotification") : nullptr;
    return o ? o->getComponent<valomir::DialogNotification>() : nullptr;
  }
  // Runs frames until the notice's fetch and picture download have ended.
  bool fetched(double seconds = 10) {
    return pumpUntil([this] { return !notice() || notice()->routineCount() == 0; }, seconds);
  }
  engine::GameObject* find(const std::string& path) const {
    return eng->scene() ? eng->scene()->find(path) : nullptr;
  }
  // An object of the notice dialog below its "Body".
  engine::GameObject* noticePart(const std::string& path) const {
    return find("Canvas/Dialogs/DialogNotification/Body" + (path.empty() ? "" : "/" + path));
  }
  bool shown(engine::GameObject* o) const { return o && o->activeInHierarchy(); }
  bool noticeShown() const { return shown(noticePart("")); }
  std::string textAt(engine::GameObject* o) const {
    engine::Text* t = o ? o->getComponentInChildren<engine::Text>() : nullptr;
    return t ? t->text() : "<none>";
  }
  // Clicks a shown button; fails the test when it cannot be clicked.
  void click(engine::GameObject* o) {
    ASSERT_NE(o, nullptr);
    std::string why;
    ASSERT_TRUE(eng->click(*o, &why)) << why;
    eng->frame(1.0 / 60);
  }
  bool logged(const std::string& part) const {
    for (const auto& line : log.all())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  engine::Log log;
  engine::MemoryPrefStore prefs;
  AssetsWithScenes resources{log};
  engine::Settings settings;
  engine::AppInfo app;
  engine::GameClock gameClock;
  engine::VirtualWallClock wall{localMicros("2025-03-10T12:00:00"), gameClock};
  engine::Random random{7};
  engine::CurlHttp http;
  RecordingOs os;
  engine::Screen screen;
  engine::Context ctx;
  std::unique_ptr<engine::Engine> eng;
};

}  // namespace online
