// espeak-ng speech. The library holds one synthesiser for the whole process, so it is
// started once and every call into it is made under one lock, whichever EspeakSpeech makes
// it. Texts are synthesised synchronously on a worker thread; the samples go straight into
// an SDL audio queue as they come, so speech starts before the whole text is synthesised.
// Cutting a text off bumps a generation counter: the synthesis callback sees it and aborts,
// and the queue of the device is cleared under the same lock, so no stale sound survives.
#include "engine/Speech.h"

#include <SDL.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>

#include "engine/DynamicLibrary.h"
#include "engine/Log.h"

namespace engine {

void Speech::initialize(const std::string& locale, const std::string& engineId) {
  locale_ = locale;
  engineId_ = engineId;
}

namespace {

struct Voice {
  std::string name;
  std::string identifier;
  std::vector<std::pair<int, std::string>> languages;  // priority (lower first), tag
};

// Where one synthesis sends its samples; false from the sink aborts it.
struct SynthTarget {
  std::function<bool(const short*, int)> sink;
};

int onSamples(short* wav, int count, espeak_EVENT* events) {
  if (!events || !events->user_data) return 0;
  auto* target = static_cast<SynthTarget*>(events->user_data);
  return target->sink(wav, wav ? count : 0) ? 0 : 1;
}

std::string lowerLocale(std::string s) {
  for (char& c : s) {
    if (c == '_') c = '-';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

struct Library {
  std::mutex mutex;
  std::once_flag started;
  int rate = 0;  // 0: the library could not start
  std::vector<Voice> voices;
  std::string currentVoice;  // identifier last set, so a voice is loaded only on a change
  // espeak-ng's functions, bound when speech first starts (the library is opened then).
  decltype(&::espeak_SetVoiceByName) setVoiceByName = nullptr;
  decltype(&::espeak_Synth) synth = nullptr;

  void start(Log& log) {
    std::call_once(started, [&] {
      std::lock_guard lock(mutex);
      DynamicLibrary espeak("libespeak-ng.so.1");
      decltype(&::espeak_Initialize) initialize = nullptr;
      decltype(&::espeak_SetSynthCallback) setSynthCallback = nullptr;
      decltype(&::espeak_ListVoices) listVoices = nullptr;
      if (!espeak.bind(initialize, "espeak_Initialize") ||
          !espeak.bind(setSynthCallback, "espeak_SetSynthCallback") ||
          !espeak.bind(listVoices, "espeak_ListVoices") ||
          !espeak.bind(setVoiceByName, "espeak_SetVoiceByName") ||
          !espeak.bind(synth, "espeak_Synth")) {
        log.error("speech: espeak-ng is missing (" + espeak.error() + "); the game stays silent");
        return;
      }
      int r = initialize(AUDIO_OUTPUT_SYNCHRONOUS, 100, nullptr, espeakINITIALIZE_DONT_EXIT);
      if (r <= 0) {
        log.error("speech: espeak-ng could not start (no voice data); the game stays silent");
        return;
      }
      rate = r;
      setSynthCallback(onSamples);
      const espeak_VOICE** list = listVoices(nullptr);
      for (int i = 0; list && list[i]; ++i) {
        Voice v;
        v.name = list[i]->name ? list[i]->name : "";
        v.identifier = list[i]->identifier ? list[i]->identifier : "";
        // languages: a priority byte, a NUL-terminated tag, repeated, ended by a zero byte.
        for (const char* p = list[i]->languages; p && *p;) {
          int priority = static_cast<unsigned char>(*p);
          std::string tag(p + 1);
          v.languages.emplace_back(priority, lowerLocale(tag));
          p += 1 + tag.size() + 1;
        }
        voices.push_back(std::move(v));
      }
    });
  }

  // The best voice whose tags satisfy `match`, or null. Caller holds the lock.
  const Voice* best(const std::function<bool(const std::string&)>& match) const {
    const Voice* found = nullptr;
    int foundPriority = 1 << 20;
    for (const Voice& v : voices)
      for (const auto& [priority, tag] : v.languages)
        if (match(tag) && priority < foundPriority) {
          found = &v;
          foundPriority = priority;
        }
    return found;
  }

  // The voice of `locale`, else of its language, else English; `how` says which.
  const Voice* choose(const std::string& locale, int& how) const {
    const std::string wanted = lowerLocale(locale);
    const std::string language = wanted.substr(0, wanted.find('-'));
    how = 0;
    if (const Voice* v = best([&](const std::string& t) { return t == wanted; })) return v;
    how = 1;
    if (const Voice* v = best([&](const std::string& t) { return t == language; })) return v;
    if (const Voice* v =
            best([&](const std::string& t) { return t.rfind(language + "-", 0) == 0; }))
      return v;
    how = 2;
    return best([](const std::string& t) { return t == "en-gb" || t == "en"; });
  }
};

Library& library() {
  static Library lib;
  return lib;
}

}  // namespace

struct EspeakSpeech::Impl {
  Impl(Log& l, bool device) : log(l), audioDevice(device) {}

  Log& log;
  const bool audioDevice;

  struct Job {
    std::string text, locale;
    std::uint64_t generation = 0;
  };
  mutable std::mutex mutex;  // pending, quit, synthesising
  std::condition_variable wake;
  std::optional<Job> pending;  // only the latest text waits to be spoken
  bool quit = false;
  bool synthesising = false;
  std::thread worker;

  // Held while samples are queued and while a text is cut off, so that a cut-off text
  // never queues sound after the queue was cleared.
  mutable std::mutex audioMutex;
  std::atomic<std::uint64_t> generation{0};
  SDL_AudioDeviceID device = 0;
  bool deviceTried = false;

  std::atomic<int> interrupted{0};
  // The generation of the last text given to speak(), and of the last one counted as cut
  // off (a text is cut off once, however often it is stopped). Main thread only.
  std::uint64_t utterance = 0;
  std::uint64_t cutUtterance = 0;
  std::atomic<std::uint64_t> spoken{0};
  std::set<std::string> loggedLocales;  // under the library lock
  bool loggedEngine = false;

  // Selects the voice of `locale` in the library (caller holds its lock); logs a fallback
  // once per locale.
  bool selectVoice(Library& lib, const std::string& locale) {
    int how = 0;
    const Voice* v = lib.choose(locale, how);
    if (!v) {
      if (loggedLocales.insert(locale).second)
        log.warn("speech: no voice at all for \"" + locale + "\"; nothing is spoken");
      return false;
    }
    if (how != 0 && loggedLocales.insert(locale).second)
      log.info(std::string("speech: no ") + (locale.empty() ? "default" : locale) +
               " voice; speaking with the nearest one, " + v->name + " (" + v->identifier + ")" +
               (how == 2 ? ", since none of its language exists" : ""));
    if (lib.currentVoice != v->identifier) {
      if (lib.setVoiceByName(v->identifier.c_str()) != EE_OK) {
        log.warn("speech: voice " + v->identifier + " could not be loaded");
        return false;
      }
      lib.currentVoice = v->identifier;
    }
    return true;
  }

  void synth(const std::string& text, SynthTarget& target) {
    library().synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                    &target);
  }

  void openDevice(int rate) {
    if (deviceTried || !audioDevice) return;
    deviceTried = true;
    // The audio subsystem is initialised (reference-counted by SDL) and left initialised:
    // quitting it here could close the sound device of the game's other audio.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      log.info(std::string("speech: no audio (") + SDL_GetError() + "); speaking silently");
      return;
    }
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioSpec have{};
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
      log.info(std::string("speech: no audio device (") + SDL_GetError() + "); speaking silently");
      return;
    }
    SDL_PauseAudioDevice(id, 0);
    std::lock_guard lock(audioMutex);
    device = id;
  }

