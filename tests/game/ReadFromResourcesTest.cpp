// The shipped product lists: language to list, category selection, line ends, price
// conversion, the draw without repeats and its fallbacks, malformed lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "catalogue/ReadFromResources.h"
#include "core/GamePref.h"
#include "core/Idioma.h"
#include "tests/game/GameBaseFixture.h"

namespace valomir::test {
namespace {

// The fixture loads two small product lists and a table of category names into memory, and the
// tests drive the static ReadFromResources functions over them. The language preference picks the
// list, getItemsCategori loads it and filters its lines, itemFromLine turns a line into an item,
// and drawRandomItem gives a product whose key is not in the caller's array. The loaded list is
// static state, so a test that changes a list already in memory calls reset() before reading it
// again. What was met in earlier games is kept in the preferences and outlives that reset.
class ReadFromResourcesTest : public GameBaseFixture {
 protected:
  void SetUp() override {
    GameBaseFixture::SetUp();
    // Five products in four categories, with two in category 1; later tests count on these
    // numbers. The last field is the price in hundredths and may hold a comma, so 1,299 means
    // 12.99.
    resources.texts["LlistaES"] =
        "1\tshirt\tCamiseta\t799\n"
        "1\tcap\tGorra\t1,299\n"
        "2\tnovel\tNovela\t999\n"
        "7\tlipstick\tPintalabios\t350\n"
        "12\tpan\tSartén\t250\n";
    // The cap is left out here, so category 1 has one line in English and two in Spanish, which
    // shows which list was read.
    resources.texts["LlistaEN"] =
        "1\tshirt\tT-shirt\t799\n"
        "2\tnovel\tNovel\t999\n"
        "7\tlipstick\tLipstick\t350\n"
        "12\tpan\tFrying pan\t250\n";
    resources.texts["string"] =
        "tag\tes\ten\n"
        "ic_category0\tTodas\tAll\n"
        "ic_category1\tRopa\tClothing\n"
        "ic_category7\tBelleza\tBeauty\n"
        "ic_category12\tCocina\tKitchen\n";
  }
  // Ten untouched slots stand for a game in which nothing has been drawn yet.
  std::array<std::string, 10> none{};
};

// Only the exact text "en" selects the English list; no preference, another language or upper-case
// "EN" selects LlistaES.
TEST_F(ReadFromResourcesTest, LanguageChoosesTheList) {
  struct Case {
    std::optional<std::string> lang;
    const char* list;
  };
  const Case cases[] = {{std::nullopt, "LlistaES"}, {"es", "LlistaES"}, {"en", "LlistaEN"},
                        {"fr", "LlistaES"},         {"ru", "LlistaES"}, {"EN", "LlistaES"}};
  for (const auto& c : cases) {
    // The case without a language has to remove the key, or a language set earlier would decide
    // the result.
    if (c.lang)
      prefs.setString("IDIOMA", *c.lang);
    else
      prefs.deleteKey("IDIOMA");
    ReadFromResources::setFileName();
    EXPECT_EQ(ReadFromResources::fileName(), c.list) << c.lang.value_or("(none)");
  }
}

// Nothing calls setFileName after the preference changes, so getItemsCategori itself has to notice
// the new language and load the other list.
TEST_F(ReadFromResourcesTest, SwitchingLanguageLoadsTheOtherList) {
  EXPECT_EQ(ReadFromResources::getItemsCategori(1).size(), 2u);
  EXPECT_EQ(ReadFromResources::fileNameLoaded(), "LlistaES");
  prefs.setString("IDIOMA", "en");
  std::vector<std::string> lines = ReadFromResources::getItemsCategori(1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "1\tshirt\tT-shirt\t799");
  EXPECT_EQ(ReadFromResources::fileNameLoaded(), "LlistaEN");
}

// A category must match character for character: "01", " 1" and "1 " are not category 1, and 11 is
// not selected by its first digit.
TEST_F(ReadFromResourcesTest, CategoryIsComparedAsText) {
  resources.texts["LlistaES"] =
      "1\ta\tA\t100\n"
      "01\tb\tB\t100\n"
      " 1\tc\tC\t100\n"
      "11\td\tD\t100\n"
      "1 \te\tE\t100\n"
      "1\tf\tF\t100\n";
  std::vector<std::string> lines = ReadFromResources::getItemsCategori(1);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "1\ta\tA\t100");
  EXPECT_EQ(lines[1], "1\tf\tF\t100");
  EXPECT_EQ(ReadFromResources::getItemsCategori(11).size(), 1u);
  EXPECT_EQ(ReadFromResources::getItemsCategori(0).size(), 3u);  // the malformed three are out
  // A number that no line can carry gives an empty selection, not an error.
  EXPECT_TRUE(ReadFromResources::getItemsCategori(21).empty());
  EXPECT_TRUE(ReadFromResources::getItemsCategori(-1).empty());
}

// \n, \r\n and a lone \r each end a line, and an end at the very end of the text opens no further
// line. Empty lines in between are kept. In "a\r\rb\n\r" the ends close "a", "", "b" and "" in
// turn, because \n\r counts as two ends.
TEST_F(ReadFromResourcesTest, LineEnds) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a\nb\n", {"a", "b"}}, {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb", {"a", "b"}},   {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\n\n", {"a", ""}},   {"", {}},
      {"\n", {""}},           {"a\r\rb\n\r", {"a", "", "b", ""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadFromResources::splitLines(c.text), c.lines) << c.text;
  }
}

