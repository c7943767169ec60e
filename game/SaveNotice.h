// The start screen's lines about the player's saved progress: that it is not being saved
// (a read-only or full data folder, a store another program holds), that it is saved
// again once the waiting values reached the disk, and what damaged data was set aside at
// start and where. The game plays on from memory meanwhile; the player should know before
// they play whether any of it will be kept.
#pragma once

#include <string>

#include "engine/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace valomir {

class SaveNotice : public engine::Component {
 public:
  // Name of the line's object, above the keys hint of the start screen.
  static constexpr const char* kObjectName = "TextProgressNotSaved";
  // Translation tag of its text while values wait to be saved.
  static constexpr const char* kTag = "progress_not_saved";
  // Translation tag of its text once they are saved again.
  static constexpr const char* kSavedAgainTag = "progress_saved_again";
  // Name of the line that tells what was set aside, and its tag ("{what}" is replaced).
  static constexpr const char* kSetAsideObjectName = "TextDataSetAside";
  static constexpr const char* kSetAsideTag = "progress_set_aside";

  const char* typeName() const override { return "SaveNotice"; }
  // Shows what the store reported at open.
  void start() override;
  // Follows the store: the line appears when a value waits and changes when it is saved.
  void update(float dt) override;

  // The notice's component on `screen` (added once); null without a store.
  static SaveNotice* attach(engine::GameObject& screen);

 private:
  engine::GameObject& addLine(const char* name, float offset);
  engine::Handle<engine::GameObject> notSaved_;
  engine::Handle<engine::Text> setAside_;
  std::string setAsideLanguage_;
};

}  // namespace valomir
