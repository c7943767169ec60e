// Sound output: clips by resource, through SDL_mixer when an audio device exists, and
// silently otherwise.
#pragma once

#include <map>
#include <string>

#include "engine/Resources.h"

struct Mix_Chunk;

namespace engine {

class Audio {
 public:
  virtual ~Audio() = default;
  // Plays a clip once at `volume` (0..1); nothing when muted, null or without a device.
  virtual void play(const SoundPtr& clip, float volume = 1.0f) = 0;
  // Mutes or unmutes every later clip.
  void setMuted(bool muted) { muted_ = muted; }
  bool muted() const { return muted_; }
  // Number of clips asked to play (tests check that a sound was played without a device).
  int playCount() const { return plays_; }

 protected:
  bool muted_ = false;
  int plays_ = 0;
};

// SDL_mixer; opens the device on first use and stays silent when that fails.
class MixerAudio : public Audio {
 public:
  ~MixerAudio() override;
  void play(const SoundPtr& clip, float volume = 1.0f) override;

 private:
  bool tried_ = false;
  bool open_ = false;
  bool ownsAudioSubsystem_ = false;
  // Decoded clips by resource name, kept until the device closes (a playing chunk must live).
  std::map<std::string, ::Mix_Chunk*> chunks_;
};

}  // namespace engine