// A \r left behind would stick to the price field. The last line has no end at all and must still
// be selected, its 300 giving 3.00.
TEST_F(ReadFromResourcesTest, CrlfListsSelectTheSameLines) {
  resources.texts["LlistaES"] = "1\ta\tA\t100\r\n2\tb\tB\t200\r\n1\tc\tC\t300";
  std::vector<std::string> lines = ReadFromResources::getItemsCategori(1);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "1\ta\tA\t100");
  auto item = ReadFromResources::itemFromLine(lines[1], 1);
  ASSERT_TRUE(item);
  EXPECT_FLOAT_EQ(item->preu(), 3.0f);
}

TEST_F(ReadFromResourcesTest, DollarConversionRoundsHalvesToEven) {
  struct Case {
    int hundredths;
    float dollars;
  };
  // 350: 3.5 x 0.83 x 100 is exactly 290.5 and goes down to even; 250 lands just below 207.5.
  const Case cases[] = {{999, 8.29f}, {350, 2.90f}, {250, 2.07f}, {100, 0.83f}, {0, 0.0f}};
  for (const auto& c : cases) {
    float price = static_cast<float>(c.hundredths) / 100.0f;
    EXPECT_EQ(ReadFromResources::toDollars(price), c.dollars) << c.hundredths;
  }
  // These pin the double arithmetic the table relies on. An exact 207.5 would round to the even
  // 208 and give 2.08; the product lies just below, so it gives 207 and 2.07.
  EXPECT_EQ(3.5 * 0.83 * 100.0, 290.5);
  EXPECT_LT(2.5 * 0.83 * 100.0, 207.5);
}

// English prices are converted to dollars, while other languages keep the list's number in euros.
// Commas are dropped rather than read as decimal points, so 9,99 and 999 both give 9.99.
TEST_F(ReadFromResourcesTest, ItemsInEnglishAndInOtherLanguages) {
  struct Case {
    const char* lang;
    const char* line;
    float preu;
    const char* moneda;
    const char* symbol;
  };
  const Case cases[] = {
      {"en", "2\tnovel\tNovel\t999", 8.29f, "USD", "$"},
      {"en", "7\tlipstick\tLipstick\t350", 2.90f, "USD", "$"},
      {"en", "12\tpan\tFrying pan\t250", 2.07f, "USD", "$"},
      {"fr", "2\tnovel\tNovela\t999", 9.99f, "€", "€"},
      {"fr", "2\tnovel\tNovela\t9,99", 9.99f, "€", "€"},
      {"es", "1\tcap\tGorra\t1,299", 12.99f, "€", "€"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    prefs.setString("IDIOMA", c.lang);
    // The category passed here does not filter: the lines of categories 1, 7 and 12 are accepted
    // with a 2 as well.
    auto item = ReadFromResources::itemFromLine(c.line, 2);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->preu(), c.preu);
    // moneda() gives the stored currency, and getMoneda() the symbol for it: USD becomes $, while
    // € stays as it is.
    EXPECT_EQ(item->moneda(), c.moneda);
    EXPECT_EQ(item->getMoneda(), c.symbol);
    EXPECT_EQ(item->asin(), "");
    EXPECT_EQ(item->url(), "");
  }
}

