/*
 * Passes speech calls to a bridge object in the page, counting the utterances cut off. speak()
 * first stops what is playing, so a new text replaces the old one. Without the bridge the calls
 * return -1, 0 or an empty string.
 */
#include "engine/web/WebSpeech.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/Log.h"

namespace engine {

namespace {

// Each returns what the bridge in web/bridge.js answered; the bridge is absent in a page
// that does not load it, and then nothing is spoken.
EM_JS(int, valomirSpeak, (const char* text, const char* locale), {
  return Module.valomirSpeech ? Module.valomirSpeech.speak(UTF8ToString(text), UTF8ToString(locale))
                              : -1;
});
EM_JS(int, valomirSpeechStop, (),
      { return Module.valomirSpeech ? Module.valomirSpeech.stop() : 0; });
EM_JS(int, valomirSpeaking, (),
      { return Module.valomirSpeech && Module.valomirSpeech.speaking() ? 1 : 0; });
EM_JS(char*, valomirVoiceFor, (const char* locale), {
  const name = Module.valomirSpeech ? Module.valomirSpeech.voiceFor(UTF8ToString(locale)) : "";
  return stringToNewUTF8(name || "");
});

}  // namespace

void WebSpeech::speak(const std::string& text, const std::string& locale) {
  // An empty locale means the one already set on this object.
  const std::string& chosen = locale.empty() ? locale_ : locale;
  if (valomirSpeechStop() != 0) ++interrupted_;
  // The warning is given once per object, however many texts follow.
  if (valomirSpeak(text.c_str(), chosen.c_str()) < 0 && !missingLogged_) {
    missingLogged_ = true;
    log_.warn("speech: this browser offers no speech synthesis; the game stays silent");
  }
}

void WebSpeech::stop() {
  if (valomirSpeechStop() != 0) ++interrupted_;
}

bool WebSpeech::isSpeaking() const {
  return valomirSpeaking() != 0;
}

std::vector<short> WebSpeech::synthesize(const std::string&, const std::string&) {
  return {};
}

std::string WebSpeech::voiceFor(const std::string& locale) {
  char* name = valomirVoiceFor(locale.c_str());
  std::string out = name != nullptr ? name : "";
  // stringToNewUTF8 allocates with malloc, so the name is released with free, after its text has
  // been copied.
  std::free(name);
  return out;
}

bool WebSpeech::openSettings() {
  log_.info("speech: the browser has no speech settings a page can open");
  return false;
}

}  // namespace engine
