#include "game/SaveNotice.h"

#include "core/Idioma.h"
#include "core/Logs.h"
#include "core/TextScript.h"
#include "engine/Context.h"
#include "engine/GameObject.h"
#include "engine/PrefStore.h"
#include "engine/Text.h"

namespace valomir {

namespace {

// The notice goes between the tagline and the mode prompt, where it covers no button and
// is read before a mode is picked.
constexpr const char* kAboveName = "TextTagline";
constexpr const char* kBelowName = "TextSelectMode";
constexpr float kFontSize = 24;
constexpr float kLineHeight = 40;

engine::PrefStore* store() {
  return engine::hasContext() ? engine::context().prefs : nullptr;
}

std::string setAsideText(const std::vector<std::string>& what) {
  std::string list;
  for (const std::string& w : what) list += (list.empty() ? "" : "; ") + w;
  std::string text = Idioma::getText(SaveNotice::kSetAsideTag);
  const auto at = text.find("{what}");
  if (at != std::string::npos) text.replace(at, 6, list);
  return text;
}

}  // namespace

SaveNotice* SaveNotice::attach(engine::GameObject& screen) {
  if (!store()) return nullptr;
  if (auto* notice = screen.getComponent<SaveNotice>()) return notice;
  return &screen.add<SaveNotice>();
}

engine::GameObject& SaveNotice::addLine(const char* name, float offset) {
  engine::GameObject& screen = gameObject();
  engine::GameObject* above = screen.findByName(kAboveName);
  engine::GameObject* below = screen.findByName(kBelowName);
  engine::GameObject* parent = below ? below->parent() : nullptr;
  engine::GameObject& line = (parent ? *parent : screen).addChild(name);
  line.transform().size = {690, kLineHeight};
  if (above && below && above->parent() == parent) {
    line.transform().localPosition.y =
        (above->transform().localPosition.y + below->transform().localPosition.y) / 2 + offset;
  }
  engine::Text& text = line.add<engine::Text>();
  text.setFontSize(kFontSize);
  text.setColor(engine::Color{1.0f, 0.82f, 0.5f, 1.0f});
  return line;
}

void SaveNotice::start() {
  engine::PrefStore* prefs = store();
  if (!prefs) return;
  const std::vector<std::string> what = prefs->setAside();
  if (what.empty()) return;
  // Two short lines in the gap above the mode prompt: a path does not fit in one.
  engine::GameObject& line = addLine(kSetAsideObjectName, 0);
  line.transform().size.y = kLineHeight * 1.4f;
  setAside_ = line.getComponent<engine::Text>();
  setAside_->setFontSize(kFontSize - 4);
  setAsideLanguage_ = Idioma::getIdioma();
  setAside_->setText(setAsideText(what));
  Logs::warn("SaveNotice: the player is told what was set aside");
}

void SaveNotice::update(float) {
  engine::PrefStore* prefs = store();
  if (!prefs) return;
  // The set-aside line names files and keys, so it is written here rather than by a
  // TextScript; a language switch rewrites it.
  if (setAside_ && setAsideLanguage_ != Idioma::getIdioma()) {
    setAsideLanguage_ = Idioma::getIdioma();
    setAside_->setText(setAsideText(prefs->setAside()));
  }
  const bool saving = prefs->writable();
  if (!saving && !notSaved_) {
    notSaved_ = &addLine(kObjectName, 0);
    notSaved_->getComponent<engine::Text>()->setText(Idioma::getText(kTag));
    // Retitled with the rest of the screen when the player switches language.
    notSaved_->add<TextScript>().setTagName(kTag);
    Logs::warn("SaveNotice: progress is not being saved; the player is told on the start screen");
    return;
  }
  if (!notSaved_) return;
  auto* script = notSaved_->getComponent<TextScript>();
  const char* wanted = saving ? kSavedAgainTag : kTag;
  if (script && script->tagName != wanted) {
    script->setTagName(wanted);
    Logs::info(saving ? "SaveNotice: progress is saved again" : "SaveNotice: not saved again");
  }
}

}  // namespace valomir
