/*
 * Polls the text each frame and passes a changed one to TextToSpeechLumor.
 */
#include "language/SpeakText.h"

#include "engine/GameObject.h"
#include "engine/Text.h"
#include "language/TextToSpeechLumor.h"

namespace valomir {

void SpeakText::onEnable() {
  last_.clear();
}

void SpeakText::update(float) {
  auto* text = gameObject().getComponentInChildren<engine::Text>();
  if (!text || text->text() == last_) return;
  // Remembered even while speech is off, so switching it on later does not read out a text already
  // showing.
  last_ = text->text();
  if (last_.empty() || !TextToSpeechLumor::isSound()) return;
  if (TextToSpeechLumor* speaker = TextToSpeechLumor::instance()) speaker->read(last_);
}

}  // namespace valomir
