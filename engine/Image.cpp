// The picture widget's state; drawing it is the renderer's job.
#include "engine/Image.h"

#include <algorithm>

#include "engine/FieldBinder.h"
#include "engine/GameObject.h"

namespace engine {

// Holds what a picture shows and tells its game object when that changes. The setters share one
// pattern: return early on an equal value, otherwise store it and mark the object dirty, so
// setting the same value every frame costs no redraw. fields() binds the members directly and
// marks nothing dirty itself.
void Image::fields(FieldBinder& f) {
  f.field("sprite", sprite_);
  f.field("color", color_);
  f.field("fillAmount", fillAmount_);
  fillAmount_ = std::clamp(fillAmount_, 0.0f, 1.0f);
  // The string starts from the current method, so a binder that leaves it alone changes nothing;
  // an unknown name is reported and the old method stays.
  std::string method = fillMethod_ == FillMethod::Horizontal ? "horizontal"
                       : fillMethod_ == FillMethod::Vertical ? "vertical"
                                                             : "none";
  f.field("fillMethod", method);
  if (method == "none")
    fillMethod_ = FillMethod::None;
  else if (method == "horizontal")
    fillMethod_ = FillMethod::Horizontal;
  else if (method == "vertical")
    fillMethod_ = FillMethod::Vertical;
  else
    f.invalid("fillMethod", "unknown fill method '" + method + "' (none, horizontal or vertical)");
  f.field("fillOrigin", fillOrigin_);
  if (fillOrigin_ != 0 && fillOrigin_ != 1) f.invalid("fillOrigin", "expected 0 or 1");
  f.field("preserveAspect", preserveAspect_);
  f.field("mask", mask_);
  f.field("raycastTarget", raycastTarget_);
  f.field("cornerRadius", cornerRadius_);
  f.field("outline", outline_);
  if (outline_ < 0) f.invalid("outline", "expected a width of 0 or more");
  f.field("outlineColor", outlineColor_);
}

void Image::setSprite(SpritePtr s) {
  if (s == sprite_) return;
  sprite_ = std::move(s);
  gameObject().markDirty();
}

void Image::setColor(Color c) {
  if (c == color_) return;
  color_ = c;
  gameObject().markDirty();
}

void Image::setOutline(float width, Color c) {
  // Clamped before the comparison, so a negative width on a picture without an outline counts as
  // no change.
  width = std::max(width, 0.0f);
  if (width == outline_ && c == outlineColor_) return;
  outline_ = width;
  outlineColor_ = c;
  gameObject().markDirty();
}

void Image::setTint(Color c) {
  if (c == tint_) return;
  tint_ = c;
  gameObject().markDirty();
}

void Image::setFillAmount(float f) {
  // Clamping first makes 1.2 on a full picture equal to the stored 1, which returns early.
  f = std::clamp(f, 0.0f, 1.0f);
  if (f == fillAmount_) return;
  fillAmount_ = f;
  gameObject().markDirty();
}

void Image::setFillMethod(FillMethod m) {
  if (m == fillMethod_) return;
  fillMethod_ = m;
  gameObject().markDirty();
}

}  // namespace engine