// Five draws from five products must return each exactly once, so the sets at the end hold
// whatever the order of the draws.
TEST_F(ReadFromResourcesTest, ItemFieldsComeFromTheLineAndTheChosenCategory) {
  GamePref::saveCategory(0);
  std::array<std::string, 10> premis{};
  std::set<int> categories;
  for (int i = 0; i < 5; ++i) {
    auto item = ReadFromResources::drawRandomItem(premis);
    ASSERT_TRUE(item);
    // Writing the key back is what keeps the next draw from giving this product again.
    premis[i] = item->imatge();
    // With all categories the text is that of category 0, the number that of the line.
    EXPECT_EQ(item->category(), "Todas");
    categories.insert(item->category_int());
  }
  // Four numbers come from five products because the shirt and the cap share category 1.
  EXPECT_EQ(categories, (std::set<int>{1, 2, 7, 12}));
  std::set<std::string> keys(premis.begin(), premis.begin() + 5);
  EXPECT_EQ(keys, (std::set<std::string>{"1_shirt", "1_cap", "2_novel", "7_lipstick", "12_pan"}));
}

// Category 7 has a single product, so the result does not depend on the random source.
TEST_F(ReadFromResourcesTest, ChosenCategoryTextAndTitle) {
  GamePref::saveCategory(7);
  auto item = ReadFromResources::drawRandomItem(none);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->titol(), "Pintalabios");
  EXPECT_EQ(item->category(), "Belleza");
  EXPECT_EQ(item->category_int(), 7);
  EXPECT_EQ(item->imatge(), "7_lipstick");
  EXPECT_FLOAT_EQ(item->preu(), 3.5f);
}

// Languages without a list of their own take the title from the titles table when it has
// one for the product, and keep the list's title otherwise; a language switch is followed.
TEST_F(ReadFromResourcesTest, TitlesTableGivesTheTitleInThePlayersLanguage) {
  resources.texts["ProductTitles"] =
      "key\tfr\tde\n"
      "7_lipstick\tRouge à lèvres\tLippenstift\n"
      "1_shirt\tT-shirt\t \n";  // a blank cell is no title
  // Sets the language before converting the line, and returns "(none)" for a refused line so that
  // a failure prints readable text instead of reading an absent item.
  const auto titleIn = [&](const std::string& lang, const std::string& line) {
    prefs.setString("IDIOMA", lang);
    ReadFromResources::setFileName();
    const auto item = ReadFromResources::itemFromLine(line, 7);
    return item ? item->titol() : std::string("(none)");
  };
  const std::string lipstick = "7\tlipstick\tPintalabios\t350";
  const std::string shirt = "1\tshirt\tCamiseta\t799";
  struct Case {
    const char* lang;
    const std::string* line;
    const char* title;
  };
  // The German shirt has a blank cell and Russian has no column, so both keep the list's title.
  // French comes back at the end to show that titles from the languages in between do not linger.
  const Case cases[] = {{"fr", &lipstick, "Rouge à lèvres"}, {"de", &lipstick, "Lippenstift"},
                        {"fr", &shirt, "T-shirt"},           {"de", &shirt, "Camiseta"},
                        {"ru", &lipstick, "Pintalabios"},    {"es", &lipstick, "Pintalabios"},
                        {"fr", &lipstick, "Rouge à lèvres"}};
  for (const auto& c : cases) {
    EXPECT_EQ(titleIn(c.lang, *c.line), c.title) << c.lang;
  }
}

// The fixture sets up no ProductTitles text, so this draw shows that a missing table is no
// obstacle.
TEST_F(ReadFromResourcesTest, WithoutATitlesTableEveryProductKeepsItsListTitle) {
  prefs.setString("IDIOMA", "fr");
  GamePref::saveCategory(7);
  const auto item = ReadFromResources::drawRandomItem(none);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->titol(), "Pintalabios");
}

