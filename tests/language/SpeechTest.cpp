// Speech through espeak-ng: every locale the game speaks produces sound, missing voices fall
// back to the nearest one with a log line, and a new text cuts off the one being spoken.
// Synthesis goes to a buffer; the one test that speaks uses SDL's dummy audio driver.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/Log.h"
#include "engine/Speech.h"

namespace {

struct LocaleCase {
  const char* locale;
  const char* text;
  const char* voice;  // the voice that should speak it
};

// The locales of the speech table, each with a sentence in its language.
const LocaleCase kLocales[] = {
    {"es-ES", "¿Cuánto cuesta esta tetera?", "Spanish (Spain)"},
    {"it-IT", "Quanto costa questa teiera?", "Italian"},
    {"hu-HU", "Mennyibe kerül ez a teáskanna?", "Hungarian"},
    {"fr-FR", "Combien coûte cette théière ?", "French (France)"},
    {"de-DE", "Wie viel kostet diese Teekanne?", "German"},
    {"pt-PT", "Quanto custa este bule?", "Portuguese (Portugal)"},
    {"en-GB", "How much is this teapot?", "English (Great Britain)"},
};

class Speech : public testing::Test {
 protected:
  void SetUp() override { log.setStderrLevel(engine::LogLevel::Error); }
  bool logged(const std::string& part) const {
    for (const auto& line : log.all())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  engine::Log log;
};

double rms(const std::vector<short>& samples) {
  double sum = 0;
  for (short s : samples) sum += static_cast<double>(s) * s;
  return samples.empty() ? 0 : std::sqrt(sum / samples.size());
}

TEST_F(Speech, EveryLocaleOfTheTableIsSpokenByItsOwnLanguage) {
  engine::EspeakSpeech speech(log, false);
  ASSERT_TRUE(speech.available());
  ASSERT_GT(speech.sampleRate(), 8000);
  for (const LocaleCase& c : kLocales) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(speech.voiceFor(c.locale), c.voice);
    std::vector<short> samples = speech.synthesize(c.text, c.locale);
    const double seconds = static_cast<double>(samples.size()) / speech.sampleRate();
    // A short question lasts about a second or two; silence or a click would not.
    EXPECT_GT(seconds, 0.6);
    EXPECT_LT(seconds, 6.0);
    EXPECT_GT(rms(samples), 300.0);
  }
}

TEST_F(Speech, TheSameTextInAnotherVoiceSoundsDifferent) {
  engine::EspeakSpeech speech(log, false);
  std::vector<short> es = speech.synthesize("veinte euros", "es-ES");
  std::vector<short> en = speech.synthesize("veinte euros", "en-GB");
  ASSERT_FALSE(es.empty());
  ASSERT_FALSE(en.empty());
  EXPECT_NE(es, en);
  // The same request again after the English one is the Spanish voice again, not the last one.
  const std::vector<short> again = speech.synthesize("veinte euros", "es-ES");
  EXPECT_NEAR(static_cast<double>(again.size()), static_cast<double>(es.size()), es.size() * 0.02);
}

TEST_F(Speech, AMissingVoiceFallsBackToItsLanguageThenToEnglishWithALogLine) {
  engine::EspeakSpeech speech(log, false);
  // "en-GB" has a voice of its own: no fallback is reported.
  EXPECT_FALSE(speech.synthesize("one", "en-GB").empty());
  EXPECT_FALSE(logged("no en-GB voice"));
  // No Spanish voice of Mexico's region tag in this form: the Spanish family answers.
  EXPECT_FALSE(speech.synthesize("uno", "es-ES").empty());
  EXPECT_TRUE(logged("no es-ES voice; speaking with the nearest one, Spanish (Spain)"));
  // A language without any voice is spoken in English, and said so, once.
  EXPECT_EQ(speech.voiceFor("xx-YY"), "English (Great Britain)");
  EXPECT_FALSE(speech.synthesize("one", "xx-YY").empty());
  EXPECT_FALSE(speech.synthesize("two", "xx-YY").empty());
  int lines = 0;
  for (const auto& line : log.all()) lines += line.find("no xx-YY voice") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(Speech, ANewTextCutsOffTheOneBeingSpoken) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::EspeakSpeech speech(log, true);
  const std::string longText =
      "Esta es una frase muy larga que no debería oírse entera, porque el jugador ya ha pasado "
      "a la siguiente pregunta y el juego lee el título del producto nuevo.";
  const std::size_t fullLength = speech.synthesize(longText, "es-ES").size();
  speech.speak(longText, "es-ES");
  EXPECT_TRUE(speech.isSpeaking());
  speech.speak("Hola", "es-ES");
  EXPECT_EQ(speech.interruptedCount(), 1);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (speech.isSpeaking() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(speech.isSpeaking());
  // Whatever of the long text had been queued was dropped; "Hola" was spoken whole.
  const std::size_t hola = speech.synthesize("Hola", "es-ES").size();
  EXPECT_GE(speech.spokenSamples(), hola);
  EXPECT_LT(speech.spokenSamples(), fullLength + hola);
}

TEST_F(Speech, StopEndsSpeechAtOnceAndCountsTheTextOnce) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::EspeakSpeech speech(log, true);
  speech.speak("Un texto que dura varios segundos cuando se dice en voz alta.", "es-ES");
  speech.stop();
  speech.stop();
  EXPECT_EQ(speech.interruptedCount(), 1);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (speech.isSpeaking() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(speech.isSpeaking());
  // A stopped service speaks again on the next text.
  speech.speak("Hola", "es-ES");
  EXPECT_TRUE(speech.isSpeaking());
}

TEST_F(Speech, TheDesktopAnswersHonestlyAboutItsEngineAndSettings) {
  engine::EspeakSpeech speech(log, false);
  EXPECT_EQ(speech.defaultEngineName(), "espeak-ng");
  EXPECT_FALSE(speech.openSettings());
  EXPECT_TRUE(logged("no settings screen"));
  speech.initialize("es-ES", "com.google.android.tts");
  EXPECT_EQ(speech.locale(), "es-ES");
  EXPECT_TRUE(logged("engine com.google.android.tts is not on this system; espeak-ng speaks"));
}

}  // namespace
