// The daily challenge played with keys alone through the real executable's driver: D on
// the start screen, digits and Return for ten typed prices, Return for each next question,
// then the day's result. Two fresh data folders with different seeds meet the same ten
// products on one date, another date brings others, and a second D the same day opens the
// result instead of a new attempt.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/PriceRandom.h"
#include "tests/support/DriverProcess.h"

namespace {

using nlohmann::json;
using testsupport::DriverProcess;

class DailyKeysTest : public ::testing::Test {
 protected:
  std::filesystem::path freshFolder(const std::string& name) {
    return folders_.emplace_back("daily-" + name).path();
  }

  // Plays the day's challenge with keys from the start screen; returns the ten pictures.
  std::vector<std::string> playDaily(const std::string& now, const std::string& seed,
                                     const std::filesystem::path& data) {
    DriverProcess game({VALOMIR_EXECUTABLE, "--headless", "--drive", "--assets",
                        VALOMIR_SOURCE_ASSETS_DIR, "--data-dir", data.string(), "--seed", seed,
                        "--now", now});
    game.ok({{"cmd", "setpref"}, {"key", "game_mode"}, {"int", 3}});
    game.ok({{"cmd", "setpref"}, {"key", "POINTS_TEMA_GAME1es"}, {"int", 777}});
    EXPECT_EQ(game.scene(), "MainScene");
    game.advance(0.2);
    game.key("D");
    game.advance(0.2);
    EXPECT_EQ(game.scene(), "GameSceneGame1");
    std::vector<std::string> pictures;
    for (int q = 1; q <= 10; ++q) {
      json picture = game.ok({{"cmd", "get"}, {"name", "imageGame"}});
      pictures.push_back(picture.value("sprite", ""));
      const float real = game.ok({{"cmd", "field"},
                                  {"component", "CanvasGame"},
                                  {"field", "correctAnswer"}})["value"]
                             .get<float>();
      for (char c : valomir::PriceRandom::formatF2(real)) game.key(std::string(1, c));
      game.key("Return");
      game.advance(1.2);
      game.key("Return");
      game.advance(0.2);
    }
    EXPECT_EQ(game.scene(), "DailyScene");
    EXPECT_EQ(game.ok({{"cmd", "get"}, {"name", "textMarks"}}).value("text", ""),
              "★ ★ ★ ★ ★ ★ ★ ★ ★ ★");
    // The mode and running score of the player's own games are back.
    EXPECT_EQ(game.ok({{"cmd", "pref"}, {"key", "game_mode"}})["int"], 3);
    EXPECT_EQ(game.ok({{"cmd", "pref"}, {"key", "POINTS_TEMA_GAME1es"}})["int"], 777);
    // Back to the start screen with Escape; D again shows the result, not a new attempt.
    game.key("Escape");
    game.advance(0.2);
    EXPECT_EQ(game.scene(), "MainScene");
    game.key("D");
    game.advance(0.2);
    EXPECT_EQ(game.scene(), "DailyScene");
    game.ok({{"cmd", "quit"}});
    return pictures;
  }

 private:
  std::vector<testsupport::TempDataDir> folders_;
};

TEST_F(DailyKeysTest, SameDaySameProductsAnotherDayOthers) {
  const auto first = playDaily("2026-12-23T10:00", "1", freshFolder("a"));
  const auto second = playDaily("2026-12-23T21:00", "99", freshFolder("b"));
  const auto other = playDaily("2026-12-24T10:00", "1", freshFolder("c"));
  ASSERT_EQ(first.size(), 10u);
  EXPECT_EQ(first, second) << "two fresh folders, same date";
  EXPECT_NE(first, other) << "another date";
}

// The daily button's label is a translated widget like the others: picking another
// language in the dialog retitles it at once.
TEST_F(DailyKeysTest, TheDailyLabelFollowsALanguageSwitch) {
  DriverProcess game({VALOMIR_EXECUTABLE, "--headless", "--drive", "--assets",
                      VALOMIR_SOURCE_ASSETS_DIR, "--data-dir", freshFolder("lang").string(),
                      "--lang", "en"});
  game.advance(4);
  const auto label = [&] {
    return game.ok({{"cmd", "get"}, {"path", "Canvas/ButtonDaily/Text"}}).value("text", "");
  };
  const std::string english = label();
  EXPECT_FALSE(english.empty());
  game.ok({{"cmd", "click"}, {"name", "Flag"}});
  game.advance(1);
  game.ok({{"cmd", "click"}, {"name", "ButtonRU"}});
  game.advance(0.2);
  EXPECT_NE(label(), english);
  EXPECT_EQ(label(), "Задание дня");
  game.ok({{"cmd", "quit"}});
}

}  // namespace
