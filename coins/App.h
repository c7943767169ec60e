// The start-up component: copies the build's debug switch into Logs, stores a first
// language when none is stored, and credits the first-run gift once per installation.
#pragma once

#include "engine/Component.h"

namespace valomir {

class App : public engine::Component {
 public:
  // Setting of the build that switches the game's debug lines on.
  static constexpr const char* DEBUG_SETTING = "isDebugLumor";
  // The first-run gift.
  static constexpr int FIRST_COINS = 250;

  // Whether the first-run gift is still to be credited ("firts_time_coins_1" reads 0).
  static bool isFirstCoins();
  // Stores the first-run flag.
  static void saveFirstCoins(int value);

  // The debug switch as the scene sets it; the build's "isDebugLumor" setting wins.
  bool isDebugLumor = false;

  const char* typeName() const override { return "App"; }
  // Fields: isDebugLumor.
  void fields(engine::FieldBinder& f) override;
  // Sets Logs::isDebug(), makes sure a language is stored and credits the first-run gift
  // when it is due, before any later component of the start screen is enabled.
  void awake() override;
};

}  // namespace valomir
