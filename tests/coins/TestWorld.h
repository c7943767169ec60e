// A small running world for the wallet, gift, flight and shell tests: the shared test
// services (memory preferences, a quiet log, a wall clock the test moves) with in-memory
// resources (the game's own templates plus the test scenes and a small translation table),
// a recording Os and a screen that can hand out a captured frame.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "coins/CoinsHelper.h"
#include "core/Idioma.h"
#include "core/Logs.h"
#include "engine/AppInfo.h"
#include "engine/Clock.h"
#include "engine/ComponentRegistry.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Os.h"
#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Settings.h"
#include "engine/Text.h"
#include "tests/support/TestServices.h"

namespace valomir {
void registerCoinsComponents(engine::ComponentRegistry& registry);
void registerShellComponents(engine::ComponentRegistry& registry);
}  // namespace valomir

namespace testworld {

// Records every link handed to it and keeps the clipboard in memory; like the desktop, it
// opens only http, https and mailto.
class RecordingOs : public engine::Os {
 public:
  std::vector<std::string> attempts;
  std::vector<std::string> opened;
  std::string clip;
  int clipboardWrites = 0;
  bool failOpens = false;  // as a desktop without xdg-open

  bool openUrl(const std::string& url) override {
    attempts.push_back(url);
    if (failOpens || !engine::isOpenableUrl(url)) return false;
    opened.push_back(url);
    return true;
  }
  bool setClipboard(const std::string& text) override {
    clip = text;
    ++clipboardWrites;
    return true;
  }
  // With `sheet` set, the system has a share sheet: what it was offered.
  bool sheet = false;
  std::vector<std::string> sheetTexts;
  bool shareText(const std::string& text) override {
    if (sheet) sheetTexts.push_back(text);
    return sheet;
  }
  std::string clipboard() override { return clip; }
  bool isAppInstalled(const std::string&) override { return false; }
};

// A screen whose last frame the test sets.
class FrameScreen : public engine::Screen {
 public:
  std::optional<engine::ImageData> frame;
  std::optional<engine::ImageData> capture(int, int, int, int) override { return frame; }
};

// A plain component that hosts toasts and delayed actions in the test scenes.
class HostProbe : public engine::Component {
 public:
  const char* typeName() const override { return "HostProbe"; }
};

// A translation table in two languages.
inline const char* kStrings =
    "tag\tes\ten\n"
    "no_coins\tNo tienes suficientes monedas\tYou don't have enough coins\n"
    "daily_coins\t¡Regalo diario! {n} monedas\tDaily gift: {n} coins, {n} in all\n"
    "share_copied\tTexto copiado\tText copied\n"
    "compartir_punts\tJuego a #appname y #appname\tI play #appname; #appname rocks\n";

// A screen with the coin counter, its icon, a host, and optionally a daily gift.
inline std::string walletScene(bool withDaily, bool withApp = false) {
  std::string daily = withDaily ? R"(,{"name": "Daily", "components": [{"type": "DailyCoinsManager",
                    "coinsUpMeter": "Canvas/CoinIcon"}]})"
                                : "";
  std::string app = withApp ? R"(,{"name": "App", "components": [{"type": "App"}]})" : "";
  return R"({"objects": [{"name": "Canvas", "size": [720, 1280],
    "components": [{"type": "CoinsHelper", "TextCoins": "Canvas/TextCoins"}],
    "children": [
      {"name": "TextCoins", "position": [250, 560, 0], "size": [160, 60],
       "components": [{"type": "Text"}]},
      {"name": "CoinIcon", "position": [170, 560, 0], "size": [60, 60],
       "components": [{"type": "Image"}]},
      {"name": "Host", "components": [{"type": "HostProbe"}]})" +
         daily + app + "]}]}";
}

// A screen without a coin counter.
inline const char* kBareScene =
    R"({"objects": [{"name": "Canvas", "children": [
        {"name": "Host", "components": [{"type": "HostProbe"}]}]}]})";

class World : public testing::Test, public testsupport::TestServices {
 protected:
  // UTC microseconds of a local time "YYYY-MM-DDTHH:MM:SS".
  static std::int64_t localMicros(const char* when) {
    std::int64_t micros = 0;
    EXPECT_TRUE(engine::parseLocalDateTime(when, micros)) << when;
    return micros;
  }

  World() : TestServices(7, localMicros("2025-03-10T12:00:00")) {
    resources.templatesFromAssets = true;
  }

  void SetUp() override {
    app.dataDir = std::filesystem::temp_directory_path() /
                  ("valomir-coins-" + std::to_string(::getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(app.dataDir);
    app.systemLanguage = "en";
    use(resources);
    ctx.os = &os;
    ctx.screen = &screen;
    install();
    eng = std::make_unique<engine::Engine>(ctx);
    valomir::registerCoinsComponents(eng->registry());
    valomir::registerShellComponents(eng->registry());
    eng->registry().add<HostProbe>();
    resources.texts["string"] = kStrings;
    resources.scenes["WalletScene"] = walletScene(false);
    resources.scenes["DailyScene"] = walletScene(true);
    resources.scenes["StartScene"] = walletScene(false, true);
    resources.scenes["BareScene"] = kBareScene;
    prefs.setString(valomir::Idioma::IDIOMA, "en");
    valomir::Idioma::clearTranslations();
    valomir::CoinsHelper::textCoinsStatic() = nullptr;
    valomir::CoinsHelper::coinsInFlight() = 0;
    valomir::Logs::isDebug() = true;
  }

  void TearDown() override {
    eng.reset();
    engine::setContext(nullptr);
    std::filesystem::remove_all(app.dataDir);
  }

  // Moves the wall clock to a local time (the clock then goes on with game time).
  void setNow(const char* when) {
    wall.setStart(localMicros(when) - static_cast<std::int64_t>(gameClock.time() * 1e6));
  }

  // Loads a scene now and runs one short frame so that start() has run.
  void open(const std::string& scene) {
    ASSERT_TRUE(eng->loadSceneNow(scene)) << scene;
    eng->frame(0.0);
  }
  // Runs `seconds` of game time in fixed-step-sized frames.
  void run(double seconds) { eng->advance(seconds, 0.02); }

  engine::GameObject* find(const std::string& path) const {
    return eng->scene() ? eng->scene()->find(path) : nullptr;
  }
  engine::Text* text(const std::string& path) const {
    engine::GameObject* o = find(path);
    return o ? o->getComponent<engine::Text>() : nullptr;
  }
  HostProbe* host() const {
    engine::GameObject* o = find("Canvas/Host");
    return o ? o->getComponent<HostProbe>() : nullptr;
  }
  // Top objects tagged "Toast" in the scene that are not on their way out.
  std::vector<engine::GameObject*> toasts() const {
    std::vector<engine::GameObject*> out;
    if (!eng->scene()) return out;
    for (const auto& child : eng->scene()->root().children())
      if (child->tag() == "Toast" && !child->destroyRequested()) out.push_back(child.get());
    return out;
  }
  // The text of the one toast on screen; empty when there is none.
  std::string toastText() const {
    auto shown = toasts();
    if (shown.size() != 1) return {};
    engine::Text* t = text("Toast/TextToast");
    return t ? t->text() : std::string();
  }
  testsupport::MemoryResources resources;
  RecordingOs os;
  FrameScreen screen;
  std::unique_ptr<engine::Engine> eng;
};

}  // namespace testworld
