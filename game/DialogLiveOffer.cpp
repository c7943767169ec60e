/*
 * Watches the catalogue's state from update() and shows or hides one object, body, whose active
 * flag is the only record of being open. The flags offerMade and shippedListsChosen belong to
 * AmazonWebService rather than to this component, so an answer given in one screen still counts in
 * the next. start() has to find body first; without it update() returns at once and keys pass
 * through.
 */
#include "game/DialogLiveOffer.h"

#include "catalogue/AmazonWebService.h"
#include "core/Logs.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "game/QuestionController.h"

namespace valomir {

void DialogLiveOffer::fields(engine::FieldBinder& f) {
  f.method("useLists", [this](const std::string&) { useLists(); });
  f.method("keepTrying", [this](const std::string&) { keepTrying(); });
}

void DialogLiveOffer::start() {
  engine::GameObject* dialog = engine().instantiate(kTemplate);
  body = dialog ? dialog->find("Body") : nullptr;
  if (!body) {
    Logs::error("DialogLiveOffer: no dialog; the offer cannot be shown");
    return;
  }
  // Starts closed: isOpen() reads this flag, and a visible body would make onKey() swallow the
  // game's keys.
  body->setActive(false);
  // Looks a button up below body and ties it to a member function. A missing button is logged and
  // skipped, so the other one still works.
  auto wire = [this](const char* path, void (DialogLiveOffer::*handler)()) {
    engine::GameObject* object = body->find(path);
    engine::Button* button = object ? object->getComponent<engine::Button>() : nullptr;
    if (!button) {
      Logs::error(std::string("DialogLiveOffer: no button ") + path);
      return;
    }
    // Clears listeners the button may already carry, so that one click runs the handler once.
    button->removeAllListeners();
    button->addListener([this, handler] { (this->*handler)(); });
  };
  wire(BUTTON_USE_LISTS_PATH, &DialogLiveOffer::useLists);
  wire(BUTTON_KEEP_TRYING_PATH, &DialogLiveOffer::keepTrying);
}

// Looked up anew at each call instead of keeping a pointer; a missing scene, object or controller
// counts as no live game.
bool DialogLiveOffer::liveGameRunning() const {
  engine::Scene* scene = engine().scene();
  engine::GameObject* object = scene ? scene->findByName(CONTROLLER_OBJECT) : nullptr;
  const QuestionController* game = object ? object->getComponent<QuestionController>() : nullptr;
  // Only while the player waits: a question on screen is not interrupted.
  return game && game->isWaitingForLiveProduct();
}

void DialogLiveOffer::update(float) {
  if (!body) return;
  if (isOpen()) {
    // A product came after all: the question goes on, and the offer, left unanswered, may
    // be made again should the catalogue fail once more.
    if (!liveGameRunning()) {
      body->setActive(false);
      AmazonWebService::offerMade = false;
    }
    return;
  }
  // The plain flags are tested before liveGameRunning(), which has to search the scene, so most
  // frames end early once the offer was made.
  if (AmazonWebService::offerMade) return;
  if (AmazonWebService::shippedListsChosen.load() || !AmazonWebService::isFailing()) return;
  if (!liveGameRunning()) return;
  AmazonWebService::offerMade = true;
  Logs::warn("DialogLiveOffer: the online catalogue is not answering; offering the shipped lists");
  body->setActive(true);
}

bool DialogLiveOffer::onKey(const engine::KeyEvent& key) {
  if (!isOpen()) return false;
  if (key.key == "Return" || key.key == "KP_Enter" || key.key == "Enter") {
    useLists();
  } else if (key.key == "Escape" || key.key == "AC_Back") {
    keepTrying();
  }
  // The game under the dialog takes no keys while it is open.
  return true;
}

void DialogLiveOffer::useLists() {
  // Set before closing, and tested in update(), so the offer stays away even if the catalogue
  // keeps failing.
  AmazonWebService::shippedListsChosen.store(true);
  Logs::info("DialogLiveOffer: the player goes on with the shipped lists");
  if (body) body->setActive(false);
}

void DialogLiveOffer::keepTrying() {
  // offerMade stays true here, unlike when a product closes the dialog, and that is what stops
  // update() from asking again.
  if (body) body->setActive(false);
}

bool DialogLiveOffer::isOpen() const {
  return body && body->activeSelf();
}

}  // namespace valomir
