// M on any screen mutes and unmutes the game's sound and speech, and every screen that
// carries this applies the remembered mute as it opens, so a game started on any screen
// comes up as quiet as the player left it.
#pragma once

#include "engine/Component.h"

namespace valomir {

class MuteKey : public engine::Component {
 public:
  const char* typeName() const override { return "MuteKey"; }
  // Applies the remembered mute.
  void start() override;
  // M toggles the mute.
  bool onKey(const engine::KeyEvent& key) override;
};

}  // namespace valomir
