// Resources served from memory: texts, scene and template files, pictures and sounds
// kept in maps by name, with switches that send what is missing to the game's own
// assets. Test worlds, benchmarks and fuzz targets run on it instead of the asset folder.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/Resources.h"

namespace engine {

// A 1x1 white picture carrying `name`.
SpritePtr whiteSprite(const std::string& name);

// Resources from memory: texts, scene and template files, pictures and sounds by name.
// What is not in the maps is missing, unless a switch below sends it elsewhere.
class MemoryResources : public Resources {
 public:
  std::map<std::string, std::string> texts;   // text resources by name
  std::map<std::string, std::string> scenes;  // scene and template files by name
  std::map<std::string, SpritePtr> sprites;   // pictures by name
  std::map<std::string, SoundPtr> sounds;     // sounds by name
  // A scene file not in `scenes` is read from the game's assets/templates folder.
  bool templatesFromAssets = false;
  // A picture not in `sprites` exists anyway: a 1x1 white one carrying its name.
  bool anySprite = false;
  // Fonts are the game's own, from the assets/fonts folder.
  bool fontsFromAssets = false;

  std::optional<std::string> text(const std::string& name) override;
  SpritePtr sprite(const std::string& name) override;
  SoundPtr sound(const std::string& name) override;
  std::optional<std::string> sceneFile(const std::string& name) override;
  std::filesystem::path fontFile(const std::string& name) override;

  // Registers a 1x1 white picture under `name`.
  void addSprite(const std::string& name) { sprites[name] = whiteSprite(name); }
};

}  // namespace engine
