// One clip through the audio service; silent when there is no clip or no device.
#include "engine/SoundPlayer.h"

#include "engine/Audio.h"
#include "engine/Context.h"
#include "engine/FieldBinder.h"

namespace engine {

void SoundPlayer::fields(FieldBinder& f) {
  f.field("clip", clip);
  f.field("volume", volume);
  f.field("playOnEnable", playOnEnable);
  f.method("play", [this](const std::string&) { play(); });
}

void SoundPlayer::onEnable() {
  if (playOnEnable) play();
}

void SoundPlayer::play() {
  if (clip && ctx().audio) ctx().audio->play(clip, volume);
}

}  // namespace engine
