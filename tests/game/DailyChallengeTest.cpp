// The daily challenge: the day's draw, one attempt a day, the keys of the game kept aside,
// streaks over consecutive and missed days, and a share text that gives nothing away.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "core/GamePref.h"
#include "game/DailyChallenge.h"
#include "game/PriceRandom.h"
#include "tests/game/GameBaseFixture.h"

namespace valomir::test {
namespace {

// Thirty products over five categories, prices 3.00 to 90.00.
std::string productList() {
  // Each pass adds a row of category, picture, title and price in hundredths: i = 7 gives category
  // 4, "p7" and 2400.
  std::string list;
  for (int i = 0; i < 30; ++i)
    list += std::to_string(i % 5 + 2) + "\tp" + std::to_string(i) + "\tProduct title " +
            std::to_string(i) + "\t" + std::to_string(300 * (i + 1)) + "\n";
  return list;
}

// Runs the challenge without a scene, through the same calls in the same order as a game: open(),
// then itemFor() and recordAnswer() for each question, then finish(). The wall clock is set by
// hand, because the date decides the draw, the single attempt and the streak. The playing flag is
// class-wide, so it is cleared before and after each test.
class DailyChallengeTest : public GameBaseFixture {
 protected:
  void SetUp() override {
    GameBaseFixture::SetUp();
    resources.texts["LlistaES"] = productList();
    DailyChallenge::playing() = false;
    setDay("2026-12-23T10:00");
  }
  void TearDown() override {
    DailyChallenge::playing() = false;
    GameBaseFixture::TearDown();
  }
  void setDay(const char* when) {
    // The parsed time is written straight into the fixture's clock, so a test can jump to another
    // day at once.
    ASSERT_TRUE(engine::parseLocalDateTime(when, wallClock.micros)) << when;
  }
  // Plays today's challenge to the end: every answer `ratio` times the real price.
  void playToday(float ratio = 1.0f, int answers = DailyChallenge::kQuestions) {
    DailyChallenge::open();
    ASSERT_TRUE(DailyChallenge::playing());
    for (int n = 1; n <= answers; ++n) {
      auto item = DailyChallenge::itemFor(n);
      ASSERT_TRUE(item);
      // Question numbers start at 1. Each answer brings 100 points here, whatever its ratio.
      DailyChallenge::recordAnswer(n, item->preu() * ratio, item->preu(), 100);
    }
    DailyChallenge::finish();
  }
};

TEST_F(DailyChallengeTest, TheDrawDependsOnTheDateAndTheListAlone) {
  // Category 0 is also the one that open() selects for the challenge.
  const std::vector<std::string> lines = ReadFromResources::getItemsCategori(0);
  const auto day = DailyChallenge::drawLines("2026-12-23", "LlistaES", lines);
  ASSERT_EQ(day.size(), 10u);
  // A set drops duplicates, so a size of 10 means that no line was drawn twice.
  EXPECT_EQ(std::set<std::string>(day.begin(), day.end()).size(), 10u) << "ten distinct products";

  // The game's own generator, moved on or reseeded, changes nothing.
  random.seed(99);
  random.range(0, 1000);
  EXPECT_EQ(DailyChallenge::drawLines("2026-12-23", "LlistaES", lines), day);
  // Changing the date alone, or the list name alone, must give another draw even though the lines
  // are the same.
  EXPECT_NE(DailyChallenge::drawLines("2026-12-24", "LlistaES", lines), day);
  EXPECT_NE(DailyChallenge::drawLines("2026-12-23", "LlistaEN", lines), day);

  // The draw does not move the game's generator either.
  engine::Random before = random;
  DailyChallenge::drawLines("2026-12-23", "LlistaES", lines);
  // The copy holds the generator's state from before the draw. Equal next values show that the
  // draw took no number from it.
  EXPECT_EQ(random.value(), before.value());

  // A list shorter than ten gives all it has instead of failing or repeating products.
  const std::vector<std::string> few(lines.begin(), lines.begin() + 4);
  EXPECT_EQ(DailyChallenge::drawLines("2026-12-23", "LlistaES", few).size(), 4u);
}

TEST_F(DailyChallengeTest, OneAttemptADayAndTheGamesKeysComeBack) {
  // These values differ from the ones a challenge sets, so a key that was not put back would show.
  // "errades" is left unset on purpose, to check that an absent key ends up absent.
  prefs.setInt("game_mode", 3);
  prefs.setInt("category", 7);
  prefs.setInt("POINTS_TEMA_GAME1es", 1234);
  prefs.setInt("NIVELL_GAMEes", 6);
  prefs.setInt("encerts", 4);
  prefs.setInt("2es", 5000);

  DailyChallenge::open();
  ASSERT_TRUE(DailyChallenge::playing());
  // While the challenge runs, the ordinary keys read as a fresh game in mode 1, whatever was
  // stored before.
  EXPECT_EQ(GamePref::getGameMode(), 1);
  EXPECT_EQ(GamePref::getCategory(), 0);
  EXPECT_EQ(GamePref::getNivell(), 1);
  EXPECT_EQ(GamePref::getPoints(), 0);
  auto first = DailyChallenge::itemFor(1);
  ASSERT_TRUE(first);
  DailyChallenge::recordAnswer(1, first->preu(), first->preu(), 900);
  DailyChallenge::recordAnswer(1, first->preu(), first->preu(), 900);  // repeated: ignored
  DailyChallenge::leaveGame();                                         // left half-way

  EXPECT_FALSE(DailyChallenge::playing());
  EXPECT_EQ(prefs.getInt("game_mode"), 3);
  EXPECT_EQ(prefs.getInt("category"), 7);
  EXPECT_EQ(prefs.getInt("POINTS_TEMA_GAME1es"), 1234);
  EXPECT_EQ(prefs.getInt("NIVELL_GAMEes"), 6);
  EXPECT_EQ(prefs.getInt("encerts"), 4);
  EXPECT_FALSE(prefs.hasKey("errades")) << "a key absent before is absent again";
  EXPECT_EQ(prefs.getInt("2es"), 5000);

  auto r = DailyChallenge::result("2026-12-23");
  ASSERT_TRUE(r);
  // Leaving after one answer still spends the day: the result is done with a single mark, and the
  // repeated call did not raise the points to 1800.
  EXPECT_TRUE(r->done);
  EXPECT_EQ(r->marks, std::vector<int>{DailyChallenge::kExact});
  EXPECT_EQ(r->points, 900);

  // The same day again: no new attempt, the result stays.
  DailyChallenge::open();
  EXPECT_FALSE(DailyChallenge::playing());
  // The refused attempt must not touch the game's keys; a mode of 1 here would mean they had been
  // set aside again.
  EXPECT_EQ(prefs.getInt("game_mode"), 3);
  EXPECT_EQ(DailyChallenge::result("2026-12-23")->points, 900);

  setDay("2026-12-24T08:00");
  DailyChallenge::open();
  EXPECT_TRUE(DailyChallenge::playing()) << "a new day, a new attempt";
}

TEST_F(DailyChallengeTest, AKilledChallengeIsRecoveredAtTheNextStart) {
  prefs.setInt("game_mode", 2);
  DailyChallenge::open();
  auto item = DailyChallenge::itemFor(1);
  ASSERT_TRUE(item);
  DailyChallenge::recordAnswer(1, item->preu() * 0.9f, item->preu(), 800);
  // Only the flag in memory is cleared. The preferences stay as open() and recordAnswer() left
  // them, which is what a killed process leaves behind.
  DailyChallenge::playing() = false;  // the process is gone; a new run starts

  DailyChallenge::recover();
  EXPECT_EQ(prefs.getInt("game_mode"), 2);
  // The saved copy must be gone after recovery, or a later start could put old values over newer
  // progress.
  EXPECT_FALSE(prefs.hasKey(DailyChallenge::kSavedKey));
  auto r = DailyChallenge::result("2026-12-23");
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->done);
  // The answer given before the kill survives: 0.9 of the price falls in the band from 0.85 up to
  // the exact price.
  EXPECT_EQ(r->marks, std::vector<int>{DailyChallenge::k85});
  DailyChallenge::open();
  EXPECT_FALSE(DailyChallenge::playing()) << "the day was spent by the run that was killed";
}

TEST_F(DailyChallengeTest, StreaksCountConsecutiveDaysAndBreakOnAMissedOne) {
  struct Step {
    const char* day;
    bool play;
    int current, best;
  };
  // The steps build on each other, so their order matters. On 3 January at noon the last game was
  // on the 1st, so the current streak is 0 while the best stays 3; playing that evening starts
  // again at 1.
  const Step steps[] = {
      {"2026-12-30T09:00", true, 1, 1},  {"2026-12-31T23:30", true, 2, 2},
      {"2027-01-01T00:10", true, 3, 3},   // over the turn of the year
      {"2027-01-02T12:00", false, 3, 3},  // not played yet today: yesterday's run holds
      {"2027-01-03T12:00", false, 0, 3},  // a day missed
      {"2027-01-03T18:00", true, 1, 3},  {"2027-01-04T18:00", true, 2, 3},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.day);
    setDay(s.day);
    if (s.play) playToday();
    EXPECT_EQ(DailyChallenge::currentStreak(), s.current);
    EXPECT_EQ(DailyChallenge::bestStreak(), s.best);
  }
  EXPECT_EQ(prefs.getInt(DailyChallenge::kBestStreakKey), 3);
}

