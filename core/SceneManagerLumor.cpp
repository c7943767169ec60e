#include "core/SceneManagerLumor.h"

#include <charconv>

#include "core/GamePref.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/FieldBinder.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace valomir {

namespace {

// The pictures and tables indexed by mode and category have exactly these ranges; the
// other Parts rely on navigation never storing anything outside them.
bool isGameMode(int mode) {
  return mode >= GamePref::TEMA_JOC_1_NUMBERS && mode <= GamePref::TEMA_JOC_4_MORE_OR_LESS;
}
bool isCategory(int category) {
  return category >= GamePref::CATEGORI_all && category <= GamePref::CATEGORI_Watches;
}

// A step that cannot be taken is always worth a line, debug switch or not.
void refuse(const std::string& why) {
  if (engine::hasContext() && engine::context().log)
    engine::context().log->error("SceneManagerLumor: " + why);
}

}  // namespace

std::optional<int> SceneManagerLumor::parseInt(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::nullopt;
  const auto last = text.find_last_not_of(" \t");
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  int value = 0;
  const auto [stop, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || stop != end) return std::nullopt;
  return value;
}

bool SceneManagerLumor::openSceneStatic(const std::string& scene) {
  if (!engine::hasContext() || !engine::context().engine) {
    refuse("no engine to open " + scene);
    return false;
  }
  engine::Context& ctx = engine::context();
  if (!ctx.resources || !ctx.resources->sceneFile(scene)) {
    refuse("no scene " + scene + "; the current scene stays");
    return false;
  }
  // Always at the end of the frame: the caller is usually a component of the scene that
  // is about to go, and must not be torn down under its own call.
  ctx.engine->loadScene(scene);
  return true;
}

void SceneManagerLumor::openSceneSelectCategoryStatic(int gameMode) {
  if (!isGameMode(gameMode)) {
    refuse("no game mode " + std::to_string(gameMode));
    return;
  }
  GamePref::saveGameMode(gameMode);
  openSceneStatic(GameSceneSelect);
}

void SceneManagerLumor::goToScene(int category) {
  if (!isCategory(category)) {
    refuse("no category " + std::to_string(category));
    return;
  }
  GamePref::saveCategory(category);
  GamePref::savePoints(0);
  GamePref::inicialitzarEncertsErrades();
  GamePref::saveNivell(1);
  openSceneStatic(selectGame(GamePref::getGameMode()));
}

std::string SceneManagerLumor::selectGame(int) {
  return GameSceneGame1;
}

std::string SceneManagerLumor::loadedLevelName() {
  if (!engine::hasContext() || !engine::context().engine) return {};
  return engine::context().engine->sceneName();
}

void SceneManagerLumor::openScene(const std::string& scene) {
  openSceneStatic(scene);
}

void SceneManagerLumor::openScene(int game) {
  goToScene(game);
}

void SceneManagerLumor::openSceneSelectCategory(int gameMode) {
  openSceneSelectCategoryStatic(gameMode);
}

void SceneManagerLumor::fields(engine::FieldBinder& f) {
  // A wired argument that is a number is a category; anything else is a scene name.
  f.method("openScene", [this](const std::string& arg) {
    if (auto game = parseInt(arg))
      openScene(*game);
    else
      openScene(arg);
  });
  f.method("openSceneSelectCategory", [this](const std::string& arg) {
    if (auto mode = parseInt(arg))
      openSceneSelectCategory(*mode);
    else
      refuse("openSceneSelectCategory wants a mode number, not '" + arg + "'");
  });
  f.method("goToScene", [](const std::string& arg) {
    if (auto category = parseInt(arg))
      goToScene(*category);
    else
      refuse("goToScene wants a category number, not '" + arg + "'");
  });
}

}  // namespace valomir
