// Spoken text in the player's language. The one component that talks to the speech service:
// it picks the speech locale from the game's language, initialises the service, and speaks
// a text, cutting off whatever is still being spoken. Speech is off until the player turns
// it on; the switch is a stored preference. Reached through its scene's single instance.
#pragma once

#include <string>

#include "engine/Component.h"
#include "language/Singleton.h"

namespace engine {
class Speech;
}

namespace valomir {

class TextToSpeechLumor : public Singleton<TextToSpeechLumor> {
 public:
  // Preference key of the speech switch (1 on, anything else off).
  static constexpr const char* SO = "sonido";
  // Setting of the build: the speech engine the service is asked for.
  static constexpr const char* SPEECH_ENGINE = "speechEngine";
  // Its default, Google's speech engine.
  static constexpr const char* DEFAULT_SPEECH_ENGINE = "com.google.android.tts";

  // The scene's single instance.
  static TextToSpeechLumor* instance() { return mInstance(); }

  const char* typeName() const override { return "TextToSpeechLumor"; }
  // Handlers: inicializeSpeaker, read, readTraduccion, saveSound ("1"/"true" or other),
  // speak, stop, Destroy, openSettings.
  void fields(engine::FieldBinder& f) override;
  // Initialises the service.
  void start() override;
  // Stops speaking.
  void onDisable() override;
  // Shuts the service down when the game is quitting.
  void onDestroy() override;

  // With the switch on, initialises the service in getIdioma() with the engine setting.
  void inicializeSpeaker();
  // The stored switch equals 1.
  static bool isSound();
  // Stores 1 for true, 0 for false.
  static void saveSound(bool isSound);
  // The speech locale of the game's language ("ca" speaks "es-ES"; "ru", "nl" and any
  // unknown code speak "en-GB").
  static std::string getIdioma();
  // The locale for a language code, by the same table.
  static std::string localeFor(const std::string& idioma);
  // The engine the service is asked for.
  static std::string getEngine();
  // Initialises as inicializeSpeaker() does, stops, then speaks `txt`.
  void speak(const std::string& txt);
  // With the switch on, speak(txt); otherwise stops speaking.
  void read(const std::string& txt);
  // With the switch on, speaks the translation of `tag`; otherwise stops speaking.
  void readTraduccion(const std::string& tag);
  // Stops speaking.
  void stop();
  // Stops speaking and removes this component.
  void Destroy();
  // Opens the system's speech settings (false where there are none).
  bool openSettings();
  // The name of the speech engine that speaks.
  std::string getEngineName();

 private:
  engine::Speech* speech();
  bool warned_ = false;
};

}  // namespace valomir
