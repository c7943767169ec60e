#include "app/AppContext.h"

#include <chrono>
#include <system_error>

#include "app/GameSetup.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Os.h"
#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Settings.h"
#include "engine/Speech.h"
#include "engine/SqlitePrefStore.h"
#ifdef __EMSCRIPTEN__
#include "engine/web/WebHttp.h"
#include "engine/web/WebOs.h"
#include "engine/web/WebSpeech.h"
#endif

namespace valomir {

namespace {

std::int64_t systemUtcMicros() {
  return engine::SystemWallClock().utcMicros();
}

}  // namespace

std::filesystem::path AppContext::dataDirFor(const CommandLine& options) {
  return options.dataDir ? *options.dataDir : engine::AppInfo::defaultDataDir();
}

std::filesystem::path AppContext::settingsFileFor(const CommandLine& options) {
  return options.settingsFile ? *options.settingsFile
                              : engine::AppInfo::defaultConfigDir() / "settings.json";
}

// The log is state, not data: it goes to the XDG state folder, unless a data folder was
// named, which then keeps everything of that run (tests and portable installs).
std::filesystem::path AppContext::logFileFor(const CommandLine& options) {
  if (options.dataDir) return *options.dataDir / "valomir.log";
  return engine::AppInfo::defaultStateDir() / "valomir.log";
}

std::filesystem::path AppContext::prefsFileFor(const CommandLine& options) {
  return dataDirFor(options) / "prefs.sqlite";
}

std::filesystem::path AppContext::assetsDirFor(const CommandLine& options) {
  return engine::FileResources::locate(options.assetsDir ? *options.assetsDir
                                                         : std::filesystem::path());
}

AppContext::AppContext(const CommandLine& options) : options_(options) {
  startScene_ = options_.scene ? *options_.scene : kStartScene;

  // The log first, so every later step can say what went wrong. Driver answers own
  // stdout; the log only ever goes to stderr and the file.
  log_ = std::make_unique<engine::Log>();
  log_->setStderrLevel(options_.drive ? engine::LogLevel::Warning : engine::LogLevel::Info);

  appInfo_.dataDir = dataDirFor(options_);
  appInfo_.systemLanguage =
      options_.lang ? *options_.lang : engine::AppInfo::systemLanguageFromEnvironment();
  appInfo_.hasWindow = false;  // the window, when there is one, says so itself
  std::error_code ec;
  std::filesystem::create_directories(appInfo_.dataDir, ec);
  if (ec) {
    log_->error("cannot create the data folder " + appInfo_.dataDir.string() + ": " + ec.message());
  }
  log_->openFile(logFileFor(options_));
  log_->info("valomir " + appInfo_.version + " starting; data folder " + appInfo_.dataDir.string());

  // Settings before anything else logs: their secrets are registered with the log here.
  std::filesystem::path settingsFile = settingsFileFor(options_);
  settings_ = std::make_unique<engine::Settings>(engine::Settings::load(settingsFile, *log_));
  log_->info(
      (std::filesystem::exists(settingsFile, ec) ? "settings from " : "no settings file at ") +
      settingsFile.string() + "; absent settings keep the build's defaults");

  std::filesystem::path prefsFile = prefsFileFor(options_);
  prefs_ = engine::SqlitePrefStore::open(prefsFile, *log_);
  if (!prefs_) {
    log_->error("preference store " + prefsFile.string() +
                " cannot be opened; progress of this run is kept in memory only");
    auto memory = std::make_unique<engine::MemoryPrefStore>();
    memory->setDurable(false);
    prefs_ = std::move(memory);
    prefsInMemory_ = true;
  }

  std::filesystem::path assets = assetsDirFor(options_);
  log_->info("assets from " + assets.string());
  resources_ = std::make_unique<engine::FileResources>(assets, *log_);

  // Headless runs are replays: their wall clock moves with game time, from --now or from
  // the moment of start. A --now given to a windowed run is honoured the same way.
  if (options_.headless || options_.nowUtcMicros) {
    std::int64_t start = options_.nowUtcMicros ? *options_.nowUtcMicros : systemUtcMicros();
    wallClock_ = std::make_unique<engine::VirtualWallClock>(start, gameClock_);
  } else {
    wallClock_ = std::make_unique<engine::SystemWallClock>();
  }

  // The seed is logged so that any run can be repeated with --seed.
  std::uint64_t seed = options_.seed
                           ? *options_.seed
                           : static_cast<std::uint64_t>(
                                 std::chrono::steady_clock::now().time_since_epoch().count()) ^
                                 static_cast<std::uint64_t>(systemUtcMicros());
  random_ = std::make_unique<engine::Random>(seed);
  log_->info("random seed " + std::to_string(seed));

#ifdef __EMSCRIPTEN__
  // In the browser: its fetch, its tabs and clipboard, its speech synthesis.
  http_ = std::make_unique<engine::FetchHttp>();
  os_ = std::make_unique<engine::WebOs>(*log_);
  speech_ = std::make_unique<engine::WebSpeech>(*log_);
#else
  http_ = std::make_unique<engine::CurlHttp>();
  os_ = std::make_unique<engine::DesktopOs>(*log_);
  os_->setLaunchEnabled(!options_.headless);
  // Headless runs speak into no device; the texts are still synthesised.
  speech_ = std::make_unique<engine::EspeakSpeech>(*log_, !options_.headless);
#endif
  audio_ = std::make_unique<engine::MixerAudio>();
  screen_ = std::make_unique<engine::Screen>();
  screen_->setSize(static_cast<int>(engine::Engine::kCanvasWidth),
                   static_cast<int>(engine::Engine::kCanvasHeight));

  ctx_.log = log_.get();
  ctx_.prefs = prefs_.get();
  ctx_.resources = resources_.get();
  ctx_.settings = settings_.get();
  ctx_.app = &appInfo_;
  ctx_.gameClock = &gameClock_;
  ctx_.wallClock = wallClock_.get();
  ctx_.random = random_.get();
  ctx_.http = http_.get();
  ctx_.os = os_.get();
  ctx_.audio = audio_.get();
  ctx_.screen = screen_.get();
  ctx_.speech = speech_.get();
  engine::setContext(&ctx_);

  engine_ = std::make_unique<engine::Engine>(ctx_);
  registerGameComponents(engine_->registry());
}

AppContext::~AppContext() {
  // Components may reach the services while their scene is torn down.
  engine_.reset();
  if (engine::hasContext() && &engine::context() == &ctx_) engine::setContext(nullptr);
}

bool AppContext::loadStartScene() {
  if (engine_->loadSceneNow(startScene_)) {
    log_->info("start scene " + startScene_);
    return true;
  }
  log_->error("start scene " + startScene_ +
              " could not be loaded (see above); running with no scene");
  return false;
}

}  // namespace valomir
