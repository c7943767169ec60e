// Scene names and the navigation steps between the start screen, the category screen, the
// game and the summary. The steps are class-wide so that any component can call them; a
// SceneManagerLumor placed in a scene only forwards its buttons' clicks to them.
#pragma once

#include <optional>
#include <string>

#include "engine/Component.h"

namespace valomir {

class SceneManagerLumor : public engine::Component {
 public:
  // Scene names.
  static constexpr const char* GameSceneGame1 = "GameSceneGame1";    // every mode's game
  static constexpr const char* GameSceneGame2 = "GameSceneGame2";    // two-product game
  static constexpr const char* GameSceneSelect = "GameSceneSelect";  // category selection
  static constexpr const char* FinishScene = "FinishScene";          // end-of-game summary
  // The start screen with the mode buttons (the scene the game opens first).
  static constexpr const char* MainScene = "MainScene";

  // Replaces the current scene by `scene` at the end of the frame; false (with a log line)
  // when there is no such scene, and the current one then stays.
  static bool openSceneStatic(const std::string& scene);
  // Stores the game mode and opens the category screen; a mode outside 1..4 is refused.
  static void openSceneSelectCategoryStatic(int gameMode);
  // Starts a game of `category` (0 = all): stores it, resets the running score, the right
  // and wrong counts and the question number, and opens the game scene of the mode. A
  // category outside 0..20 is refused.
  static void goToScene(int category);
  // The game scene of a mode: "GameSceneGame1" for every mode.
  static std::string selectGame(int game);
  // The name of the scene open now (empty before the first).
  static std::string loadedLevelName();
  // A whole decimal number in `text` (blanks around it allowed), else nullopt.
  static std::optional<int> parseInt(const std::string& text);

  // Button handler: openSceneStatic(scene).
  void openScene(const std::string& scene);
  // Button handler for buttons that carry a category number: goToScene(game).
  void openScene(int game);
  // Button handler of the start screen's mode buttons.
  void openSceneSelectCategory(int gameMode);

  const char* typeName() const override { return "SceneManagerLumor"; }
  // Handlers: openScene (a scene name, or a category number), openSceneSelectCategory
  // (a mode number), goToScene (a category number).
  void fields(engine::FieldBinder& f) override;
};

}  // namespace valomir
