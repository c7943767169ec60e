/*
 * Flips the stored speech switch and mirrors it in a title and an optional icon. Both toggle and
 * update end in refresh, which reads the state back from TextToSpeechLumor, so the display follows
 * the stored value and not the click.
 */
#include "language/SoundToggle.h"

#include "core/TextScript.h"
#include "engine/Button.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "language/TextToSpeechLumor.h"

namespace valomir {

void SoundToggle::fields(engine::FieldBinder& f) {
  f.field("tagOn", tagOn);
  f.field("tagOff", tagOff);
  f.field("spriteOn", spriteOn);
  f.field("spriteOff", spriteOff);
  f.field("icon", icon);
  f.method("toggle", [this](const std::string&) { toggle(); });
}

void SoundToggle::start() {
  auto* button = getComponent<engine::Button>();
  if (button && !wired_) {
    wired_ = true;
    button->addListener([this] { toggle(); });
  }
  refresh();
}

void SoundToggle::toggle() {
  const bool on = !TextToSpeechLumor::isSound();
  // Saved first: refresh, inicializeSpeaker and readTraduccion all read the stored switch, and the
  // last two would not speak if it were still off.
  TextToSpeechLumor::saveSound(on);
  refresh();
  TextToSpeechLumor* speaker = TextToSpeechLumor::instance();
  if (!speaker) return;
  if (on) {
    speaker->inicializeSpeaker();
    speaker->readTraduccion(tagOn);
  } else {
    speaker->stop();
  }
}

void SoundToggle::update(float) {
  // After a toggle shown_ already matches, so this refreshes only for changes made elsewhere.
  if (shown_ != (TextToSpeechLumor::isSound() ? 1 : 0)) refresh();
}

void SoundToggle::refresh() {
  const bool on = TextToSpeechLumor::isSound();
  shown_ = on ? 1 : 0;
  auto* script = getComponent<TextScript>();
  if (!script) script = &gameObject().add<TextScript>();
  script->setTagName(on ? tagOn : tagOff);
  if (engine::GameObject* o = gameObject().find(icon))
    if (auto* image = o->getComponent<engine::Image>()) {
      const engine::SpritePtr& sprite = on ? spriteOn : spriteOff;
      // A state without a sprite leaves the image as it was.
      if (sprite) image->setSprite(sprite);
    }
}

}  // namespace valomir
