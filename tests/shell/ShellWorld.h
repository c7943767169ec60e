// A running world for the shell and language tests: an engine with the shell and language
// components on the shared test services, resources from memory (scene files, a translation
// table in five languages, 1x1 pictures named after what was asked for), a screen whose
// size the test sets, a recording Os, and a speech service that records what it is told.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Idioma.h"
#include "core/Logs.h"
#include "engine/AppInfo.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/ComponentRegistry.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Os.h"
#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Settings.h"
#include "engine/Speech.h"
#include "engine/Text.h"
#include "language/TextToSpeechLumor.h"
#include "shell/AspectUtility.h"
#include "tests/support/TestServices.h"

namespace valomir {
void registerCoreComponents(engine::ComponentRegistry& registry);
void registerShellComponents(engine::ComponentRegistry& registry);
void registerLanguageComponents(engine::ComponentRegistry& registry);
}  // namespace valomir

namespace shellworld {

// Links are recorded and never opened.
class RecordingOs : public engine::Os {
 public:
  std::vector<std::string> opened;
  std::string clip;
  bool openUrl(const std::string& url) override {
    if (!engine::isOpenableUrl(url)) return false;
    opened.push_back(url);
    return true;
  }
  bool setClipboard(const std::string& text) override {
    clip = text;
    return true;
  }
  std::string clipboard() override { return clip; }
  bool isAppInstalled(const std::string&) override { return false; }
};

// Records every call in order: "initialize <locale> <engine>", "speak <locale> <text>", "stop".
class RecordingSpeech : public engine::Speech {
 public:
  std::vector<std::string> calls;
  bool speaking = false;
  int interrupted = 0;

  void initialize(const std::string& locale, const std::string& engineId) override {
    Speech::initialize(locale, engineId);
    calls.push_back("initialize " + locale + " " + engineId);
  }
  void speak(const std::string& text, const std::string& locale) override {
    if (speaking) ++interrupted;
    speaking = true;
    calls.push_back("speak " + locale + " " + text);
  }
  void stop() override {
    if (speaking) ++interrupted;
    speaking = false;
    calls.push_back("stop");
  }
  bool isSpeaking() const override { return speaking; }
  std::vector<short> synthesize(const std::string&, const std::string&) override { return {}; }
  int sampleRate() const override { return 0; }
  std::string voiceFor(const std::string&) override { return {}; }
  void shutdown() override { calls.push_back("shutdown"); }
  std::string defaultEngineName() const override { return "recorder"; }
  bool openSettings() override { return false; }
  int interruptedCount() const override { return interrupted; }
  std::uint64_t spokenSamples() const override { return 0; }
  // The calls made since the last take.
  std::vector<std::string> take() { return std::exchange(calls, {}); }
};

// A table of the tags the shell shows, in five languages.
inline const char* kStrings =
    "tag\tes\ten\tfr\tca\tru\n"
    "OK\tVale\tOK\tD'accord\tD'acord\tХорошо\n"
    "share\tCompartir\tShare\tPartager\tCompartir\tПоделиться\n"
    "rate_now\tValorar\tRate now\tNoter\tValorar\tОценить\n"
    "send_bug\tInformar de un error\tReport a bug\tSignaler un bug\tInformar d'un error\tСообщить "
    "об ошибке\n"
    "my_apps\tMis juegos\tMy games\tMes jeux\tEls meus jocs\tМои игры\n"
    "about\tAcerca de\tAbout\tÀ propos\tQuant a\tО программе\n"
    "choose_language\tIdioma\tLanguage\tLangue\tIdioma\tЯзык\n"
    "sound_on\tVoz activada\tVoice on\tVoix activée\tVeu activada\tГолос включён\n"
    "sound_off\tVoz desactivada\tVoice off\tVoix désactivée\tVeu desactivada\tГолос выключен\n"
    "title\tAdivina el precio\tGuess the price\tDevine le prix\tEndevina el preu\tУгадай цену\n";

class World : public testing::Test, public testsupport::TestServices {
 protected:
  World() { resources.anySprite = true; }

  void SetUp() override {
    app.systemLanguage = "en";
    use(resources);
    ctx.os = &os;
    ctx.screen = &screen;
    ctx.speech = &speech;
    install();
    eng = std::make_unique<engine::Engine>(ctx);
    valomir::registerCoreComponents(eng->registry());
    valomir::registerShellComponents(eng->registry());
    valomir::registerLanguageComponents(eng->registry());
    resources.texts["string"] = kStrings;
    prefs.setString(valomir::Idioma::IDIOMA, "en");
    valomir::Idioma::clearTranslations();
    valomir::Logs::isDebug() = true;
    resetStatics();
  }
  void TearDown() override {
    eng.reset();
    resetStatics();
    valomir::Idioma::clearTranslations();
    engine::setContext(nullptr);
  }
  static void resetStatics() {
    valomir::TextToSpeechLumor::mInstance(nullptr);
    valomir::AspectUtility::cam = nullptr;
    valomir::AspectUtility::backgroundCam = nullptr;
  }

  // Registers a scene and loads it, then runs one empty frame so that start() has run.
  void open(const std::string& name, const std::string& json) {
    resources.scenes[name] = json;
    ASSERT_TRUE(eng->loadSceneNow(name)) << lastError();
    eng->frame(0.0);
  }
  // Runs `seconds` of game time in frames of one fixed step.
  void run(double seconds) { eng->advance(seconds, engine::Engine::kFixedStep); }

  engine::GameObject* find(const std::string& path) const {
    return eng->scene() ? eng->scene()->find(path) : nullptr;
  }
  engine::GameObject& obj(const std::string& path) const {
    engine::GameObject* o = find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  template <class T>
  T* get(const std::string& path) const {
    engine::GameObject* o = find(path);
    return o ? o->getComponent<T>() : nullptr;
  }
  // The text of the first text widget at or below `path`.
  std::string textAt(const std::string& path) const {
    engine::GameObject* o = find(path);
    engine::Text* t = o ? o->getComponentInChildren<engine::Text>() : nullptr;
    return t ? t->text() : std::string("<no text at " + path + ">");
  }
  // Presses a button; the test fails when it cannot be pressed.
  void click(const std::string& path) {
    std::string why;
    ASSERT_TRUE(eng->click(obj(path), &why)) << path << ": " << why;
  }
  std::string lastError() const {
    std::string out;
    for (const auto& line : log.all())
      if (line.rfind("ERROR", 0) == 0) out = line;
    return out;
  }

  testsupport::MemoryResources resources;
  RecordingOs os;
  engine::Screen screen;
  RecordingSpeech speech;
  std::unique_ptr<engine::Engine> eng;
};

}  // namespace shellworld
