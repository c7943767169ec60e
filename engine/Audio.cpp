// Sound through SDL_mixer. The library is opened and the device started on the first
// sound, not at start, so a game that is muted or has no sound card never touches the audio
// system.
#include "engine/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/DynamicLibrary.h"

namespace engine {

namespace {

struct Mixer {
  decltype(&::Mix_OpenAudio) openAudio = nullptr;
  decltype(&::Mix_CloseAudio) closeAudio = nullptr;
  decltype(&::Mix_AllocateChannels) allocateChannels = nullptr;
  decltype(&::Mix_LoadWAV_RW) loadWav = nullptr;
  decltype(&::Mix_FreeChunk) freeChunk = nullptr;
  decltype(&::Mix_GroupAvailable) groupAvailable = nullptr;
  decltype(&::Mix_GroupOldest) groupOldest = nullptr;
  decltype(&::Mix_Volume) volume = nullptr;
  decltype(&::Mix_PlayChannel) playChannel = nullptr;
  decltype(&::Mix_HaltChannel) haltChannel = nullptr;
  bool ok = false;
};

// SDL_mixer, opened once; not ok when it is missing (the game is then silent).
const Mixer& mixer() {
  static const Mixer api = [] {
    Mixer m;
    DynamicLibrary lib("libSDL2_mixer-2.0.so.0");
    m.ok = lib.bind(m.openAudio, "Mix_OpenAudio") && lib.bind(m.closeAudio, "Mix_CloseAudio") &&
           lib.bind(m.allocateChannels, "Mix_AllocateChannels") &&
           lib.bind(m.loadWav, "Mix_LoadWAV_RW") && lib.bind(m.freeChunk, "Mix_FreeChunk") &&
           lib.bind(m.groupAvailable, "Mix_GroupAvailable") &&
           lib.bind(m.groupOldest, "Mix_GroupOldest") && lib.bind(m.volume, "Mix_Volume") &&
           lib.bind(m.playChannel, "Mix_PlayChannel") && lib.bind(m.haltChannel, "Mix_HaltChannel");
    return m;
  }();
  return api;
}

}  // namespace

MixerAudio::~MixerAudio() {
  if (!open_) return;
  const Mixer& mix = mixer();
  mix.haltChannel(-1);
  for (auto& [name, chunk] : chunks_) mix.freeChunk(chunk);
  mix.closeAudio();
  if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::play(const SoundPtr& clip, float volume) {
  if (muted_) return;
  ++plays_;
  if (!clip || clip->bytes.empty()) return;
  const Mixer& mix = mixer();
  if (!tried_) {
    tried_ = true;
    if (!mix.ok) return;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
      ownsAudioSubsystem_ = true;
    }
    open_ = mix.openAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    if (!open_ && ownsAudioSubsystem_) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      ownsAudioSubsystem_ = false;
    }
    if (open_) mix.allocateChannels(16);
  }
  if (!open_) return;
  auto it = chunks_.find(clip->name);
  if (it == chunks_.end()) {
    SDL_RWops* rw = SDL_RWFromConstMem(clip->bytes.data(), static_cast<int>(clip->bytes.size()));
    // Closed here rather than by the mixer, which forgets to when it does not know the format.
    Mix_Chunk* chunk = rw != nullptr ? mix.loadWav(rw, 0) : nullptr;
    if (rw != nullptr) SDL_RWclose(rw);
    // An undecodable clip is remembered as such and stays silent.
    it = chunks_.emplace(clip->name, chunk).first;
  }
  if (it->second == nullptr) return;
  // The channel's volume is set before it starts, so a quiet click never begins loud.
  int channel = mix.groupAvailable(-1);
  if (channel < 0) channel = mix.groupOldest(-1);
  if (channel < 0) return;
  mix.volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  mix.playChannel(channel, it->second, 0);
}

}  // namespace engine
