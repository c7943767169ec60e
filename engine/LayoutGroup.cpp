// Placement of the active children: a centred grid of fixed cells or a list. The layout
// is re-applied whenever the set of shown children or their sizes change.
#include "engine/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/FieldBinder.h"
#include "engine/GameObject.h"

namespace engine {

namespace {

// Lays out the active children as a grid, a column or a row, and can fit the object's height to
// them. start() applies the layout once; after that update() hashes the object's height and each
// child's address, order, active state and scaled size, and calls apply() only when the result
// differs from the one stored by the last run. Positions and the group's own settings are not
// hashed, so changing those alone starts no new layout.
std::size_t signatureOf(const GameObject& o) {
  std::size_t h = std::hash<float>()(o.transform().size.y) * 31 + o.children().size();
  for (const auto& child : o.children()) {
    const RectTransform& t = child->transform();
    h = h * 1000003u ^ std::hash<const void*>()(child.get());
    h = h * 31 + (child->activeSelf() ? 1 : 0);
    h = h * 31 + std::hash<float>()(t.size.x * t.scale.x);
    h = h * 31 + std::hash<float>()(t.size.y * t.scale.y);
  }
  return h;
}

// Leaves z alone, and marks the child dirty only if it really moves.
void place(GameObject& child, float x, float y) {
  Vec3& p = child.transform().localPosition;
  if (p.x == x && p.y == y) return;
  p.x = x;
  p.y = y;
  child.markDirty();
}

}  // namespace

void LayoutGroup::fields(FieldBinder& f) {
  std::string k = kind == LayoutKind::Vertical     ? "vertical"
                  : kind == LayoutKind::Horizontal ? "horizontal"
                                                   : "grid";
  f.field("kind", k);
  if (k == "grid")
    kind = LayoutKind::Grid;
  else if (k == "vertical")
    kind = LayoutKind::Vertical;
  else if (k == "horizontal")
    kind = LayoutKind::Horizontal;
  else
    f.invalid("kind", "unknown layout '" + k + "' (grid, vertical or horizontal)");
  f.field("cellSize", cellSize);
  f.field("spacing", spacing);
  f.field("padding", padding);
  f.field("columns", columns);
  if (columns < 1) f.invalid("columns", "expected at least 1");
  f.field("fitContent", fitContent);
}

void LayoutGroup::start() {
  apply();
}

void LayoutGroup::update(float) {
  if (signatureOf(gameObject()) != lastSignature_) apply();
}

void LayoutGroup::apply() {
  GameObject& self = gameObject();
  RectTransform& box = self.transform();
  // The height before any fitting is kept once, as the floor for fitContent: the box can shrink
  // again when children go, but not below it.
  if (baseHeight_ < 0) baseHeight_ = box.size.y;
  std::vector<GameObject*> shown;
  for (const auto& child : self.children())
    if (child->activeSelf()) shown.push_back(child.get());
  const std::size_t n = shown.size();

  // The height the children need, padding above and below.
  float needed = 2 * padding;
  // At least 1, because it is a divisor below.
  const int cols = std::max(1, columns);
  if (kind == LayoutKind::Grid) {
    // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows. Zero rows are skipped below
    // since rows - 1 is unsigned and would wrap.
    std::size_t rows = (n + cols - 1) / cols;
    if (rows) needed += rows * cellSize.y + (rows - 1) * spacing.y;
  } else if (kind == LayoutKind::Vertical) {
    for (std::size_t i = 0; i < n; ++i)
      needed += shown[i]->transform().size.y * shown[i]->transform().scale.y + (i ? spacing.y : 0);
  } else {
    float tallest = 0;
    for (GameObject* c : shown)
      tallest = std::max(tallest, c->transform().size.y * c->transform().scale.y);
    needed += tallest;
  }
  if (fitContent) {
    float height = std::max(baseHeight_, needed);
    if (height != box.size.y) {
      // Grow downwards: the top edge stays where it was (a scroll view's content).
      float grow = height - box.size.y;
      box.size.y = height;
      // The position is the box's centre, so it moves by half the growth: 300 to 400 at scale 1
      // lowers it by 50. A shrinking box has negative growth and rises.
      box.localPosition.y -= grow / 2 * box.scale.y;
      self.markDirty();
    }
  }

  // Measured from the box's centre with y upwards, so it must follow the fitting above.
  const float top = box.size.y / 2 - padding;
  if (kind == LayoutKind::Grid) {
    // Only columns in use count towards the centring: 2 children in 3 columns, cells 100 wide and
    // 10 apart, make a block of 210 with centres at -55 and 55. A shorter last row still starts at
    // the left column.
    std::size_t used = std::min<std::size_t>(cols, n);
    float blockWidth = used ? used * cellSize.x + (used - 1) * spacing.x : 0;
    for (std::size_t i = 0; i < n; ++i) {
      std::size_t row = i / cols, col = i % cols;
      GameObject& c = *shown[i];
      if (c.transform().size != cellSize) {
        c.transform().size = cellSize;
        c.markDirty();
      }
      place(c, -blockWidth / 2 + col * (cellSize.x + spacing.x) + cellSize.x / 2,
            top - row * (cellSize.y + spacing.y) - cellSize.y / 2);
    }
  } else if (kind == LayoutKind::Vertical) {
    float y = top;
    for (GameObject* c : shown) {
      float h = c->transform().size.y * c->transform().scale.y;
      place(*c, 0, y - h / 2);
      y -= h + spacing.y;
    }
  } else {
    float total = 0;
    for (std::size_t i = 0; i < n; ++i)
      total += shown[i]->transform().size.x * shown[i]->transform().scale.x + (i ? spacing.x : 0);
    // Widths 50 and 100 with spacing 10 total 160, so x starts at -80 and the centres land at -55
    // and 30.
    float x = -total / 2;
    for (GameObject* c : shown) {
      float w = c->transform().size.x * c->transform().scale.x;
      float h = c->transform().size.y * c->transform().scale.y;
      place(*c, x + w / 2, top - h / 2);
      x += w + spacing.x;
    }
  }
  // Taken last, so the sizes written above are included and do not trigger another layout on the
  // next update.
  lastSignature_ = signatureOf(self);
}

}  // namespace engine
