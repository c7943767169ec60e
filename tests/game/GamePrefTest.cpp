// The stored choices and progress: keys, defaults, best-score rule, language changes.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "core/GamePref.h"
#include "tests/game/GameBaseFixture.h"

namespace valomir::test {
namespace {

// Drives GamePref's static getters and setters on an in-memory preference store and checks the raw
// keys and values they leave there. The stored language and game mode steer most cases, because
// keys are composed from them at the moment of a call. A test therefore sets "IDIOMA" and the mode
// first, then saves, then reads back through GamePref or straight from the store. Each test starts
// with an empty store, so "2es" is the best-score key until a test picks another mode or language.
class GamePrefTest : public GameBaseFixture {};

TEST_F(GamePrefTest, FreshInstallationDefaults) {
  struct Case {
    const char* what;
    std::function<int()> read;
    int expected;
  };
  const Case cases[] = {
      {"game mode", GamePref::getGameMode, 1},    {"category", GamePref::getCategory, 1},
      {"question", GamePref::getNivell, 1},       {"running score", GamePref::getPoints, 0},
      {"right answers", GamePref::getEncerts, 0}, {"wrong answers", GamePref::getErrades, 0},
      {"best score", GamePref::getBestScore, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.read(), c.expected) << c.what;
  EXPECT_FALSE(prefs.hasKey("game_mode"));  // reading does not write
}

// The number in the best-score key is twice the mode, so mode 3 in "en" gives "6en". The points
// key carries the mode itself, and the question key carries the language alone, so modes share one
// question number.
TEST_F(GamePrefTest, KeysComposedFromModeAndLanguage) {
  struct Case {
    int mode;
    const char* lang;
    const char* best;
    const char* points;
    const char* nivell;
  };
  const Case cases[] = {
      {1, "es", "2es", "POINTS_TEMA_GAME1es", "NIVELL_GAMEes"},
      {2, "es", "4es", "POINTS_TEMA_GAME2es", "NIVELL_GAMEes"},
      {1, "en", "2en", "POINTS_TEMA_GAME1en", "NIVELL_GAMEen"},
      {3, "en", "6en", "POINTS_TEMA_GAME3en", "NIVELL_GAMEen"},
      {4, "ru", "8ru", "POINTS_TEMA_GAME4ru", "NIVELL_GAMEru"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.best);
    // Language and mode go in before the saves, which build their keys from them.
    prefs.setString("IDIOMA", c.lang);
    GamePref::saveGameMode(c.mode);
    GamePref::saveBestScore(100 + c.mode);
    GamePref::savePoints(200 + c.mode);
    GamePref::saveNivell(3 + c.mode);
    // The default of -1 tells a missing key from a stored value.
    EXPECT_EQ(prefs.getInt(c.best, -1), 100 + c.mode);
    EXPECT_EQ(prefs.getInt(c.points, -1), 200 + c.mode);
    EXPECT_EQ(prefs.getInt(c.nivell, -1), 3 + c.mode);
    EXPECT_EQ(GamePref::bestScoreKey(), c.best);
  }
}

TEST_F(GamePrefTest, BestScoresOfModesAndLanguagesAreIndependent) {
  prefs.setString("IDIOMA", "es");
  GamePref::saveGameMode(1);
  GamePref::saveBestScore(300);
  GamePref::saveGameMode(2);
  GamePref::saveBestScore(700);
  prefs.setString("IDIOMA", "en");
  GamePref::saveGameMode(1);
  // Mode 1 already has 300 in Spanish, but "2en" is still absent and reads as 0.
  EXPECT_EQ(GamePref::getBestScore(), 0);
  GamePref::saveBestScore(50);
  EXPECT_EQ(prefs.getInt("2es"), 300);
  EXPECT_EQ(prefs.getInt("4es"), 700);
  EXPECT_EQ(prefs.getInt("2en"), 50);
}

// A score is written when it is strictly above the stored one, with an absent key counting as 0.
// That is why offering 0 or -5 to an empty store creates no key.
TEST_F(GamePrefTest, BestScoreOnlyGrows) {
  struct Case {
    std::optional<int> stored;
    int offered;
    std::optional<int> after;  // nullopt: the key is still absent
  };
  const Case cases[] = {
      {500, 500, 500},      {500, 501, 501},
      {500, 499, 500},      {std::nullopt, 0, std::nullopt},
      {std::nullopt, 1, 1}, {std::nullopt, -5, std::nullopt},
  };
  for (const auto& c : cases) {
    // Removes what the previous case left, so that a nullopt case really starts without the key.
    prefs.deleteKey("2es");
    if (c.stored) prefs.setInt("2es", *c.stored);
    GamePref::saveBestScore(c.offered);
    SCOPED_TRACE(c.offered);
    ASSERT_EQ(prefs.hasKey("2es"), c.after.has_value());
    if (c.after) {
      EXPECT_EQ(prefs.getInt("2es"), *c.after);
    }
  }
}

TEST_F(GamePrefTest, LanguageSwitchBetweenCallsMovesToTheNewKeys) {
  prefs.setString("IDIOMA", "es");
  GamePref::saveNivell(7);
  GamePref::savePoints(900);
  GamePref::saveBestScore(900);
  prefs.setString("IDIOMA", "fr");
  // Nothing is cached between calls: under "fr" the getters find no keys and fall back to their
  // defaults, while the Spanish values stay in place.
  EXPECT_EQ(GamePref::getNivell(), 1);
  EXPECT_EQ(GamePref::getPoints(), 0);
  EXPECT_EQ(GamePref::getBestScore(), 0);
  GamePref::saveNivell(2);
  prefs.setString("IDIOMA", "es");
  EXPECT_EQ(GamePref::getNivell(), 7);
  EXPECT_EQ(GamePref::getPoints(), 900);
  EXPECT_EQ(prefs.getInt("NIVELL_GAMEfr"), 2);
}

TEST_F(GamePrefTest, RightAndWrongCounts) {
  GamePref::incrementarEncerts();
  GamePref::incrementarEncerts();
  GamePref::incrementarErrades();
  EXPECT_EQ(GamePref::getEncerts(), 2);
  EXPECT_EQ(GamePref::getErrades(), 1);
  GamePref::inicialitzarEncertsErrades();
  // The reset stores explicit zeros and does not delete the keys, or these reads would give -1.
  EXPECT_EQ(prefs.getInt("encerts", -1), 0);
  EXPECT_EQ(prefs.getInt("errades", -1), 0);
  GamePref::saveCategory(0);
  // A stored 0 is a real category and must not be taken for "absent", which reads as 1.
  EXPECT_EQ(GamePref::getCategory(), 0);
  EXPECT_EQ(prefs.getInt("category", -1), 0);
}

TEST_F(GamePrefTest, ProgressIsTheSingleHashByte) {
  EXPECT_EQ(GamePref::getProgress(), std::vector<std::uint8_t>{0x23});
  GamePref::saveBestScore(999);
  GamePref::savePoints(123);
  // The byte stays the same whatever scores are stored.
  EXPECT_EQ(GamePref::getProgress(), std::vector<std::uint8_t>{0x23});
  GamePref::saveProgress("restored");
  EXPECT_EQ(prefs.getInt("2es"), 999);  // a restored progress changes nothing stored
  EXPECT_TRUE(logHas("restored"));
}

}  // namespace
}  // namespace valomir::test
