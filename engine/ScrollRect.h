// A vertical scroll view: moves its `content` child up and down within its own rect
// (which should carry an Image with mask on) by wheel or drag, clamped to the content's height.
#pragma once

#include "engine/Component.h"

namespace engine {

class ScrollRect : public Component {
 public:
  const char* typeName() const override { return "ScrollRect"; }
  // content (path of the moving child)
  void fields(FieldBinder& f) override;
  // Moves the content by `delta` canvas units (positive: content moves up), clamped.
  void scrollBy(float delta);
  // Keeps the content inside its limits when it grows or shrinks.
  void update(float dt) override;
  // 0 at the top, 1 at the bottom.
  float normalizedPosition() const;
  Handle<GameObject> content;
};

}  // namespace engine
