#include "shell/Gradient.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "engine/Image.h"

namespace valomir {

namespace {

// Samples along the ramp of a widget without a picture of its own; the renderer resamples
// the picture bilinearly, so this is a smooth ramp at any size.
constexpr int kRampSamples = 64;

std::uint8_t lerpByte(std::uint8_t from, std::uint8_t to, float t) {
  // Truncated, as a byte cast of the interpolated value.
  return static_cast<std::uint8_t>(from + (to - from) * t);
}

Color32 lerpColor(Color32 a, Color32 b, float t) {
  return {lerpByte(a.r, b.r, t), lerpByte(a.g, b.g, t), lerpByte(a.b, b.b, t),
          lerpByte(a.a, b.a, t)};
}

}  // namespace

void Gradient::fields(engine::FieldBinder& f) {
  int type = static_cast<int>(GradientType);
  f.field("GradientType", type);
  GradientType = static_cast<Type>(type);
  f.field("Offset", Offset);
  engine::Color start = toColor(StartColor), end = toColor(EndColor);
  f.field("StartColor", start);
  f.field("EndColor", end);
  StartColor = toColor32(start);
  EndColor = toColor32(end);
}

Color32 Gradient::toColor32(engine::Color c) {
  auto byte = [](float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

engine::Color Gradient::toColor(Color32 c) {
  return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

std::vector<UIVertex> Gradient::rectangleMesh(engine::Vec2 size, Color32 color) {
  const float x0 = -size.x / 2, x1 = size.x / 2, y0 = -size.y / 2, y1 = size.y / 2;
  return {{{x0, y0}, color}, {{x0, y1}, color}, {{x1, y1}, color},
          {{x1, y1}, color}, {{x1, y0}, color}, {{x0, y0}, color}};
}

void Gradient::ModifyMesh(std::vector<UIVertex>& vertices) const {
  if (vertices.empty()) return;
  if (GradientType != Type::Vertical && GradientType != Type::Horizontal) return;
  const bool vertical = GradientType == Type::Vertical;
  auto coordinate = [&](const UIVertex& v) { return vertical ? v.position.y : v.position.x; };
  float lo = coordinate(vertices[0]), hi = lo;
  for (const UIVertex& v : vertices) {
    lo = std::min(lo, coordinate(v));
    hi = std::max(hi, coordinate(v));
  }
  const float span = hi - lo;
  for (auto it = vertices.rbegin(); it != vertices.rend(); ++it) {
    // A mesh with no extent along the ramp has no direction to spread it over: it takes the
    // start colour rather than a division by zero.
    float t = span > 0 ? (coordinate(*it) - lo) / span - Offset : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    it->color = lerpColor(StartColor, EndColor, t);
  }
}

void Gradient::onEnable() {
  image_ = gameObject().getComponent<engine::Image>();
  if (!image_) return;
  ownSprite_ = image_->sprite();
  ownColor_ = image_->color();
  applied_ = true;
  rebuild();
}

void Gradient::update(float) {
  if (!applied_ || !image_) return;
  // Whoever sets a new picture or colour on the widget sets what lies under the effect.
  if (image_->sprite() != baked_) ownSprite_ = image_->sprite();
  if (image_->color() != engine::Color::white()) ownColor_ = image_->color();
  rebuild();
}

void Gradient::onDisable() {
  restore();
}

void Gradient::restore() {
  if (!applied_ || !image_) return;
  applied_ = false;
  if (image_->sprite() == baked_) image_->setSprite(ownSprite_);
  image_->setColor(ownColor_);
  baked_.reset();
}

void Gradient::rebuild() {
  const engine::Vec2 size = gameObject().transform().size;
  const Inputs inputs{size,     GradientType, Offset,          StartColor,
                      EndColor, ownColor_,    ownSprite_.get()};
  if (baked_ && inputs == baking_) return;
  baking_ = inputs;

  std::vector<UIVertex> mesh = rectangleMesh(size, toColor32(ownColor_));
  ModifyMesh(mesh);
  // The rectangle's vertices sit at the two ends of the ramp; the colour between them is
  // what a mesh's interpolation gives.
  const bool vertical = GradientType != Type::Horizontal;
  Color32 low = mesh[0].color, high = mesh[0].color;
  for (const UIVertex& v : mesh) {
    const float c = vertical ? v.position.y : v.position.x;
    if (c <= (vertical ? -size.y / 2 : -size.x / 2)) low = v.color;
    if (c >= (vertical ? size.y / 2 : size.x / 2)) high = v.color;
  }

  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = "gradient:" + gameObject().path();
  engine::ImageData& img = sprite->image;
  const engine::ImageData* source =
      ownSprite_ && !ownSprite_->image.empty() ? &ownSprite_->image : nullptr;
  img.width = source ? source->width : (vertical ? 1 : kRampSamples);
  img.height = source ? source->height : (vertical ? kRampSamples : 1);
  img.rgba.resize(static_cast<std::size_t>(img.width) * img.height * 4);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      // Rows run top to bottom; the ramp runs bottom to top (or left to right).
      const float t = vertical ? 1.0f - (y + 0.5f) / img.height : (x + 0.5f) / img.width;
      const float channels[4] = {low.r + (high.r - low.r) * t, low.g + (high.g - low.g) * t,
                                 low.b + (high.b - low.b) * t, low.a + (high.a - low.a) * t};
      std::uint8_t* out = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
      for (int c = 0; c < 4; ++c) {
        float v = channels[c];
        if (source)
          v = v * source->rgba[(static_cast<std::size_t>(y) * img.width + x) * 4 + c] / 255.0f;
        out[c] = static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
      }
    }
  baked_ = sprite;
  image_->setSprite(baked_);
  // The vertex colours replace the widget's colour.
  image_->setColor(engine::Color::white());
}

}  // namespace valomir
