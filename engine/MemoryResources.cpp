/*
 * Looks a requested name up in its map and, for sprites and scene files, can fall back to a
 * generated picture or a template on disk when the matching switch is on. Fonts have no map and
 * come from disk or not at all. A miss gives an empty result, not an exception.
 */
#include "engine/MemoryResources.h"

#include <fstream>
#include <memory>
#include <sstream>

namespace engine {

SpritePtr whiteSprite(const std::string& name) {
  auto s = std::make_shared<Sprite>();
  s->name = name;
  s->image.width = s->image.height = 1;
  s->image.rgba = {255, 255, 255, 255};
  return s;
}

std::optional<std::string> MemoryResources::text(const std::string& name) {
  auto it = texts.find(name);
  if (it == texts.end()) return std::nullopt;
  return it->second;
}

SpritePtr MemoryResources::sprite(const std::string& name) {
  if (auto it = sprites.find(name); it != sprites.end()) return it->second;
  if (!anySprite) return nullptr;
  // Stored on the first request, so later calls with this name return the same picture object.
  return sprites[name] = whiteSprite(name);
}

SoundPtr MemoryResources::sound(const std::string& name) {
  auto it = sounds.find(name);
  return it == sounds.end() ? nullptr : it->second;
}

std::optional<std::string> MemoryResources::sceneFile(const std::string& name) {
  if (auto it = scenes.find(name); it != scenes.end()) return it->second;
  if (!templatesFromAssets) return std::nullopt;
  // Read from disk on each call; the text is not added to `scenes`.
  std::ifstream in(std::filesystem::path(VALOMIR_SOURCE_ASSETS_DIR) / "templates" /
                   (name + ".json"));
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::filesystem::path MemoryResources::fontFile(const std::string& name) {
  if (!fontsFromAssets) return {};
  auto file = std::filesystem::path(VALOMIR_SOURCE_ASSETS_DIR) / "fonts" / (name + ".ttf");
  return std::filesystem::exists(file) ? file : std::filesystem::path{};
}

}  // namespace engine
