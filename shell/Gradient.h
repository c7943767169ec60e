// A two-colour gradient over a picture widget: a mesh effect that recolours the vertices of
// the widget's mesh from StartColor at the low end (bottom or left) to EndColor at the high
// end (top or right), with the ramp shifted by Offset. The recoloured mesh replaces the
// widget's colour; since the renderer draws pictures, not meshes, the result is baked into
// a picture the widget shows while the effect is active (the widget's own picture, if it
// has one, multiplied by the vertex colours as a mesh would be).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Resources.h"

namespace engine {
class Image;
}

namespace valomir {

// A colour of four bytes.
struct Color32 {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  friend bool operator==(const Color32&, const Color32&) = default;
};

// One vertex of a widget's mesh: a local position and a colour.
struct UIVertex {
  engine::Vec2 position;
  Color32 color;
};

class Gradient : public engine::Component {
 public:
  // Direction of the gradient.
  enum class Type : int { Vertical = 0, Horizontal = 1 };

  // Direction (any other value leaves the mesh unchanged).
  Type GradientType = Type::Vertical;
  // Shift of the colour ramp.
  float Offset = 0;
  // Colour at the low end (bottom or left).
  Color32 StartColor{255, 255, 255, 255};
  // Colour at the high end (top or right).
  Color32 EndColor{0, 0, 0, 255};

  const char* typeName() const override { return "Gradient"; }
  // Fields: GradientType (0 vertical, 1 horizontal), Offset, StartColor, EndColor.
  void fields(engine::FieldBinder& f) override;
  // Applies the effect to the widget.
  void onEnable() override;
  // Rebuilds when the widget's size, picture or colour, or a field, changed.
  void update(float deltaTime) override;
  // Gives the widget back its own picture and colour.
  void onDisable() override;

  // Recolours a triangle stream in place.
  void ModifyMesh(std::vector<UIVertex>& vertices) const;
  // The triangle stream of a plain rectangular widget of `size` centred on its origin, every
  // vertex in `color`: two triangles, bottom left, top left, top right, top right, bottom
  // right, bottom left.
  static std::vector<UIVertex> rectangleMesh(engine::Vec2 size, Color32 color);
  // A colour as four bytes (rounded, clamped) and back.
  static Color32 toColor32(engine::Color c);
  static engine::Color toColor(Color32 c);

 private:
  void rebuild();
  void restore();
  engine::Handle<engine::Image> image_;
  engine::SpritePtr ownSprite_;  // the widget's picture under the effect
  engine::Color ownColor_;       // the widget's colour under the effect
  engine::SpritePtr baked_;      // what the widget shows while the effect is on
  // What the last bake was made from; an unchanged widget costs one comparison a frame.
  struct Inputs {
    engine::Vec2 size;
    Type type = Type::Vertical;
    float offset = 0;
    Color32 start, end;
    engine::Color color;
    const engine::Sprite* sprite = nullptr;
    friend bool operator==(const Inputs&, const Inputs&) = default;
  };
  Inputs baking_;
  bool applied_ = false;
};

}  // namespace valomir
