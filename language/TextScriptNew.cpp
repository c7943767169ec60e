/*
 * Builds one text from a list of translation tags and writes it to a Text widget whenever the
 * object is enabled. setLenguage finds the widget, joinedText assembles and trims the string, and
 * getText translates each tag in the chosen case.
 */
#include "language/TextScriptNew.h"

#include "core/Idioma.h"
#include "core/TextCase.h"
#include "engine/Context.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Text.h"

namespace valomir {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

void TextScriptNew::fields(engine::FieldBinder& f) {
  f.field("tagsName", tagsName);
  f.field("mayusculas", mayusculas);
  f.field("espacios", espacios);
}

void TextScriptNew::onEnable() {
  setLenguage();
}

void TextScriptNew::setLenguage() {
  if (tagsName.empty()) {
    // Written without the Logs switch: a scene with a forgotten tag list should always say so.
    if (engine::Log* log = engine::context().log)
      log->warn("idioma tagName == \"\" " + gameObject().name());
    return;
  }
  if (auto* widget = gameObject().getComponentInChildren<engine::Text>()) setText(widget);
}

void TextScriptNew::setText(engine::Text* widget) {
  if (widget) widget->setText(joinedText());
}

std::string TextScriptNew::joinedText() const {
  std::string text;
  for (std::size_t i = 0; i < tagsName.size(); ++i) {
    std::string part = getText(tagsName[i]);
    // Skipped in upper-case mode, where it would undo getText's work. With espacios on, "New" and
    // "Game" become "New " and "game ", which the trim below turns into "New game".
    if (i > 0 && !mayusculas) part = TextCase::toLower(part);
    text += part;
    if (espacios) text += ' ';
  }
  // Blanks at the ends of the translations go too; a text of blanks alone gives first == last and
  // so an empty string.
  std::size_t first = 0, last = text.size();
  while (first < last && isBlank(text[first])) ++first;
  while (last > first && isBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

std::string TextScriptNew::getText(const std::string& tag) const {
  if (tag.empty()) return tag;
  return mayusculas ? Idioma::getTextUp(tag) : Idioma::getText(tag);
}

}  // namespace valomir
