// One button of the category screen: a picture, a name and the category it starts. A click
// starts a game of that category in the stored mode.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Resources.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace valomir {

class buttonCategory : public engine::Component {
 public:
  // The category's name.
  engine::Handle<engine::Text> text;
  // The category's picture.
  engine::Handle<engine::Image> image;
  // The category a click starts.
  int category = 0;

  // Shows `sprite` as the category's picture.
  void setImage(const engine::SpritePtr& sprite);
  // Shows `name` as the category's name.
  void setText(const std::string& name);
  // Sets the category a click starts.
  void setCategory(int n);
  // What a click does: logs the category and starts its game.
  void onClick();

  const char* typeName() const override { return "buttonCategory"; }
  // Fields: text, image, category; handler: onClick.
  void fields(engine::FieldBinder& f) override;
  // Listens to the Button on the same object.
  void awake() override;
};

}  // namespace valomir
