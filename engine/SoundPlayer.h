// Plays one sound clip through the audio service, on demand or when enabled.
#pragma once

#include "engine/Component.h"
#include "engine/Resources.h"

namespace engine {

class SoundPlayer : public Component {
 public:
  const char* typeName() const override { return "SoundPlayer"; }
  // clip (sound resource name), volume, playOnEnable; method "play"
  void fields(FieldBinder& f) override;
  void onEnable() override;
  // Plays the clip once.
  void play();
  SoundPtr clip;
  float volume = 1;
  bool playOnEnable = false;
};

}  // namespace engine
