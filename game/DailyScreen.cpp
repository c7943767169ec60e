/*
 * Fills the screen once, in start(), from what DailyChallenge holds for today, and sends buttons
 * and keys to the same four actions. One optional result decides the whole look: with it the
 * points and the share button appear, without it a not-played text and the play button. Nothing
 * here refreshes the widgets later, so new data shows when start() runs again.
 */
#include "game/DailyScreen.h"

#include "core/Idioma.h"
#include "core/TextReplace.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "game/DailyChallenge.h"
#include "shell/Util.h"

namespace valomir {

namespace {

// A widget that is not bound arrives as null and is passed over, so the rest of the screen still
// fills.
void setText(engine::Text* text, const std::string& value) {
  if (text) text->setText(value);
}

}  // namespace

void DailyScreen::fields(engine::FieldBinder& f) {
  f.field("textDate", textDate);
  f.field("textMarks", textMarks);
  f.field("textPoints", textPoints);
  f.field("textStreak", textStreak);
  f.field("textLegend", textLegend);
  f.field("buttonPlay", buttonPlay);
  f.field("buttonShare", buttonShare);
  f.method("play", [this](const std::string&) { play(); });
  f.method("share", [this](const std::string&) { share(); });
  f.method("openStats", [this](const std::string&) { openStats(); });
  f.method("back", [this](const std::string&) { back(); });
}

void DailyScreen::start() {
  // Runs before anything is read, so the result and the streaks below reflect the state it leaves.
  DailyChallenge::recover();
  const std::string date = DailyChallenge::today();
  const auto r = DailyChallenge::result(date);
  setText(textDate.get(), date);
  std::string marks;
  for (int i = 0; i < DailyChallenge::kQuestions; ++i) {
    if (i) marks += " ";
    // Positions without a stored mark get kNone, so the row has kQuestions shapes even for an
    // unplayed day or a short list.
    marks += DailyChallenge::markSymbol(
        r && i < static_cast<int>(r->marks.size()) ? r->marks[i] : DailyChallenge::kNone);
  }
  setText(textMarks.get(), marks);
  if (buttonPlay) buttonPlay->gameObject().setActive(!r);
  if (buttonShare) buttonShare->gameObject().setActive(r.has_value());
  setText(textPoints.get(),
          r ? replaced(Idioma::getText("daily_points"), "#n", std::to_string(r->points))
            : Idioma::getText("daily_not_played"));
  setText(textStreak.get(), replaced(replaced(Idioma::getText("daily_streak"), "#current",
                                              std::to_string(DailyChallenge::currentStreak())),
                                     "#best", std::to_string(DailyChallenge::bestStreak())));
  std::string legend;
  // The order is the mark number: tags[m] must describe the shape that markSymbol(m) returns.
  const char* tags[] = {"daily_mark_exact", "daily_mark_85",    "daily_mark_70",
                        "daily_mark_50",    "daily_mark_under", "daily_mark_over"};
  for (int m = 0; m < 6; ++m) {
    // Odd marks follow on the same line and even ones start a new line, so the six make three
    // rows: 0 1, 2 3, 4 5.
    if (m) legend += m % 2 ? "    " : "\n";
    legend += DailyChallenge::markSymbol(m) + " " + Idioma::getText(tags[m]);
  }
  setText(textLegend.get(), legend);
}

void DailyScreen::play() {
  // The P and D keys reach this even while the play button is hidden, so the check has to be here
  // too.
  if (!DailyChallenge::playedToday()) DailyChallenge::open();
}

void DailyScreen::share() {
  Util::share(DailyChallenge::shareBody(DailyChallenge::today()));
}

void DailyScreen::openStats() {
  engine().loadScene(kStatsScene);
}

void DailyScreen::back() {
  engine().loadScene(kBackScene);
}

bool DailyScreen::onKey(const engine::KeyEvent& key) {
  if (key.key == "Escape" || key.key == "Return") {
    back();
    return true;
  }
  if (key.key == "S") {
    share();
    return true;
  }
  if (key.key == "P" || key.key == "D") {
    play();
    return true;
  }
  if (key.key == "T") {
    openStats();
    return true;
  }
  return false;
}

}  // namespace valomir
