/*
 * Looks a tag up through Idioma and writes the result to a text widget. Enabling, retagging and a
 * language switch all go through setLenguage, so a hidden widget catches up when it is next
 * enabled.
 */
#include "core/TextScript.h"

#include "core/Idioma.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "engine/Text.h"

namespace valomir {

void TextScript::fields(engine::FieldBinder& f) {
  f.field("tagName", tagName);
  f.field("mayusculas", mayusculas);
}

void TextScript::onEnable() {
  setLenguage();
}

void TextScript::setLenguage() {
  if (tagName.empty()) return;
  if (engine::Text* widget = findTextWidget()) setText(widget);
}

void TextScript::setText(engine::Text* widget) {
  if (widget) widget->setText(getText(tagName));
}

std::string TextScript::getText(const std::string& tag) const {
  // Returns before the lookup, so an empty tag never triggers a table load.
  if (tag.empty()) return tag;
  return mayusculas ? Idioma::getTextUp(tag) : Idioma::getText(tag);
}

void TextScript::setTagName(const std::string& tag) {
  tagName = tag;
  setLenguage();
}

engine::Text* TextScript::findTextWidget() const {
  return gameObject().getComponentInChildren<engine::Text>();
}

}  // namespace valomir