// Category 4 holds exactly as many products as a game has draws, so the tenth draw must find the
// one toy left. The single car shows up a draw that leaves the category too early.
TEST_F(ReadFromResourcesTest, TenLinesGiveTenDifferentProductsOverAGame) {
  std::string list;
  for (int i = 0; i < 10; ++i)
    list += "4\ttoy" + std::to_string(i) + "\tToy\t" + std::to_string(100 + i) + "\n";
  list += "5\tcar\tCar\t100\n";
  resources.texts["LlistaES"] = list;
  GamePref::saveCategory(4);
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    random.seed(seed);
    std::array<std::string, 10> premis{};
    for (int q = 0; q < 10; ++q) {
      auto item = ReadFromResources::drawRandomItem(premis);
      ASSERT_TRUE(item);
      EXPECT_EQ(item->category_int(), 4);
      // The comparison comes before the new key is stored; afterwards the key would match itself.
      for (const auto& p : premis) {
        EXPECT_NE(p, item->imatge());
      }
      premis[q] = item->imatge();
    }
  }
  EXPECT_FALSE(logHas("drawing from all categories"));
}

// One game of ten draws in the chosen category, each product recorded as met.
std::vector<std::string> playGame() {
  std::vector<std::string> keys;
  std::array<std::string, 10> premis{};
  for (int q = 0; q < 10; ++q) {
    auto item = ReadFromResources::drawRandomItem(premis);
    // A draw without a product ends the game early, so callers check the length of the result.
    if (!item) break;
    // Two memories work side by side: rememberMet serves later games, while premis keeps repeats
    // out of the current one.
    ReadFromResources::rememberMet(item->imatge());
    premis[q] = item->imatge();
    keys.push_back(item->imatge());
  }
  return keys;
}

// Counts the keys of b that also occur in a. A key repeated in b would count each time, so the
// result is an overlap only for lists without repeats.
std::size_t shared(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::set<std::string> first(a.begin(), a.end());
  std::size_t n = 0;
  for (const auto& k : b) n += first.count(k);
  return n;
}

// Consecutive games of one category share as few products as its size allows: none from
// twenty products on, the unavoidable overlap below (two games of ten out of fourteen
// share at least six), and a category of fewer than ten is played whole every game. The
// memory outlives the loaded list (a new run), and a game still never repeats a product.
TEST_F(ReadFromResourcesTest, ConsecutiveGamesPreferTheProductsNotMetLately) {
  struct Case {
    int size;
    std::size_t sharedAtMost;
    std::size_t sharedAtLeast;
  };
  // With 12 products a game of ten leaves 2 not met, so the next must repeat 8. With 9, both games
  // hold the whole category plus one car; they share at least 9, and 10 when the car is the same.
  for (const Case& c : {Case{20, 0, 0}, Case{24, 0, 0}, Case{60, 0, 0}, Case{14, 6, 6},
                        Case{12, 8, 8}, Case{9, 10, 9}}) {
    SCOPED_TRACE(c.size);
    std::string list;
    for (int i = 0; i < c.size; ++i)
      list += "4\ttoy" + std::to_string(i) + "\tToy\t" + std::to_string(100 + i) + "\n";
    // The cars fill the tenth draw when category 4 has only nine products; for the larger sizes,
    // drawing one would be an error.
    for (int i = 0; i < 10; ++i) list += "5\tcar" + std::to_string(i) + "\tCar\t100\n";
    resources.texts["LlistaES"] = list;
    // The list's name stays the same from size to size, so only a reset makes the new text be
    // read.
    ReadFromResources::reset();
    // reset() does not clear what was met, because that lives in the preferences. Without this
    // deletion the toys of the previous size would count as met.
    prefs.deleteKey(std::string(ReadFromResources::kMetKeyPrefix) + "LlistaES_4");
    GamePref::saveCategory(4);
    for (std::uint64_t seed : {1u, 2u, 3u}) {
      random.seed(seed);
      // The memory is not cleared between seeds, so this game supplies the baseline that the next
      // one is compared with.
      std::vector<std::string> before = playGame();
      for (int game = 0; game < 7; ++game) {
        if (game == 3) ReadFromResources::reset();  // the game starts again: the list reloads
        std::vector<std::string> now = playGame();
        ASSERT_EQ(now.size(), 10u);
        EXPECT_EQ(std::set<std::string>(now.begin(), now.end()).size(), 10u);
        EXPECT_LE(shared(before, now), c.sharedAtMost) << "game " << game;
        EXPECT_GE(shared(before, now), c.sharedAtLeast) << "game " << game;
        // The nine-product case is left out because its tenth product has to come from category 5.
        if (c.size >= 10)
          for (const auto& k : now) {
            EXPECT_EQ(k.rfind("4_", 0), 0u) << k << ": the category lasts";
          }
        before = now;
      }
    }
  }
}

