// Spoken text: a text is spoken aloud in a locale ("es-ES") on a worker thread, and the next
// text cuts off whatever is still being spoken. The voice is the one of the locale, else
// the nearest one of its language (with a log line), else English. Sound goes to an SDL
// audio device when one exists and nowhere otherwise; synthesize() hands the samples back
// instead, so tests hear nothing and need no device.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Log;

class Speech {
 public:
  virtual ~Speech() = default;
  // Remembers the locale (and the engine asked for) that later speech uses by default.
  virtual void initialize(const std::string& locale, const std::string& engineId);
  // The locale of the last initialize(), empty before the first.
  const std::string& locale() const { return locale_; }
  // Speaks `text` in `locale` without waiting; whatever is being spoken stops first.
  virtual void speak(const std::string& text, const std::string& locale) = 0;
  // Stops the current text at once and drops any text not yet started.
  virtual void stop() = 0;
  // Whether a text is being synthesised or its sound is still playing.
  virtual bool isSpeaking() const = 0;
  // The samples (16-bit mono at sampleRate()) of `text` in `locale`, synthesised now; empty
  // when speech is unavailable. Blocks until done; never touches the audio device.
  virtual std::vector<short> synthesize(const std::string& text, const std::string& locale) = 0;
  // Samples per second of what synthesize() returns (0 when speech is unavailable).
  virtual int sampleRate() const = 0;
  // The name of the voice that speaks `locale` (after falling back), empty when none.
  virtual std::string voiceFor(const std::string& locale) = 0;
  // Stops and releases the audio device; a later speak() opens it again.
  virtual void shutdown() = 0;
  // The name of the speech engine that really speaks.
  virtual std::string defaultEngineName() const = 0;
  // Opens the system's speech settings; false (with a log line) where there are none.
  virtual bool openSettings() = 0;
  // Texts cut off by a later speak() or by stop() while still being spoken.
  virtual int interruptedCount() const = 0;
  // Samples handed to the audio output (or dropped, when silent) by speak() so far.
  virtual std::uint64_t spokenSamples() const = 0;

 protected:
  std::string locale_;
  std::string engineId_;
};

// espeak-ng through its library, synchronous synthesis on the worker thread, sound through
// an SDL audio queue opened on the first speak().
class EspeakSpeech : public Speech {
 public:
  // `audioDevice` false: never open an audio device (speak() synthesises and drops the sound).
  explicit EspeakSpeech(Log& log, bool audioDevice = true);
  ~EspeakSpeech() override;
  EspeakSpeech(const EspeakSpeech&) = delete;
  EspeakSpeech& operator=(const EspeakSpeech&) = delete;

  void initialize(const std::string& locale, const std::string& engineId) override;
  void speak(const std::string& text, const std::string& locale) override;
  void stop() override;
  bool isSpeaking() const override;
  std::vector<short> synthesize(const std::string& text, const std::string& locale) override;
  int sampleRate() const override;
  std::string voiceFor(const std::string& locale) override;
  void shutdown() override;
  std::string defaultEngineName() const override { return "espeak-ng"; }
  bool openSettings() override;
  int interruptedCount() const override;
  std::uint64_t spokenSamples() const override;
  // Whether the library could be started (its data was found).
  bool available() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
