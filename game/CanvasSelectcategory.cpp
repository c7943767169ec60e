#include "game/CanvasSelectcategory.h"

#include <algorithm>

#include "core/GamePref.h"
#include "core/Idioma.h"
#include "core/Logs.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/LayoutGroup.h"
#include "game/buttonCategory.h"

namespace valomir {

void CanvasSelectcategory::fields(engine::FieldBinder& f) {
  f.field("content", content);
  f.field("canvas", canvas);
  f.field("buttonCategoryPref", buttonCategoryPref);
  f.field("categoryNoShowES", categoryNoShowES);
  f.field("categoryNoShowEN", categoryNoShowEN);
  f.field("sprites", sprites);
  f.field("imageMode", imageMode);
  f.field("spriteGame", spriteGame);
}

std::vector<int> CanvasSelectcategory::offeredCategories(const std::string& idioma) const {
  const std::vector<int>& hidden = idioma == Idioma::ENGLISH ? categoryNoShowEN : categoryNoShowES;
  std::vector<int> offered;
  for (int n = 1; n <= static_cast<int>(sprites.size()); ++n)
    if (std::find(hidden.begin(), hidden.end(), n) == hidden.end()) offered.push_back(n);
  return offered;
}

float CanvasSelectcategory::rowsHeight(int buttons) const {
  const auto* grid = canvas ? canvas->getComponent<engine::LayoutGroup>() : nullptr;
  if (!grid || buttons <= 0) return 0;
  const int columns = std::max(1, grid->columns);
  const int rows = (buttons + columns - 1) / columns;
  return 2 * grid->padding + rows * grid->cellSize.y + (rows - 1) * grid->spacing.y;
}

void CanvasSelectcategory::start() {
  const int made = buildButtons();
  sizeContent(made);
  showMode();
}

int CanvasSelectcategory::buildButtons() {
  if (!canvas) {
    Logs::error("CanvasSelectcategory: no canvas for the category buttons");
    return 0;
  }
  int made = 0;
  for (int n : offeredCategories(Idioma::getIdioma())) {
    engine::GameObject* copy = engine().instantiate(buttonCategoryPref, canvas.get());
    if (!copy) {
      Logs::error("CanvasSelectcategory: no button template " + buttonCategoryPref);
      break;
    }
    copy->setName(BUTTON_NAME_PREFIX + std::to_string(n));
    copy->transform().scale = {1, 1, 1};
    copy->markDirty();
    if (auto* button = copy->getComponentInChildren<buttonCategory>()) {
      button->setImage(sprites[n - 1]);
      button->setText(Idioma::getText("ic_category" + std::to_string(n)));
      button->setCategory(n);
    } else {
      Logs::warn("CanvasSelectcategory: template " + buttonCategoryPref + " has no buttonCategory");
    }
    ++made;
  }
  return made;
}

// The list scrolls over exactly the rows of buttons made: with a grid of several columns
// that is the number of rows, not of buttons, times the cell height. The top edges of the
// content and the canvas stay where the scene put them, so the list starts at the top.
void CanvasSelectcategory::sizeContent(int buttons) {
  if (!content) return;
  if (!canvas || !canvas->getComponent<engine::LayoutGroup>()) {
    Logs::warn("CanvasSelectcategory: the canvas has no grid layout; the content keeps its size");
    return;
  }
  const float height = rowsHeight(buttons);
  engine::RectTransform& box = content->transform();
  const float grow = height - box.size.y;
  box.size.y = height;
  box.localPosition.y -= grow / 2 * box.scale.y;
  content->markDirty();
  if (canvas != content) {
    // Moving the content's centre carried the canvas with it; growing it by the same
    // amount puts its top edge back in place.
    canvas->transform().size.y += grow;
    canvas->markDirty();
  }
}

void CanvasSelectcategory::showMode() {
  if (!imageMode) return;
  const int mode = GamePref::getGameMode();
  if (mode < 1 || mode > static_cast<int>(spriteGame.size())) {
    Logs::warn("CanvasSelectcategory: no picture for game mode " + std::to_string(mode));
    return;
  }
  imageMode->setSprite(spriteGame[mode - 1]);
}

}  // namespace valomir
