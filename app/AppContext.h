// Builds and owns every service of a run and the engine that uses them, from the command
// line: the log, the preference store, resources, settings, application facts, clocks,
// randomness, HTTP, the operating system, audio and the screen. Made current with
// engine::setContext for as long as it lives. main() and the tests build the same one.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "engine/AppInfo.h"
#include "engine/Clock.h"
#include "engine/Context.h"

namespace engine {
class Audio;
class DesktopOs;
class Engine;
class Http;
class Log;
class PrefStore;
class Random;
class Resources;
class Screen;
class Settings;
class Speech;
}  // namespace engine

namespace valomir {

class AppContext {
 public:
  // The scene the game opens first.
  static constexpr const char* kStartScene = "MainScene";

  // Builds every service and the engine and registers the game's components. Nothing
  // here fails: a service that cannot start logs why and falls back.
  explicit AppContext(const CommandLine& options);
  // Ends the scene first (its components still see the services), then the services.
  ~AppContext();
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  // Loads the start scene (--scene, else kStartScene). On failure the engine keeps no
  // scene, the reason is logged, and false is returned; the driver still runs.
  bool loadStartScene();
  // The scene loadStartScene() opens.
  const std::string& startScene() const { return startScene_; }

  // The context every component reaches with ctx().
  engine::Context& ctx() { return ctx_; }
  engine::Engine& engine() { return *engine_; }
  engine::Log& log() { return *log_; }
  engine::PrefStore& prefs() { return *prefs_; }
  engine::Settings& settings() { return *settings_; }
  engine::AppInfo& appInfo() { return appInfo_; }
  engine::GameClock& gameClock() { return gameClock_; }
  engine::WallClock& wallClock() { return *wallClock_; }
  engine::DesktopOs& os() { return *os_; }
  engine::Audio& audio() { return *audio_; }
  engine::Screen& screen() { return *screen_; }
  const CommandLine& options() const { return options_; }
  // Whether the store on disk could not be opened and progress lives only in memory.
  bool prefsInMemory() const { return prefsInMemory_; }

  // Where each of these would be for these options (also printed by --paths).
  static std::filesystem::path dataDirFor(const CommandLine& options);
  static std::filesystem::path settingsFileFor(const CommandLine& options);
  static std::filesystem::path logFileFor(const CommandLine& options);
  static std::filesystem::path assetsDirFor(const CommandLine& options);
  // The store file inside the data folder.
  static std::filesystem::path prefsFileFor(const CommandLine& options);

 private:
  CommandLine options_;
  std::string startScene_;
  bool prefsInMemory_ = false;
  // Declared in the order they are built; the engine is last so it goes first.
  std::unique_ptr<engine::Log> log_;
  engine::AppInfo appInfo_;
  std::unique_ptr<engine::Settings> settings_;
  std::unique_ptr<engine::PrefStore> prefs_;
  std::unique_ptr<engine::Resources> resources_;
  engine::GameClock gameClock_;
  std::unique_ptr<engine::WallClock> wallClock_;
  std::unique_ptr<engine::Random> random_;
  std::unique_ptr<engine::Http> http_;
  std::unique_ptr<engine::DesktopOs> os_;
  std::unique_ptr<engine::Audio> audio_;
  std::unique_ptr<engine::Screen> screen_;
  std::unique_ptr<engine::Speech> speech_;
  engine::Context ctx_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace valomir
