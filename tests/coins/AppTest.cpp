// Start-up: the first-run gift exactly once, the debug switch, the first language.
#include "coins/App.h"
#include "coins/CoinsHelper.h"
#include "tests/coins/TestWorld.h"

namespace {

using testworld::World;
using valomir::App;
using valomir::CoinsHelper;

class StartUp : public World {};

TEST_F(StartUp, FirstRunGiftIsCreditedOncePerInstallation) {
  open("StartScene");
  EXPECT_EQ(CoinsHelper::getCoins(), 250);
  EXPECT_EQ(text("Canvas/TextCoins")->text(), "250");
  EXPECT_EQ(prefs.getInt("firts_time_coins_1", -1), 1);
  EXPECT_FALSE(App::isFirstCoins());
  for (int start = 0; start < 3; ++start) open("StartScene");
  EXPECT_EQ(CoinsHelper::getCoins(), 250);
}

TEST_F(StartUp, GiftAddsToAnExistingBalanceAndAStoredFlagStopsIt) {
  prefs.setInt("game_coins", 5);
  open("StartScene");
  EXPECT_EQ(CoinsHelper::getCoins(), 255);
  CoinsHelper::saveCoins(0);
  App::saveFirstCoins(0);
  EXPECT_TRUE(App::isFirstCoins());
  App::saveFirstCoins(2);  // any value but 0 means credited
  open("StartScene");
  EXPECT_EQ(CoinsHelper::getCoins(), 0);
}

TEST_F(StartUp, DebugSwitchComesFromTheBuildSettingElseTheSceneField) {
  struct Case {
    std::optional<bool> setting;
    bool expected;
  };
  for (Case c : {Case{true, true}, Case{false, false}, Case{std::nullopt, false}}) {
    settings = engine::Settings{};
    if (c.setting) settings.set("isDebugLumor", *c.setting);
    valomir::Logs::isDebug() = !c.expected;
    open("StartScene");
    EXPECT_EQ(valomir::Logs::isDebug(), c.expected);
  }
}

TEST_F(StartUp, StoresAFirstLanguageOnlyWhenNoneIsStored) {
  prefs.deleteKey("IDIOMA");
  app.systemLanguage = "es";
  open("StartScene");
  EXPECT_EQ(prefs.getString("IDIOMA"), "es");
  prefs.setString("IDIOMA", "fr");
  open("StartScene");
  EXPECT_EQ(prefs.getString("IDIOMA"), "fr");
}

}  // namespace
