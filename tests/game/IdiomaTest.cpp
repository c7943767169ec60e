// Language choice and the translation table: first-run language, lookup fallbacks,
// header columns, reloads that keep earlier texts, upper case in every script we ship.
#include <gtest/gtest.h>

#include "core/Idioma.h"
#include "core/TextCase.h"
#include "core/TextReplace.h"
#include "tests/game/GameBaseFixture.h"

namespace valomir::test {
namespace {

// Gives the tests one small table in which several rows hold an edge case: blanks only, an empty
// cell, a line break mark, a padded tag, and a line with fewer fields than the header. No language
// is stored at the start.
class IdiomaTest : public GameBaseFixture {
 protected:
  void SetUp() override {
    GameBaseFixture::SetUp();
    // The number of tabs matters. "blank" ends in a tab, so its fr field exists and is empty,
    // while "short_es" stops after es and has no fr field at all. A reload treats the two
    // differently.
    resources.texts["string"] =
        "tag\tes\ten\tfr\n"
        "play\tJugar\tPlay\tJouer\n"
        "blank\t   \tBlank\t\n"
        "empty\t\tEmpty\tVide\n"
        "two_lines\tUna<br>Dos\tOne<br>Two\tUn<br>Deux\n"
        "  padded  \tRelleno\tPadded\tRembourré\n"
        "spaced\t con blancos \t with blanks \t\n"
        "short_es\tSolo\n"
        "year\taño\tyear\tannée\n";
  }
};

// Only a Spanish system starts in Spanish, whatever the letter case or region suffix. Others get
// English, even "fr", which has a column of its own in the table.
TEST_F(IdiomaTest, FirstRunLanguageFromTheSystem) {
  struct Case {
    const char* system;
    const char* stored;
  };
  const Case cases[] = {{"es", "es"}, {"ES", "es"}, {"es_ES", "es"}, {"ca", "en"}, {"fr", "en"},
                        {"ru", "en"}, {"pt", "en"}, {"en", "en"},    {"", "en"}};
  for (const auto& c : cases) {
    // saveIdioma() stores a choice in each round, so without this the next round would already
    // count as saved.
    prefs.deleteKey("IDIOMA");
    app.systemLanguage = c.system;
    ASSERT_FALSE(Idioma::isSavedIdioma());
    Idioma::saveIdioma();
    EXPECT_TRUE(Idioma::isSavedIdioma());
    EXPECT_EQ(prefs.getString("IDIOMA"), c.stored) << c.system;
  }
}

TEST_F(IdiomaTest, LanguageDefaultsToSpanishWithoutBeingStored) {
  EXPECT_EQ(Idioma::getIdioma(), "es");
  EXPECT_FALSE(Idioma::isSavedIdioma());
  Idioma::saveIdioma("fr");
  EXPECT_EQ(Idioma::getIdioma(), "fr");
  EXPECT_EQ(Idioma::getText("play"), "Jouer");  // saving reloads the table
}

// The third case also follows a load in English, where "blank" had the text "Blank". Getting the
// tag back shows that the English text does not survive a blank Spanish cell.
TEST_F(IdiomaTest, LookupAndFallbacks) {
  struct Case {
    const char* lang;
    const char* tag;
    const char* text;
  };
  const Case cases[] = {
      {"es", "play", "Jugar"},
      {"en", "play", "Play"},
      {"es", "blank", "blank"},      // blanks only: the tag
      {"es", "empty", "empty"},      // empty: the tag
      {"es", "missing", "missing"},  // not in the table: the tag
      {"es", "two_lines", "Una\nDos"},
      {"es", "no<br>text", "no\ntext"},   // the fallback tag gets its breaks too
      {"es", "padded", "Relleno"},        // tags are trimmed when read
      {"es", "spaced", " con blancos "},  // texts are not
      {"es", "Play", "Play"},             // tags are case-sensitive
  };
  for (const auto& c : cases) {
    prefs.setString("IDIOMA", c.lang);
    // Writing the preference directly skips the reload that saveIdioma(lang) does, so the table
    // has to be updated by hand.
    Idioma::updateTranslations();
    EXPECT_EQ(Idioma::getText(c.tag), c.text) << c.lang << " " << c.tag;
  }
}

TEST_F(IdiomaTest, FirstLookupLoadsTheTable) {
  ASSERT_TRUE(Idioma::translations().empty());
  EXPECT_EQ(Idioma::getText("play"), "Jugar");
  EXPECT_FALSE(Idioma::translations().empty());
}

// A failed load must not count as done: the second "play" lookup finds the new resource with no
// update call in between.
TEST_F(IdiomaTest, MissingResourceGivesTagsAndRetries) {
  resources.texts.erase("string");
  EXPECT_EQ(Idioma::getText("play"), "play");
  EXPECT_EQ(Idioma::getText("a<br>b"), "a\nb");
  resources.texts["string"] = "tag\tes\nplay\tJugar\n";
  EXPECT_EQ(Idioma::getText("play"), "Jugar");
}

TEST_F(IdiomaTest, SwitchKeepsEarlierTextsWhereTheNewColumnIsMissing) {
  // This lookup has to come before the switch. It loads the Spanish column, and so puts "Solo" in
  // the table for the French load to keep.
  EXPECT_EQ(Idioma::getText("short_es"), "Solo");
  Idioma::saveIdioma("fr");
  EXPECT_EQ(Idioma::getText("short_es"), "Solo");  // line too short for fr: kept
  EXPECT_EQ(Idioma::getText("play"), "Jouer");
  EXPECT_EQ(Idioma::getText("blank"), "blank");  // fr column present but empty: replaced
}

// The result is a zero-based field index. Letter case is ignored on both sides, but the whole
// field must match, blanks included. With no match the answer is 1, even for a header that has no
// field 1.
TEST_F(IdiomaTest, HeaderColumns) {
  struct Case {
    const char* header;
    const char* lang;
    int column;
  };
  const Case cases[] = {
      {"tag\tes\ten", "es", 1},  {"tag\tes\ten", "en", 2}, {"tag\tES\ten", "es", 1},
      {"tag\tes \ten", "es", 1},  // trailing blank: no match, the first language column
      {"tag\ten\tes ", "es", 1}, {"tag\ten\tES", "es", 2}, {"tag\ten\tes", "EN", 1},
      {"es\ten\tes", "es", 2},  // field 0 is never a language
      {"tag\ten\tfr", "hu", 1},  {"tag", "es", 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Idioma::getPosicioIdioma(c.header, c.lang), c.column) << c.header << " " << c.lang;
}

TEST_F(IdiomaTest, UpperCaseHeaderSelectsTheColumn) {
  resources.texts["string"] = "tag\tEN\tES\nplay\tPlay\tJugar\n";
  prefs.setString("IDIOMA", "es");
  EXPECT_EQ(Idioma::getText("play"), "Jugar");
  // An empty table is loaded at the next lookup, so clearing it makes getText read the new header.
  // There "es " does not match, and column 1, English, is used.
  Idioma::clearTranslations();
  resources.texts["string"] = "tag\ten\tes \nplay\tPlay\tJugar\n";
  EXPECT_EQ(Idioma::getText("play"), "Play");
}

// English is the last column here, so a carriage return left on the line would spoil both the
// header match ("en\r") and the text ("Play\r").
TEST_F(IdiomaTest, CrlfTranslationTable) {
  resources.texts["string"] = "tag\tes\ten\r\nplay\tJugar\tPlay\r\nnext\tSiguiente\tNext\r\n";
  prefs.setString("IDIOMA", "en");
  EXPECT_EQ(Idioma::getText("play"), "Play");
  EXPECT_EQ(Idioma::getText("next"), "Next");
}

TEST_F(IdiomaTest, UpperCaseLookup) {
  EXPECT_EQ(Idioma::getTextUp("year"), "AÑO");
  Idioma::saveIdioma("fr");
  EXPECT_EQ(Idioma::getTextUp("year"), "ANNÉE");
}

// Each pair is checked in both directions. Case is not one fixed distance between codes: ÿ is
// U+00FF but Ÿ is U+0178. Text without letters, such as a price, comes back as it was.
TEST(TextCaseTest, UpperAndLowerInOurScripts) {
  struct Case {
    const char* lower;
    const char* upper;
  };
  const Case cases[] = {
      {"ñ", "Ñ"},
      {"é", "É"},
      {"ж", "Ж"},
      {"ё", "Ё"},
      {"año nuevo", "AÑO NUEVO"},
      {"ça va", "ÇA VA"},
      {"őrült ű", "ŐRÜLT Ű"},
      {"привет", "ПРИВЕТ"},
      {"il·lusió", "IL·LUSIÓ"},
      {"ŀ", "Ŀ"},
      {"àèìòùâêîôûäëïöüãõ", "ÀÈÌÒÙÂÊÎÔÛÄËÏÖÜÃÕ"},
      {"ÿ", "Ÿ"},
      {"αβγ", "ΑΒΓ"},
      {"12,99 €", "12,99 €"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextCase::toUpper(c.lower), c.upper) << c.lower;
    EXPECT_EQ(TextCase::toLower(c.upper), c.lower) << c.upper;
  }
  // No single upper-case letter: kept.
  EXPECT_EQ(TextCase::toUpper("straße"), "STRAßE");
  // Not UTF-8: bytes copied unchanged around the letters that are.
  EXPECT_EQ(TextCase::toUpper(std::string("a\xff"
                                          "b\xc3")),
            std::string("A\xff"
                        "B\xc3"));
  // The bytes C0 AF are not valid UTF-8 and pass through, yet the letter after them is still
  // changed. The literal is split because a hex escape takes in every hex digit that follows, and
  // "A" is one.
  EXPECT_EQ(TextCase::toLower(std::string("\xc0\xaf"
                                          "A")),
            std::string("\xc0\xaf"
                        "a"));
}

}  // namespace
}  // namespace valomir::test

// The search has to go on after the inserted value. Starting again from the front, "#n" replaced
// by "#n#n" would never end.
TEST(TextReplaceTest, EveryMarkTakesItsValueOnce) {
  struct Case {
    const char* text;
    const char* from;
    const char* to;
    const char* want;
  };
  const Case cases[] = {
      {"#games games, best #best", "#games", "3", "3 games, best #best"},
      {"#n and #n", "#n", "7", "7 and 7"},
      {"#n", "#n", "#n#n", "#n#n"},  // a value holding the mark is not replaced again
      {"a#b", "", "x", "a#b"},       // an empty mark changes nothing
      {"#best", "#bestest", "1", "#best"},
      {"", "#n", "1", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(valomir::replaced(c.text, c.from, c.to), c.want) << c.text << " / " << c.from;
  }
}