// The memory belongs to one category and one list: another category, or the other
// language's list, draws as if nothing had been met; a product of another category drawn
// when the chosen one ran out is not kept in the chosen one's memory.
TEST_F(ReadFromResourcesTest, WhatWasMetIsKeptPerCategoryAndList) {
  std::string list;
  for (int i = 0; i < 20; ++i) list += "4\ttoy" + std::to_string(i) + "\tToy\t100\n";
  for (int i = 0; i < 20; ++i) list += "5\tcar" + std::to_string(i) + "\tCar\t100\n";
  resources.texts["LlistaES"] = list;
  // Both lists have the same text and therefore the same keys, so only the list's name can keep
  // the two memories apart.
  resources.texts["LlistaEN"] = list;
  GamePref::saveCategory(4);
  std::vector<std::string> toys = playGame();
  // Equality with the drawn keys also fixes the order: oldest first, newest last.
  EXPECT_EQ(ReadFromResources::metLately(4), toys);
  EXPECT_TRUE(ReadFromResources::metLately(5).empty());
  prefs.setString("IDIOMA", "en");
  EXPECT_TRUE(ReadFromResources::metLately(4).empty()) << "the English list has its own";
  prefs.setString("IDIOMA", "es");
  // Category 4 is still the chosen one, so this key of category 5 must leave its memory unchanged.
  ReadFromResources::rememberMet("5_car1");
  EXPECT_EQ(ReadFromResources::metLately(4), toys);
  const std::string stored =
      prefs.getString(std::string(ReadFromResources::kMetKeyPrefix) + "LlistaES_4");
  // Ten keys joined by tabs hold nine tabs, so the foreign key was not stored either.
  EXPECT_EQ(std::count(stored.begin(), stored.end(), '\t'), 9) << stored;
  // Met again, a product moves to the newest place instead of being kept twice.
  ReadFromResources::rememberMet(toys.front());
  std::vector<std::string> again = ReadFromResources::metLately(4);
  ASSERT_EQ(again.size(), 10u);
  EXPECT_EQ(again.back(), toys.front());
}

TEST_F(ReadFromResourcesTest, SameSeedSameDraws) {
  GamePref::saveCategory(0);
  // The lambda never calls rememberMet, so the first run leaves no memory behind that could change
  // the second. Five draws use up the whole list, which compares the full order.
  auto drawAll = [&] {
    std::vector<std::string> keys;
    std::array<std::string, 10> premis{};
    for (int q = 0; q < 5; ++q) {
      auto item = ReadFromResources::drawRandomItem(premis);
      keys.push_back(item ? item->imatge() : "");
      premis[q] = keys.back();
    }
    return keys;
  };
  random.seed(99);
  auto first = drawAll();
  random.seed(99);
  EXPECT_EQ(drawAll(), first);
}

TEST_F(ReadFromResourcesTest, ExhaustedCategoryFallsBackToAllCategories) {
  GamePref::saveCategory(1);
  // Both products of category 1 are taken, which leaves the novel, the lipstick and the pan for
  // the fallback.
  std::array<std::string, 10> premis{"1_shirt", "1_cap"};
  auto item = ReadFromResources::drawRandomItem(premis);
  ASSERT_TRUE(item);
  EXPECT_NE(item->imatge(), "1_shirt");
  EXPECT_NE(item->imatge(), "1_cap");
  // A product of the fallback carries its own category, not the chosen one.
  EXPECT_NE(item->category_int(), 1);
  EXPECT_NE(item->category(), "Ropa");
  EXPECT_EQ(item->category(),
            Idioma::getText("ic_category" + std::to_string(item->category_int())));
  EXPECT_TRUE(logHas("WARN no product left in category 1 of LlistaES"));
}

// Here the category has no lines from the start, instead of running out, and the draw takes the
// same fallback with the same warning.
TEST_F(ReadFromResourcesTest, EmptyCategoryFallsBackToAllCategories) {
  GamePref::saveCategory(19);
  auto item = ReadFromResources::drawRandomItem(none);
  ASSERT_TRUE(item);
  EXPECT_NE(item->category_int(), 19);
  EXPECT_EQ(item->category(),
            Idioma::getText("ic_category" + std::to_string(item->category_int())));
  EXPECT_TRUE(logHas("no product left in category 19"));
}

