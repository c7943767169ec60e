// The start screen's line that tells the player their progress cannot be saved (a
// read-only or full data folder): the game plays on from memory, and the player should
// know before they play that none of it will be kept.
#pragma once

namespace engine {
class GameObject;
}

namespace valomir {

class SaveNotice {
 public:
  // Name of the line's object, above the keys hint of the start screen.
  static constexpr const char* kObjectName = "TextProgressNotSaved";
  // Translation tag of its text.
  static constexpr const char* kTag = "progress_not_saved";

  // When the preference store cannot save, adds the line under `screen` (once) and
  // returns it; otherwise, or with no store, returns null.
  static engine::GameObject* showIfNotSaved(engine::GameObject& screen);
};

}  // namespace valomir
