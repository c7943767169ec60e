/*
 * Builds the statistics texts and the score chart once, in start, from GameStats and
 * DailyChallenge. The static text functions and buildChart each take their own summary, so none
 * depends on another having run. Sentences come from Idioma as templates whose # marks are filled
 * in by replaced. A text or chart that is not bound is skipped.
 */
#include "game/StatsScreen.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Idioma.h"
#include "core/TextReplace.h"
#include "engine/Engine.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "game/DailyChallenge.h"
#include "game/GameStats.h"

namespace valomir {

namespace {

void setText(engine::Text* text, const std::string& value) {
  if (text) text->setText(value);
}

// Rounds to the nearest whole number, halves away from zero: 62.5 gives "63".
std::string whole(double value) {
  return std::to_string(static_cast<long>(std::lround(value)));
}

std::string modeLine(const std::string& name, const GameStats::ModeSummary& m) {
  std::string line = Idioma::getText("stats_mode_line");
  line = replaced(line, "#name", name);
  line = replaced(line, "#games", std::to_string(m.games));
  line = replaced(line, "#avg", whole(m.averageScore));
  line = replaced(line, "#best", std::to_string(m.bestScore));
  return replaced(line, "#right", whole(m.rightShare() * 100));
}

}  // namespace

void StatsScreen::fields(engine::FieldBinder& f) {
  f.field("textModes", textModes);
  f.field("textCategories", textCategories);
  f.field("textStreak", textStreak);
  f.field("chart", chart);
  f.field("barColor", barColor);
  f.method("back", [this](const std::string&) { back(); });
}

std::string StatsScreen::modesText() {
  const GameStats::Summary s = GameStats::summarize();
  // Entry 0 holds the total over all games, entries 1 to 4 the single modes; a total of 0 shows
  // one message instead of the lines.
  if (s.modes[0].games == 0) return Idioma::getText("stats_none");
  std::string text;
  for (int mode = 1; mode <= 4; ++mode)
    if (s.modes[mode].games)
      text += modeLine(Idioma::getText("mode" + std::to_string(mode)), s.modes[mode]) + "\n";
  if (s.daily.games) text += modeLine(Idioma::getText("daily_challenge"), s.daily) + "\n";
  text += modeLine(Idioma::getText("stats_all"), s.modes[0]);
  return text;
}

std::string StatsScreen::categoriesText() {
  const GameStats::Summary s = GameStats::summarize();
  if (s.typed.answers == 0) return "";
  std::string text = replaced(Idioma::getText("stats_closeness"), "#n", whole(s.typed.closeness));
  // Copied into a vector because the rows are reordered by number of answers; the stable sort
  // keeps categories with equal counts in their original order.
  std::vector<std::pair<int, GameStats::CategorySummary>> rows(s.categories.begin(),
                                                               s.categories.end());
  std::stable_sort(rows.begin(), rows.end(), [](const auto& x, const auto& y) {
    return x.second.answers > y.second.answers;
  });
  // Cut only after sorting, so the categories with the fewest answers are the ones left out: of
  // nine, three go.
  if (rows.size() > static_cast<std::size_t>(kMaxCategoryLines)) rows.resize(kMaxCategoryLines);
  for (const auto& [category, c] : rows) {
    // Rounded before the sign is tested, so a bias of -0.4 counts as even instead of reading as
    // low by 0. A bias of -12.6 picks the low text with 13, as the tag already tells the
    // direction.
    const long bias = std::lround(c.bias);
    const char* tag = bias < 0   ? "stats_bias_low"
                      : bias > 0 ? "stats_bias_high"
                                 : "stats_bias_even";
    std::string line = Idioma::getText(tag);
    line = replaced(line, "#category", Idioma::getText("ic_category" + std::to_string(category)));
    text += "\n" + replaced(line, "#n", std::to_string(std::labs(bias)));
  }
  return text;
}

void StatsScreen::start() {
  // Runs before the summaries and streaks are read, so they are taken after any recovery.
  DailyChallenge::recover();
  setText(textModes.get(), modesText());
  setText(textCategories.get(), categoriesText());
  setText(textStreak.get(), replaced(replaced(Idioma::getText("daily_streak"), "#current",
                                              std::to_string(DailyChallenge::currentStreak())),
                                     "#best", std::to_string(DailyChallenge::bestStreak())));
  buildChart();
}

// Adds bars without removing earlier ones, so it is meant to run once per chart.
void StatsScreen::buildChart() {
  if (!chart) return;
  const std::vector<int> scores = GameStats::summarize().lastScores;
  const engine::Vec2 area = chart->transform().size;
  // The best score sets the scale, with a floor of 1 so that the division below never meets zero.
  // With a best of 500 and an area 200 high, a score of 250 makes a bar of 100.
  const int top = std::max(1, scores.empty() ? 1 : *std::max_element(scores.begin(), scores.end()));
  // The slot width depends on kChartGames, not on the scores present, so a short history fills
  // only the left part.
  const float slot = area.x / static_cast<float>(GameStats::kChartGames);
  for (std::size_t i = 0; i < scores.size(); ++i) {
    engine::GameObject& bar = chart->addChild("Bar" + std::to_string(i));
    // A game of no points still shows as a sliver, so the count of games reads right.
    const float height = std::max(4.0f, area.y * static_cast<float>(std::max(0, scores[i])) / top);
    bar.transform().size = {slot * 0.7f, height};
    // Positions are measured from the middle of the chart to the middle of the bar. In an area 300
    // wide and 100 high with slots of 30, the first bar sits at x = -135, and a height of 40 puts
    // it at y = -30, its foot on the lower edge.
    bar.transform().localPosition = {-area.x / 2 + slot * (static_cast<float>(i) + 0.5f),
                                     -area.y / 2 + height / 2, 0};
    auto& image = bar.add<engine::Image>();
    image.setColor(barColor);
    bar.markDirty();
  }
}

void StatsScreen::back() {
  engine().loadScene(kBackScene);
}

bool StatsScreen::onKey(const engine::KeyEvent& key) {
  if (key.key == "Escape" || key.key == "Return") {
    back();
    return true;
  }
  return false;
}

}  // namespace valomir