  void closeDevice() {
    SDL_AudioDeviceID id;
    {
      std::lock_guard lock(audioMutex);
      id = device;
      device = 0;
    }
    if (id != 0) SDL_CloseAudioDevice(id);
    deviceTried = false;
  }

  bool soundQueued() const {
    std::lock_guard lock(audioMutex);
    return device != 0 && SDL_GetQueuedAudioSize(device) > 0;
  }

  // Cuts off the current text: later samples of it are refused, queued sound is dropped.
  // Returns the new generation.
  std::uint64_t cutOff() {
    std::lock_guard lock(audioMutex);
    std::uint64_t g = ++generation;
    if (device != 0) SDL_ClearQueuedAudio(device);
    return g;
  }

  void countCut(bool wasSpeaking) {
    if (wasSpeaking && utterance != 0 && utterance != cutUtterance) {
      ++interrupted;
      cutUtterance = utterance;
    }
  }

  void run() {
    Library& lib = library();
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return quit || pending.has_value(); });
        if (quit) return;
        job = std::move(*pending);
        pending.reset();
        synthesising = true;
      }
      if (!job.text.empty()) {
        std::lock_guard libLock(lib.mutex);
        if (job.generation == generation && selectVoice(lib, job.locale)) {
          SynthTarget target{[&](const short* wav, int count) {
            std::lock_guard lock(audioMutex);
            if (generation != job.generation) return false;
            if (count > 0) {
              if (device != 0) SDL_QueueAudio(device, wav, static_cast<Uint32>(count) * 2);
              spoken += static_cast<std::uint64_t>(count);
            }
            return true;
          }};
          synth(job.text, target);
        }
      }
      std::lock_guard lock(mutex);
      synthesising = false;
    }
  }
};

