#include "game/CategoryKeys.h"

#include <algorithm>
#include <string>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "engine/LayoutGroup.h"
#include "engine/ScrollRect.h"

namespace valomir {

void CategoryKeys::fields(engine::FieldBinder& f) {
  f.field("focusColor", focusColor);
  f.field("canvas", canvas);
  f.field("view", view);
  f.field("focus", focus);
}

int CategoryKeys::moveFocus(int from, const std::string& key, int count, int columns) {
  if (count <= 0) return 0;
  columns = std::max(1, columns);
  from = std::clamp(from, 0, count - 1);
  int to = from;
  if (key == "Left" && from % columns > 0) to = from - 1;
  if (key == "Right" && from % columns < columns - 1) to = from + 1;
  if (key == "Up") to = from - columns;
  if (key == "Down") to = from + columns;
  // A short last row: Down from above its gap lands on the last button.
  if (key == "Down" && to >= count && from / columns < (count - 1) / columns) to = count - 1;
  return to >= 0 && to < count ? to : from;
}

// The buttons are built by the category list when the screen starts, so they are read at
// each key rather than kept.
std::vector<engine::Button*> CategoryKeys::buttons() const {
  std::vector<engine::Button*> found;
  if (!canvas) return found;
  for (const auto& child : canvas->children()) {
    if (!child->activeSelf() || child->destroyRequested()) continue;
    if (auto* b = child->getComponent<engine::Button>()) found.push_back(b);
  }
  return found;
}

int CategoryKeys::columns() const {
  const auto* grid = canvas ? canvas->getComponent<engine::LayoutGroup>() : nullptr;
  return grid && grid->kind == engine::LayoutKind::Grid ? std::max(1, grid->columns) : 1;
}

void CategoryKeys::mark(engine::Button* button, bool on) {
  if (!button) return;
  button->highlightedColor = focusColor;
  button->setState(on ? engine::ButtonState::Highlighted : engine::ButtonState::Normal);
  button->gameObject().markDirty();
  marked_ = on ? button : nullptr;
}

void CategoryKeys::bringIntoView(engine::Button& button) {
  if (!view || !view->content) return;
  const engine::GameObject& box = view->gameObject();
  const engine::GameObject& target = button.gameObject();
  const float viewY = box.worldMatrix().apply({0, 0}).y;
  const float viewHalf = box.transform().size.y / 2;
  const float y = target.worldMatrix().apply({0, 0}).y - viewY;
  const float half = target.transform().size.y / 2;
  if (y - half < -viewHalf)
    view->scrollBy(-viewHalf - (y - half));
  else if (y + half > viewHalf)
    view->scrollBy(viewHalf - (y + half));
}

// A keyboard player (or one who has not touched the screen yet) sees where Return goes.
void CategoryKeys::update(float) {
  if (engine().lastInputWasPointer()) {
    if (marked_) mark(marked_.get(), false);
    return;
  }
  if (marked_) return;
  const std::vector<engine::Button*> all = buttons();
  if (all.empty()) return;
  focus = std::clamp(focus, 0, static_cast<int>(all.size()) - 1);
  mark(all[focus], true);
}

bool CategoryKeys::onKey(const engine::KeyEvent& key) {
  const std::string& k = key.key;
  if (k != "Left" && k != "Right" && k != "Up" && k != "Down" && k != "Return") return false;
  const std::vector<engine::Button*> all = buttons();
  if (all.empty()) return false;
  focus = std::clamp(focus, 0, static_cast<int>(all.size()) - 1);
  // A key after a tap first shows where the highlight is, and moves or presses nothing.
  if (marked_ == all[focus]) {
    if (k == "Return") {
      mark(marked_.get(), false);
      return engine().click(all[focus]->gameObject());
    }
    focus = moveFocus(focus, k, static_cast<int>(all.size()), columns());
  }
  if (marked_ && marked_ != all[focus]) mark(marked_.get(), false);
  mark(all[focus], true);
  // The first and last rows take the list to its ends, margins included.
  const int cols = columns();
  const int count = static_cast<int>(all.size());
  if (view && focus < cols)
    view->scrollBy(-kCanvasHeight);
  else if (view && focus / cols == (count - 1) / cols)
    view->scrollBy(kCanvasHeight);
  else
    bringIntoView(*all[focus]);
  return true;
}

}  // namespace valomir
