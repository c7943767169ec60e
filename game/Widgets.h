// Small null-tolerant setters for the widgets that the game screens drive: a field that the
// scene leaves unset, or whose widget is gone, stays empty and the screen goes on without
// it. Each takes a plain pointer or a handle.
#pragma once

#include <string>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/Text.h"

namespace valomir::widgets {

// The target of a pointer or a handle (null once a handle's target is gone).
template <class T>
T* raw(T* target) {
  return target;
}
template <class T>
T* raw(const engine::Handle<T>& handle) {
  return handle.get();
}

inline engine::GameObject* objectOf(engine::GameObject* object) {
  return object;
}
inline engine::GameObject* objectOf(engine::Component* widget) {
  return widget ? &widget->gameObject() : nullptr;
}
inline const engine::GameObject* objectOf(const engine::GameObject* object) {
  return object;
}
inline const engine::GameObject* objectOf(const engine::Component* widget) {
  return widget ? &widget->gameObject() : nullptr;
}

// Shows or hides an object, or the object a widget sits on.
template <class W>
void show(const W& widget, bool on) {
  if (engine::GameObject* object = objectOf(raw(widget))) object->setActive(on);
}
// Whether an object, or a widget's object, is shown (false without one).
template <class W>
bool shown(const W& widget) {
  const engine::GameObject* object = objectOf(raw(widget));
  return object && object->activeInHierarchy();
}
template <class W>
void setText(const W& text, const std::string& value) {
  if (engine::Text* t = raw(text)) t->setText(value);
}
template <class W>
std::string textOf(const W& text) {
  const engine::Text* t = raw(text);
  return t ? t->text() : "";
}
template <class W>
void setSprite(const W& image, const engine::SpritePtr& sprite) {
  if (engine::Image* i = raw(image)) i->setSprite(sprite);
}
template <class W>
engine::SpritePtr spriteOf(const W& image) {
  const engine::Image* i = raw(image);
  return i ? i->sprite() : nullptr;
}
template <class W>
void setInteractable(const W& button, bool on) {
  if (engine::Button* b = raw(button)) b->setInteractable(on);
}
template <class W>
void placeAt(const W& widget, const engine::Vec3& position) {
  engine::GameObject* object = objectOf(raw(widget));
  if (!object) return;
  object->transform().localPosition = position;
  object->markDirty();
}
// The text element inside a button, or null.
template <class W>
engine::Text* labelOf(const W& button) {
  const engine::Button* b = raw(button);
  return b ? b->gameObject().getComponentInChildren<engine::Text>() : nullptr;
}

}  // namespace valomir::widgets
