// Spoken text in the browser: the page's speech synthesis (window.speechSynthesis) through
// a small bridge in web/bridge.js. The voice is one of the locale, else one of its language,
// else the browser's default. The browser plays the sound itself, so there are no samples
// to hand back: synthesize() is empty and sampleRate() 0.
#pragma once

#include "engine/Speech.h"

namespace engine {

class WebSpeech : public Speech {
 public:
  explicit WebSpeech(Log& log) : log_(log) {}
  void speak(const std::string& text, const std::string& locale) override;
  void stop() override;
  bool isSpeaking() const override;
  std::vector<short> synthesize(const std::string& text, const std::string& locale) override;
  int sampleRate() const override { return 0; }
  std::string voiceFor(const std::string& locale) override;
  void shutdown() override { stop(); }
  std::string defaultEngineName() const override { return "speechSynthesis"; }
  bool openSettings() override;
  int interruptedCount() const override { return interrupted_; }
  std::uint64_t spokenSamples() const override { return 0; }

 private:
  Log& log_;
  int interrupted_ = 0;
  bool missingLogged_ = false;
};

}  // namespace engine
