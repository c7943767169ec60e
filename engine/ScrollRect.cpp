// A vertical scroll view. The content's top may not drop below the view's top and its
// bottom may not rise above the view's bottom; content shorter than the view sits at the top.
#include "engine/ScrollRect.h"

#include <algorithm>

#include "engine/FieldBinder.h"
#include "engine/GameObject.h"

namespace engine {

namespace {

struct Limits {
  float lo, hi;  // range of the content's centre y, in the view's coordinates
};

Limits limits(const GameObject& view, const GameObject& content) {
  float viewH = view.transform().size.y;
  float h = content.transform().size.y * content.transform().scale.y;
  float lo = viewH / 2 - h / 2;                // content top at the view top
  float hi = std::max(lo, h / 2 - viewH / 2);  // content bottom at the view bottom
  return {lo, hi};
}

}  // namespace

void ScrollRect::fields(FieldBinder& f) {
  f.field("content", content);
}

void ScrollRect::scrollBy(float delta) {
  if (!content) return;
  Limits l = limits(gameObject(), *content);
  float& y = content->transform().localPosition.y;
  float next = std::clamp(y + delta, l.lo, l.hi);
  if (next == y) return;
  y = next;
  content->markDirty();
}

void ScrollRect::update(float) {
  scrollBy(0);
}

float ScrollRect::normalizedPosition() const {
  if (!content) return 0;
  Limits l = limits(gameObject(), *content);
  if (l.hi - l.lo < 1e-4f) return 0;
  return std::clamp((content->transform().localPosition.y - l.lo) / (l.hi - l.lo), 0.0f, 1.0f);
}

}  // namespace engine
