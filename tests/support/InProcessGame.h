// The whole game built in the test's own process, without a window, the way the screen tests
// start it: the shipped assets, a data folder of the test's, no settings file, English unless
// told, a fixed seed and clock. What outlives one game in a process (the translation table,
// the speech singleton, the loaded palette) is reset before it starts and by forgetRun(), so
// that each game starts as a new run of the program would.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppContext.h"
#include "app/CommandLine.h"
#include "core/Idioma.h"
#include "engine/Log.h"
#include "language/TextToSpeechLumor.h"
#include "shell/HighContrast.h"

namespace testsupport {

struct GameStart {
  std::filesystem::path dataDir;  // progress and preferences; a missing folder is made
  std::string lang = "en";        // the system's language
  int seed = 3;
  std::string scene;  // the first scene; empty: the start screen
};

// Resets what outlives a game in this process; call once the game is gone.
inline void forgetRun() {
  valomir::Idioma::clearTranslations();
  valomir::TextToSpeechLumor::mInstance(nullptr);
  valomir::HighContrast::clearPalette();
}

// The game, built but with no scene loaded yet (so that preferences can be set first); null
// with `error` set when the options were refused.
inline std::unique_ptr<valomir::AppContext> startInProcess(const GameStart& start,
                                                           std::string& error) {
  forgetRun();
  std::vector<std::string> args = {"--headless",
                                   "--data-dir",
                                   start.dataDir.string(),
                                   "--settings",
                                   (start.dataDir.parent_path() / "none.json").string(),
                                   "--assets",
                                   VALOMIR_SOURCE_ASSETS_DIR,
                                   "--lang",
                                   start.lang,
                                   "--seed",
                                   std::to_string(start.seed),
                                   "--now",
                                   "2025-05-05T10:00"};
  if (!start.scene.empty()) args.insert(args.end(), {"--scene", start.scene});
  auto options = valomir::CommandLine::parse(args, error);
  if (!options) return nullptr;
  auto app = std::make_unique<valomir::AppContext>(*options);
  app->log().setStderrLevel(engine::LogLevel::Error);
  return app;
}

}  // namespace testsupport
