// Resources by name from the assets folder: texts, sprites, sounds, scene and template
// files. Names carry no extension ("LlistaES", "images/7_lipstick", "sounds/click").
// A missing resource is reported as absent (null / nullopt), never thrown.
#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/ImageData.h"

namespace engine {

class Log;

// A picture resource: its name and decoded pixels. Shared and immutable once loaded.
struct Sprite {
  std::string name;
  ImageData image;
  int width() const { return image.width; }
  int height() const { return image.height; }
};
using SpritePtr = std::shared_ptr<const Sprite>;

// A sound clip resource: its name and the file bytes (WAV or OGG), decoded by the audio device.
struct Sound {
  std::string name;
  std::string bytes;
};
using SoundPtr = std::shared_ptr<const Sound>;

class Resources {
 public:
  virtual ~Resources() = default;
  // A text resource (file name + ".txt", ".tsv" or ".json"), UTF-8; nullopt when absent.
  virtual std::optional<std::string> text(const std::string& name) = 0;
  // A picture (name + ".png" or ".jpg"), decoded and cached; null when absent or undecodable.
  virtual SpritePtr sprite(const std::string& name) = 0;
  // Readies the pictures of `names` at once (a scene's), and holds them while the result
  // lives: a later sprite() of any of them is then a look-up. Those not ready are simply
  // loaded by sprite() as usual. By default nothing is done ahead.
  virtual std::vector<SpritePtr> sprites(const std::vector<std::string>& names) {
    (void)names;
    return {};
  }
  // A sound (name + ".wav" or ".ogg"); null when absent.
  virtual SoundPtr sound(const std::string& name) = 0;
  // A scene or template file ("scenes/<name>.json", then "templates/<name>.json").
  virtual std::optional<std::string> sceneFile(const std::string& name) = 0;
  // Full path of a font file ("fonts/<name>.ttf"); empty when absent.
  virtual std::filesystem::path fontFile(const std::string& name) = 0;
};

// Resources from a folder on disk. "aliases.tsv" in the folder maps a name to another
// (name TAB target per line), so one file can serve two names.
class FileResources : public Resources {
 public:
  FileResources(std::filesystem::path root, Log& log);
  std::optional<std::string> text(const std::string& name) override;
  SpritePtr sprite(const std::string& name) override;
  // Decodes the pictures not yet loaded side by side, on up to four threads.
  std::vector<SpritePtr> sprites(const std::vector<std::string>& names) override;
  SoundPtr sound(const std::string& name) override;
  std::optional<std::string> sceneFile(const std::string& name) override;
  // The folder's own fonts/<name>.ttf first, then the system's font of that name.
  std::filesystem::path fontFile(const std::string& name) override;
  // The folder that is served.
  const std::filesystem::path& root() const { return root_; }
  // Finds the assets folder: `explicitDir` when given, else $VALOMIR_ASSETS, else beside
  // the executable (assets, ../share/games/valomir), else the install prefix, else the
  // source tree.
  static std::filesystem::path locate(const std::filesystem::path& explicitDir);

 private:
  std::optional<std::filesystem::path> find(const std::string& name, const char* const* exts);
  std::filesystem::path root_;
  Log& log_;
  std::map<std::string, std::string> aliases_;
  // Pictures are shared while anyone holds them, and the most recently asked for are kept
  // a while longer; the others are freed, so a long session's product pictures do not
  // pile up. Names without a picture are remembered so the disk is not asked again.
  static constexpr std::size_t kRecentSprites = 32;
  std::mutex mutex_;
  std::map<std::string, std::weak_ptr<const Sprite>> sprites_;
  std::deque<SpritePtr> recent_;
  std::set<std::string> missing_;
  void keepRecent(const SpritePtr& sprite);
};

}  // namespace engine