EspeakSpeech::EspeakSpeech(Log& log, bool audioDevice)
    : impl_(std::make_unique<Impl>(log, audioDevice)) {}

EspeakSpeech::~EspeakSpeech() {
  impl_->cutOff();
  {
    std::lock_guard lock(impl_->mutex);
    impl_->quit = true;
    impl_->pending.reset();
  }
  impl_->wake.notify_all();
  if (impl_->worker.joinable()) impl_->worker.join();
  impl_->closeDevice();
}

// The library (its voice data and a thread of its own) starts on the first use, so a game
// with speech off never pays for it.
bool EspeakSpeech::available() const {
  library().start(impl_->log);
  return library().rate > 0;
}

int EspeakSpeech::sampleRate() const {
  library().start(impl_->log);
  return library().rate;
}

void EspeakSpeech::initialize(const std::string& locale, const std::string& engineId) {
  Speech::initialize(locale, engineId);
  if (!engineId.empty() && engineId != defaultEngineName() && !impl_->loggedEngine) {
    impl_->loggedEngine = true;
    impl_->log.info("speech: engine " + engineId + " is not on this system; " +
                    defaultEngineName() + " speaks instead");
  }
}

void EspeakSpeech::speak(const std::string& text, const std::string& locale) {
  if (!available()) return;
  if (!impl_->worker.joinable()) impl_->worker = std::thread([this] { impl_->run(); });
  impl_->openDevice(sampleRate());
  const bool wasSpeaking = isSpeaking();
  const std::uint64_t g = impl_->cutOff();
  impl_->countCut(wasSpeaking);
  impl_->utterance = g;
  {
    std::lock_guard lock(impl_->mutex);
    impl_->pending = Impl::Job{text, locale, g};
  }
  impl_->wake.notify_one();
}

void EspeakSpeech::stop() {
  const bool wasSpeaking = isSpeaking();
  impl_->cutOff();
  {
    std::lock_guard lock(impl_->mutex);
    impl_->pending.reset();
  }
  impl_->countCut(wasSpeaking);
}

bool EspeakSpeech::isSpeaking() const {
  {
    std::lock_guard lock(impl_->mutex);
    if (impl_->pending || impl_->synthesising) return true;
  }
  return impl_->soundQueued();
}

std::vector<short> EspeakSpeech::synthesize(const std::string& text, const std::string& locale) {
  std::vector<short> samples;
  if (!available() || text.empty()) return samples;
  Library& lib = library();
  std::lock_guard libLock(lib.mutex);
  if (!impl_->selectVoice(lib, locale)) return samples;
  SynthTarget target{[&](const short* wav, int count) {
    if (count > 0) samples.insert(samples.end(), wav, wav + count);
    return true;
  }};
  impl_->synth(text, target);
  return samples;
}

std::string EspeakSpeech::voiceFor(const std::string& locale) {
  if (!available()) return {};
  Library& lib = library();
  std::lock_guard libLock(lib.mutex);
  int how = 0;
  const Voice* v = lib.choose(locale, how);
  return v ? v->name : std::string();
}

void EspeakSpeech::shutdown() {
  stop();
  impl_->closeDevice();
}

bool EspeakSpeech::openSettings() {
  impl_->log.info("speech: " + defaultEngineName() +
                  " has no settings screen here; its voices follow the game's language");
  return false;
}

int EspeakSpeech::interruptedCount() const {
  return impl_->interrupted;
}

std::uint64_t EspeakSpeech::spokenSamples() const {
  return impl_->spoken;
}

}  // namespace engine
