// A picture widget: a sprite (or a plain panel of colour when it has none) tinted by a
// colour, optionally filled only in part (fill amount, horizontally or vertically), and
// optionally clipping its children (a mask, for scroll views).
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Resources.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical };

class Image : public Component {
 public:
  const char* typeName() const override { return "Image"; }
  // sprite, color, fillAmount, fillMethod ("none"|"horizontal"|"vertical"), fillOrigin
  // (0: left/bottom, 1: right/top), preserveAspect, mask, raycastTarget, cornerRadius,
  // outline (canvas units), outlineColor
  void fields(FieldBinder& f) override;

  const SpritePtr& sprite() const { return sprite_; }
  void setSprite(SpritePtr s);
  Color color() const { return color_; }
  void setColor(Color c);
  // The button's state colour multiplies the colour when drawn.
  Color tint() const { return tint_; }
  void setTint(Color c);
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float f);
  FillMethod fillMethod() const { return fillMethod_; }
  void setFillMethod(FillMethod m);
  int fillOrigin() const { return fillOrigin_; }
  bool preserveAspect() const { return preserveAspect_; }
  bool mask() const { return mask_; }
  bool raycastTarget() const { return raycastTarget_; }
  // Whether a press on the picture stops there (false: it passes through to what lies under).
  void setRaycastTarget(bool on) { raycastTarget_ = on; }
  float cornerRadius() const { return cornerRadius_; }
  // A plain panel's edge: `outline` canvas units of outlineColor inside its bounds, drawn
  // when the panel is opaque; 0 draws none.
  float outline() const { return outline_; }
  Color outlineColor() const { return outlineColor_; }
  void setOutline(float width, Color c);

 private:
  SpritePtr sprite_;
  Color color_ = Color::white();
  Color tint_ = Color::white();
  float fillAmount_ = 1;
  FillMethod fillMethod_ = FillMethod::None;
  int fillOrigin_ = 0;
  bool preserveAspect_ = false;
  bool mask_ = false;
  bool raycastTarget_ = true;
  float cornerRadius_ = 0;
  float outline_ = 0;
  Color outlineColor_ = Color::black();
};

}  // namespace engine
