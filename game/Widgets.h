// Small null-tolerant setters for the widgets that the game screens drive: a field that the
// scene leaves unset stays empty and the screen goes on without it.
#pragma once

#include <string>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/Text.h"

namespace valomir::widgets {

inline void show(engine::GameObject* object, bool on) {
  if (object) object->setActive(on);
}
inline void show(engine::Component* widget, bool on) {
  if (widget) widget->gameObject().setActive(on);
}
inline bool shown(const engine::GameObject* object) {
  return object && object->activeInHierarchy();
}
inline bool shown(const engine::Component* widget) {
  return widget && widget->gameObject().activeInHierarchy();
}
inline void setText(engine::Text* text, const std::string& value) {
  if (text) text->setText(value);
}
inline std::string textOf(const engine::Text* text) {
  return text ? text->text() : "";
}
inline void setSprite(engine::Image* image, const engine::SpritePtr& sprite) {
  if (image) image->setSprite(sprite);
}
inline engine::SpritePtr spriteOf(const engine::Image* image) {
  return image ? image->sprite() : nullptr;
}
inline void setInteractable(engine::Button* button, bool on) {
  if (button) button->setInteractable(on);
}
inline void placeAt(engine::Component* widget, const engine::Vec3& position) {
  if (!widget) return;
  widget->gameObject().transform().localPosition = position;
  widget->gameObject().markDirty();
}
// The text element inside a button, or null.
inline engine::Text* labelOf(const engine::Button* button) {
  return button ? button->gameObject().getComponentInChildren<engine::Text>() : nullptr;
}

}  // namespace valomir::widgets
