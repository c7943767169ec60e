/*
 * Speaks texts through the engine's speech service, governed by a switch kept in the preferences.
 * read and readTraduccion check that switch and pass the text to speak, which sets the service up
 * again for the current language before talking. Every path copes with a missing service by doing
 * nothing beyond one warning per component.
 */
#include "language/TextToSpeechLumor.h"

#include "core/Idioma.h"
#include "core/Logs.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/FieldBinder.h"
#include "engine/PrefStore.h"
#include "engine/Settings.h"
#include "engine/Speech.h"

namespace valomir {

void TextToSpeechLumor::fields(engine::FieldBinder& f) {
  f.method("inicializeSpeaker", [this](const std::string&) { inicializeSpeaker(); });
  f.method("read", [this](const std::string& txt) { read(txt); });
  f.method("readTraduccion", [this](const std::string& tag) { readTraduccion(tag); });
  // Any argument other than "1" or "true" switches speech off.
  f.method("saveSound", [](const std::string& on) { saveSound(on == "1" || on == "true"); });
  f.method("speak", [this](const std::string& txt) { speak(txt); });
  f.method("stop", [this](const std::string&) { stop(); });
  f.method("Destroy", [this](const std::string&) { Destroy(); });
  f.method("openSettings", [this](const std::string&) { openSettings(); });
}

void TextToSpeechLumor::start() {
  inicializeSpeaker();
}

void TextToSpeechLumor::onDisable() {
  stop();
}

void TextToSpeechLumor::onDestroy() {
  // The service belongs to the context and is shared, so it is shut down only when the program
  // quits, not when this component goes with its scene.
  if (engine::Engine* eng = ctx().engine; eng && eng->quitRequested())
    if (engine::Speech* s = speech()) s->shutdown();
}

engine::Speech* TextToSpeechLumor::speech() {
  engine::Speech* s = engine::hasContext() ? engine::context().speech : nullptr;
  if (!s && !warned_) {
    warned_ = true;
    Logs::warn("TextToSpeechLumor: no speech service; texts are not spoken");
  }
  return s;
}

void TextToSpeechLumor::inicializeSpeaker() {
  if (!isSound()) return;
  if (engine::Speech* s = speech()) s->initialize(getIdioma(), getEngine());
}

bool TextToSpeechLumor::isSound() {
  // A switch that was never saved reads as 0, so speech starts out off.
  return engine::context().prefs->getInt(SO, 0) == 1;
}

void TextToSpeechLumor::saveSound(bool isSound) {
  engine::context().prefs->setInt(SO, isSound ? 1 : 0);
}

std::string TextToSpeechLumor::localeFor(const std::string& idioma) {
  // Catalan is spoken with the Spanish locale; codes not listed here, such as Russian and Dutch,
  // end at en-GB together with English.
  if (idioma == Idioma::SPANISH || idioma == Idioma::CATALAN) return "es-ES";
  if (idioma == Idioma::ITALIAN) return "it-IT";
  if (idioma == Idioma::HUNGARY) return "hu-HU";
  if (idioma == Idioma::FRENCH) return "fr-FR";
  if (idioma == Idioma::GERMAN) return "de-DE";
  if (idioma == Idioma::PORTUGUESE) return "pt-PT";
  return "en-GB";
}

std::string TextToSpeechLumor::getIdioma() {
  return localeFor(Idioma::getIdioma());
}

std::string TextToSpeechLumor::getEngine() {
  engine::Settings* settings = engine::context().settings;
  return settings ? settings->getString(SPEECH_ENGINE, DEFAULT_SPEECH_ENGINE)
                  : DEFAULT_SPEECH_ENGINE;
}

void TextToSpeechLumor::speak(const std::string& txt) {
  // Repeated for each text so that a language change since the last one takes effect before
  // locale() is read below. It does nothing while the switch is off, and speak itself does not
  // check the switch.
  inicializeSpeaker();
  engine::Speech* s = speech();
  if (!s) return;
  // Cuts off the text still being spoken, so the newest one replaces it.
  s->stop();
  s->speak(txt, s->locale());
}

// While speech is off, a request also silences whatever is still playing.
void TextToSpeechLumor::read(const std::string& txt) {
  if (isSound())
    speak(txt);
  else
    stop();
}

void TextToSpeechLumor::readTraduccion(const std::string& tag) {
  if (isSound())
    speak(Idioma::getText(tag));
  else
    stop();
}

void TextToSpeechLumor::stop() {
  if (engine::Speech* s = speech()) s->stop();
}

void TextToSpeechLumor::Destroy() {
  stop();
  // Passes the component, not its game object, to the engine.
  engine().destroy(*this);
}

bool TextToSpeechLumor::openSettings() {
  engine::Speech* s = speech();
  return s && s->openSettings();
}

std::string TextToSpeechLumor::getEngineName() {
  engine::Speech* s = speech();
  return s ? s->defaultEngineName() : std::string();
}

}  // namespace valomir
