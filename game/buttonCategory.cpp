/*
 * Connects a Button click to SceneManagerLumor, passing along the category number held here. awake
 * adds the listener, while the setters fill in the picture and the name and skip a widget that is
 * unset.
 */
#include "game/buttonCategory.h"

#include "core/Logs.h"
#include "core/SceneManagerLumor.h"
#include "engine/Button.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"

namespace valomir {

void buttonCategory::fields(engine::FieldBinder& f) {
  f.field("text", text);
  f.field("image", image);
  f.field("category", category);
  f.method("onClick", [this](const std::string&) { onClick(); });
}

void buttonCategory::awake() {
  if (auto* button = getComponent<engine::Button>())
    button->addListener([this] { onClick(); });
  else
    Logs::warn("buttonCategory (" + gameObject().path() + "): no Button to listen to");
}

void buttonCategory::setImage(const engine::SpritePtr& sprite) {
  if (image) image->setSprite(sprite);
}

void buttonCategory::setText(const std::string& name) {
  if (text) text->setText(name);
}

void buttonCategory::setCategory(int n) {
  category = n;
}

void buttonCategory::onClick() {
  Logs::debug("category :" + std::to_string(category));
  // The number is read at the click, so a setCategory made after awake still decides which
  // category starts.
  SceneManagerLumor::goToScene(category);
}

}  // namespace valomir
