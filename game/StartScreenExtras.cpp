/*
 * Connects the start screen's buttons and keys to the scenes they open, and keeps one mute for
 * both sound and speech. The mute lives in the prefs rather than in the object: toggleMute writes
 * it, and applyMute reads it back to set the audio output, both at start and after each toggle.
 */
#include "game/StartScreenExtras.h"

#include "core/Idioma.h"
#include "core/SceneManagerLumor.h"
#include "core/TextScript.h"
#include "engine/Audio.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/FieldBinder.h"
#include "engine/PrefStore.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "game/DailyChallenge.h"
#include "game/SaveNotice.h"
#include "language/TextToSpeechLumor.h"

namespace valomir {

void StartScreenExtras::fields(engine::FieldBinder& f) {
  f.field("textDaily", textDaily);
  f.method("openDaily", [this](const std::string&) { openDaily(); });
  f.method("openStats", [this](const std::string&) { openStats(); });
}

void StartScreenExtras::start() {
  // Recovery comes first, so that playedToday below is asked after it.
  DailyChallenge::recover();
  applyMute();
  if (engine::Scene* screen = gameObject().scene()) SaveNotice::attach(screen->root());
  if (!textDaily) return;
  const char* tag = DailyChallenge::playedToday() ? "daily_result" : "daily_challenge";
  // Through the label's TextScript when it has one, so a language switch retitles it.
  if (auto* script = textDaily->gameObject().getComponent<TextScript>())
    script->setTagName(tag);
  else
    textDaily->setText(Idioma::getText(tag));
}

void StartScreenExtras::openDaily() {
  DailyChallenge::open();
}

void StartScreenExtras::openStats() {
  engine().loadScene(kStatsScene);
}

void StartScreenExtras::applyMute() {
  engine::Context& c = engine::context();
  // With no stored value the default of 0 leaves the sound on.
  if (c.audio && c.prefs) c.audio->setMuted(c.prefs->getInt(kMutedKey, 0) == 1);
}

void StartScreenExtras::toggleMute() {
  engine::Context& c = engine::context();
  if (!c.prefs) return;
  const bool mute = c.prefs->getInt(kMutedKey, 0) != 1;
  if (mute) {
    // The speech switch must be stored before saveSound(false) turns it off, or unmuting would
    // always find 0. With speech on, the first M stores 1 and silences it; the next M reads that 1
    // and turns speech on again.
    c.prefs->setInt(kSpeechBeforeMuteKey, TextToSpeechLumor::isSound() ? 1 : 0);
    TextToSpeechLumor::saveSound(false);
    if (TextToSpeechLumor* speaker = TextToSpeechLumor::instance()) speaker->stop();
  } else {
    TextToSpeechLumor::saveSound(c.prefs->getInt(kSpeechBeforeMuteKey, 0) == 1);
  }
  c.prefs->setInt(kMutedKey, mute ? 1 : 0);
  // Must follow the write above, since applyMute takes the state from the pref.
  applyMute();
}

bool StartScreenExtras::onKey(const engine::KeyEvent& key) {
  // The length is checked first, so an empty key name is never indexed and longer names do not
  // match.
  if (key.key.size() == 1 && key.key[0] >= '1' && key.key[0] <= '4') {
    SceneManagerLumor::openSceneSelectCategoryStatic(key.key[0] - '0');
    return true;
  }
  if (key.key == "M") {
    toggleMute();
    return true;
  }
  if (key.key == "D") {
    openDaily();
    return true;
  }
  if (key.key == "T") {
    openStats();
    return true;
  }
  return false;
}

}  // namespace valomir
