// Sound through SDL_mixer. The device is opened on the first sound, not at start, so a
// game that is muted or has no sound card never touches the audio system.
#include "engine/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

namespace engine {

MixerAudio::~MixerAudio() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::play(const SoundPtr& clip, float volume) {
  if (muted_) return;
  ++plays_;
  if (!clip || clip->bytes.empty()) return;
  if (!tried_) {
    tried_ = true;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
      ownsAudioSubsystem_ = true;
    }
    open_ = Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    if (!open_ && ownsAudioSubsystem_) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      ownsAudioSubsystem_ = false;
    }
    if (open_) Mix_AllocateChannels(16);
  }
  if (!open_) return;
  auto it = chunks_.find(clip->name);
  if (it == chunks_.end()) {
    SDL_RWops* rw = SDL_RWFromConstMem(clip->bytes.data(), static_cast<int>(clip->bytes.size()));
    // Closed here rather than by the mixer, which forgets to when it does not know the format.
    Mix_Chunk* chunk = rw != nullptr ? Mix_LoadWAV_RW(rw, 0) : nullptr;
    if (rw != nullptr) SDL_RWclose(rw);
    // An undecodable clip is remembered as such and stays silent.
    it = chunks_.emplace(clip->name, chunk).first;
  }
  if (it->second == nullptr) return;
  // The channel's volume is set before it starts, so a quiet click never begins loud.
  int channel = Mix_GroupAvailable(-1);
  if (channel < 0) channel = Mix_GroupOldest(-1);
  if (channel < 0) return;
  Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  Mix_PlayChannel(channel, it->second, 0);
}

}  // namespace engine
