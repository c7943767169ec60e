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

}  // namespace

engine::GameObject* SaveNotice::showIfNotSaved(engine::GameObject& screen) {
  if (!engine::hasContext() || !engine::context().prefs) return nullptr;
  if (engine::context().prefs->writable()) return nullptr;
  if (engine::GameObject* shown = screen.findByName(kObjectName)) return shown;

  engine::GameObject* above = screen.findByName(kAboveName);
  engine::GameObject* below = screen.findByName(kBelowName);
  engine::GameObject* parent = below ? below->parent() : nullptr;
  engine::GameObject& line = (parent ? *parent : screen).addChild(kObjectName);
  line.transform().size = {690, 40};
  if (above && below && above->parent() == parent) {
    line.transform().localPosition.y =
        (above->transform().localPosition.y + below->transform().localPosition.y) / 2;
  }
  engine::Text& text = line.add<engine::Text>();
  text.setFontSize(kFontSize);
  text.setColor(engine::Color{1.0f, 0.82f, 0.5f, 1.0f});
  text.setText(Idioma::getText(kTag));
  // Retitled with the rest of the screen when the player switches language.
  line.add<TextScript>().setTagName(kTag);
  Logs::warn("SaveNotice: progress cannot be saved; the player is told on the start screen");
  return &line;
}

}  // namespace valomir