TEST_F(DailyChallengeTest, MarksFollowTheClosenessOfTheFirstMode) {
  struct Case {
    float answer, price;
    int mark;
  };
  // Each limit belongs to its own band: 17.00 / 20.00 is exactly 0.85, while 16.99 falls to the
  // 0.70 band. A single cent over the price is already "over".
  const Case cases[] = {
      {20.00f, 20.00f, DailyChallenge::kExact}, {20.01f, 20.00f, DailyChallenge::kOver},
      {17.00f, 20.00f, DailyChallenge::k85},    {16.99f, 20.00f, DailyChallenge::k70},
      {14.00f, 20.00f, DailyChallenge::k70},    {10.00f, 20.00f, DailyChallenge::k50},
      {9.99f, 20.00f, DailyChallenge::kUnder},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DailyChallenge::markOf(c.answer, c.price), c.mark) << c.answer << " on " << c.price;
  std::set<std::string> shapes;
  // Runs up to and including kNone, the last mark, so the shape for a question without an answer
  // is checked too.
  for (int m = 0; m <= DailyChallenge::kNone; ++m) shapes.insert(DailyChallenge::markSymbol(m));
  EXPECT_EQ(shapes.size(), 7u) << "every mark has its own shape";
}

TEST_F(DailyChallengeTest, TheShareTextGivesNoTitleAndNoPrice) {
  // Uses the real translation table, since the share text is checked for its English wording.
  std::ifstream table(std::string(VALOMIR_SOURCE_ASSETS_DIR) + "/string.txt");
  resources.texts["string"] = std::string(std::istreambuf_iterator<char>(table), {});
  // The language is set before open(), which then draws from the English list supplied on the next
  // line.
  prefs.setString("IDIOMA", "en");
  resources.texts["LlistaEN"] = productList();
  app.productName = "Valomir";
  app.identifier = "com.example.valomir";
  DailyChallenge::open();
  std::vector<Item> items = DailyChallenge::todaysItems();
  ASSERT_EQ(items.size(), 10u);
  // The first six ratios give six different marks: exact, 85, 70, 50, under and over. The last
  // four repeat the first four, which explains the row of symbols expected below.
  const float ratios[] = {1.0f, 0.9f, 0.75f, 0.55f, 0.3f, 1.2f, 1.0f, 0.9f, 0.75f, 0.55f};
  for (int n = 1; n <= 10; ++n)
    DailyChallenge::recordAnswer(n, items[n - 1].preu() * ratios[n - 1], items[n - 1].preu(), 100);
  DailyChallenge::finish();

  const std::string text = DailyChallenge::shareText("2026-12-23");
  EXPECT_NE(text.find("Valomir"), std::string::npos) << text;
  EXPECT_NE(text.find("2026-12-23"), std::string::npos) << text;
  // One symbol per question, in the order played.
  EXPECT_NE(text.find("★●◆■▼▲★●◆■"), std::string::npos) << text;
  EXPECT_NE(text.find("1000 points"), std::string::npos) << text;
  EXPECT_NE(text.find("daily challenge"), std::string::npos) << "translated: " << text;
  EXPECT_NE(text.find("com.example.valomir"), std::string::npos) << "the download link: " << text;
  for (const Item& item : items) {
    EXPECT_EQ(text.find(item.titol()), std::string::npos) << item.titol() << " in " << text;
    const std::string price = PriceRandom::formatF2(item.preu());
    EXPECT_EQ(text.find(price), std::string::npos) << price << " in " << text;
    // The price is also looked for with a decimal comma, so that a differently written price would
    // not slip through.
    std::string comma = price;
    comma[comma.find('.')] = ',';
    EXPECT_EQ(text.find(comma), std::string::npos) << comma << " in " << text;
  }
}

}  // namespace
}  // namespace valomir::test
