#include "shell/BackButton.h"

#include "core/Logs.h"
#include "core/SceneManagerLumor.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/FieldBinder.h"
#include "shell/Platform.h"

namespace valomir {

void BackButton::fields(engine::FieldBinder& f) {
  f.field("isQuitOnBack", isQuitOnBack);
  f.field("scene", scene);
  f.field("ButtonBack", ButtonBack);
  f.method("DoBack", [this](const std::string&) { DoBack(); });
}

void BackButton::start() {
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
    SceneManagerLumor::openSceneStatic(scene);
    return;
  }
  if (Platform::isOSEditor() || Platform::isWINEditor()) {
    Logs::debug("back: quitting is not done in the editor");
    return;
  }
  engine().quit();
}

}  // namespace valomir
