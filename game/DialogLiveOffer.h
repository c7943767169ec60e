// The offer made once a run when the online catalogue stops answering: a dialog in the game
// screens that says so in the player's language and offers to go on with the products
// shipped with the game ("use the game's products") or to keep waiting for the catalogue.
// It opens only while the screen's game waits for a live product, and once a run: a product
// that comes while it is open closes it unanswered (it may then open again), an answer
// closes it for the rest of the run, and the choice of the shipped lists holds until the
// game ends.
//
// The component sits on an object placed before the game's canvas, so that it sees keys
// first while the dialog is open; the dialog itself (template kTemplate) is made on top of
// the screen when the component starts.
#pragma once

#include "engine/Component.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace valomir {

class DialogLiveOffer : public engine::Component {
 public:
  // Paths of the buttons below body.
  static constexpr const char* BUTTON_USE_LISTS_PATH = "ImageBackground/Buttons/ButtonUseLists";
  static constexpr const char* BUTTON_KEEP_TRYING_PATH = "ImageBackground/Buttons/ButtonKeepTrying";
  // Name of the object whose game controller decides whether products are live.
  static constexpr const char* CONTROLLER_OBJECT = "Canvas";
  // The dialog's template; its top object holds "Body", which is shown and hidden.
  static constexpr const char* kTemplate = "DialogLiveOffer";

  // The part shown and hidden (the dimmed backdrop and the box), found in the dialog made.
  engine::Handle<engine::GameObject> body;

  const char* typeName() const override { return "DialogLiveOffer"; }
  // Handlers useLists and keepTrying.
  void fields(engine::FieldBinder& f) override;
  // Makes the dialog on top of the screen and wires its two buttons.
  void start() override;
  // Opens the dialog the first time the live catalogue looks down during a live game.
  void update(float deltaTime) override;
  // While open: Return takes the shipped lists, Escape keeps waiting; nothing else passes.
  bool onKey(const engine::KeyEvent& key) override;

  // Button handler: the shipped lists from now on, for the rest of the run.
  void useLists();
  // Button handler: close and keep waiting for the catalogue.
  void keepTrying();
  // Whether the dialog is open.
  bool isOpen() const;

 private:
  bool liveGameRunning() const;
};

}  // namespace valomir