TEST_F(ReadFromResourcesTest, NothingLeftAnywhereGivesNoProduct) {
  GamePref::saveCategory(1);
  // With all five products taken, the fallback finds nothing either; the draw then returns no item
  // and logs an error.
  std::array<std::string, 10> premis{"1_shirt", "1_cap", "2_novel", "7_lipstick", "12_pan"};
  EXPECT_FALSE(ReadFromResources::drawRandomItem(premis));
  EXPECT_TRUE(logHas("ERROR no product left to draw in LlistaES"));
  resources.texts.erase("LlistaES");
  // Without the reset the lines already in memory would still be drawn from, although their text
  // is gone.
  ReadFromResources::reset();
  EXPECT_FALSE(ReadFromResources::drawRandomItem(none));
}

TEST_F(ReadFromResourcesTest, MissingListIsRetriedAtTheNextSelection) {
  resources.texts.erase("LlistaES");
  EXPECT_TRUE(ReadFromResources::getItemsCategori(0).empty());
  // The name is recorded even when loading fails, so a matching name alone must not count as a
  // loaded list.
  EXPECT_EQ(ReadFromResources::fileNameLoaded(), "LlistaES");
  EXPECT_TRUE(logHas("entra: False"));
  // No reset follows: the next selection has to try the missing list again by itself.
  resources.texts["LlistaES"] = "3\tmouse\tRatón\t1999\n";
  EXPECT_EQ(ReadFromResources::getItemsCategori(3).size(), 1u);
  EXPECT_TRUE(logHas("entra: True"));
}

TEST_F(ReadFromResourcesTest, MalformedLinesAreSkippedAndNamedOncePerLoad) {
  resources.texts["LlistaES"] =
      "1\tok\tFine\t100\n"
      "1\tshort\tNo price\n"
      "x\tbad\tBad category\t100\n"
      "21\thigh\tToo high\t100\n"
      "0\tzero\tZero\t100\n"
      "1\tprice\tBad price\t9.99\n"
      "1\tneg\tNegative\t-100\n"
      "\n"
      "1\tcomma\tComma price\t1,000\n";
  std::vector<std::string> lines = ReadFromResources::getItemsCategori(1);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "1\tcomma\tComma price\t1,000");
  for (int bad : {2, 3, 4, 5, 6, 7, 8})
    EXPECT_EQ(logCount("LlistaES line " + std::to_string(bad) + ":"), 1) << bad;
  EXPECT_FALSE(logHas("LlistaES line 1:"));
  EXPECT_FALSE(logHas("LlistaES line 9:"));
  ReadFromResources::getItemsCategori(0);  // already loaded: no second report
  EXPECT_EQ(logCount("LlistaES line 2:"), 1);
  // itemFromLine checks the line itself, so a malformed one passed in directly gives no item.
  EXPECT_FALSE(ReadFromResources::itemFromLine("1\tshort\tNo price", 1));
}

// A list full of bad lines names the first twenty and counts the rest in one line.
TEST_F(ReadFromResourcesTest, ManyBadLinesGiveTwentyWarningsAndOneCount) {
  std::string list = "1\tok\tFine\t100\n";
  for (int i = 0; i < 5000; ++i) list += "1\tshort\tNo price\n";
  resources.texts["LlistaES"] = list;
  ReadFromResources::getItemsCategori(1);
  EXPECT_EQ(logCount("LlistaES line "), 20);
  EXPECT_EQ(logCount("LlistaES line 21:"), 1);
  EXPECT_FALSE(logHas("LlistaES line 22:"));
  EXPECT_EQ(logCount("LlistaES: 4980 more bad lines skipped"), 1);
}

// awake() loads the list at once, before any selection asks for it.
TEST_F(ReadFromResourcesTest, ComponentLoadsWhenCreated) {
  ReadFromResources loader;
  loader.awake();
  EXPECT_EQ(ReadFromResources::loadedFile().size(), 5u);
  EXPECT_EQ(ReadFromResources::fileNameLoaded(), "LlistaES");
}

}  // namespace
}  // namespace valomir::test
