// The category screen's list: when the screen starts it copies the category button template
// once per category offered in the current language, in increasing category order, under
// the grid `canvas`, sizes the scrolled `content` to hold exactly the rows of buttons made,
// and shows the chosen game mode's picture.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Resources.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace valomir {

class CanvasSelectcategory : public engine::Component {
 public:
  // Object name of every button copy: this prefix, then the category number.
  static constexpr const char* BUTTON_NAME_PREFIX = "ButtonCategory";

  // The scrolled content that holds the list.
  engine::Handle<engine::GameObject> content;
  // Parent of the buttons; its grid layout gives the cell height and the columns.
  engine::Handle<engine::GameObject> canvas;
  // Template of one category button (carries a buttonCategory).
  std::string buttonCategoryPref = "ButtonCategory";
  // Categories not offered in any language but "en".
  std::vector<int> categoryNoShowES{1, 10, 11, 14, 19, 20};
  // Categories not offered in "en".
  std::vector<int> categoryNoShowEN{1, 10, 11, 14, 19, 20};
  // Category pictures, category n at n - 1; the length is the number of categories.
  std::vector<engine::SpritePtr> sprites;
  // Shows the chosen game mode.
  engine::Handle<engine::Image> imageMode;
  // Mode pictures, mode n at n - 1.
  std::vector<engine::SpritePtr> spriteGame;

  // The categories offered in `idioma`, in the order they are shown.
  std::vector<int> offeredCategories(const std::string& idioma) const;
  // Height that `buttons` buttons take in the canvas grid, padding included (none: 0).
  float rowsHeight(int buttons) const;

  const char* typeName() const override { return "CanvasSelectcategory"; }
  // Fields: content, canvas, buttonCategoryPref, categoryNoShowES, categoryNoShowEN,
  // sprites, imageMode, spriteGame.
  void fields(engine::FieldBinder& f) override;
  // Builds the list and shows the mode.
  void start() override;

 private:
  int buildButtons();
  void sizeContent(int buttons);
  void showMode();
};

}  // namespace valomir
