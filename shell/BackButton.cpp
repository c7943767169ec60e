/*
 * Routes the Escape key and the on-screen button to DoBack(), which either quits or opens a scene.
 * The scene is looked up first in a session-wide map that setBackScene() fills, then taken from
 * this component's own field.
 */
#include "shell/BackButton.h"

#include <map>

#include "core/Logs.h"
#include "core/SceneManagerLumor.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/FieldBinder.h"
#include "engine/Session.h"
#include "shell/Platform.h"

namespace valomir {

namespace {

struct BackState {
  std::map<std::string, std::string> backScenes;  // scene name -> where back goes instead
};

BackState& backState() {
  return engine::session().get<BackState>();
}

}  // namespace

void BackButton::setBackScene(const std::string& fromScene, const std::string& toScene) {
  // Erasing matters: a stored empty name would still be found by DoBack() and win over `scene`.
  if (toScene.empty())
    backState().backScenes.erase(fromScene);
  else
    backState().backScenes[fromScene] = toScene;
}

void BackButton::fields(engine::FieldBinder& f) {
  f.field("isQuitOnBack", isQuitOnBack);
  f.field("scene", scene);
  f.field("ButtonBack", ButtonBack);
  f.method("DoBack", [this](const std::string&) { DoBack(); });
}

void BackButton::start() {
  // wired_ remembers the button already listened to, so a repeated start() does not make one press
  // go back twice.
  if (ButtonBack && ButtonBack != wired_) {
    wired_ = ButtonBack;
    ButtonBack->addListener([this] { DoBack(); });
  }
}

bool BackButton::onKey(const engine::KeyEvent& key) {
  if (key.key != "Escape") return false;
  DoBack();
  return true;
}

void BackButton::DoBack() {
  if (!isQuitOnBack) {
    const auto& instead = backState().backScenes;
    // The key is the scene being left, not the one to open.
    auto it = instead.find(engine().sceneName());
    SceneManagerLumor::openSceneStatic(it != instead.end() ? it->second : scene);
    return;
  }
  if (Platform::isOSEditor() || Platform::isWINEditor()) {
    Logs::debug("back: quitting is not done in the editor");
    return;
  }
  engine().quit();
}

}  // namespace valomir
