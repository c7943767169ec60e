#include "game/StartScreenExtras.h"

#include "engine/Engine.h"
#include "engine/FieldBinder.h"
#include "engine/Text.h"
#include "game/DailyChallenge.h"
#include "language/Idioma.h"

namespace valomir {

void StartScreenExtras::fields(engine::FieldBinder& f) {
  f.field("textDaily", textDaily);
  f.method("openDaily", [this](const std::string&) { openDaily(); });
  f.method("openStats", [this](const std::string&) { openStats(); });
}

void StartScreenExtras::start() {
  DailyChallenge::recover();
  if (textDaily)
    textDaily->setText(
        Idioma::getText(DailyChallenge::playedToday() ? "daily_result" : "daily_challenge"));
}

void StartScreenExtras::openDaily() {
  DailyChallenge::open();
}

void StartScreenExtras::openStats() {
  engine().loadScene(kStatsScene);
}

bool StartScreenExtras::onKey(const engine::KeyEvent& key) {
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
