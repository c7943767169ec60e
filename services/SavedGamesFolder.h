// Named saved games kept as files in one folder (the data folder's "saved_games"): each
// save is one file "<name>.save" holding its payload, played time, description, date and
// cover PNG. A save is written whole or not at all (a temporary file, flushed to disk,
// then renamed over the old one), so a crash or a kill mid-save leaves the old save whole.
//
// The folder may be shared with other machines by a file-sync tool. Such tools keep both
// sides of a clash as "conflict copies" beside the file ("partida_guardada.sync-conflict-
// ....save", "partida_guardada (conflicted copy ...).save"); every file whose name is the
// save's name followed by a character that cannot be part of a name, ending in ".save", is
// a version of that save. Reading picks the version with the longest played time (the
// newest among equals); the next write of the save replaces every version.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "services/SocialProvider.h"

namespace valomir {

class SavedGamesFolder {
 public:
  // Extension of a save file.
  static constexpr const char* kExtension = ".save";
  // A save file larger than this is not read (a cover and a small payload are far less).
  static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;
  // Longest save name.
  static constexpr std::size_t kMaxNameBytes = 64;

  // One version of a save as read from its file.
  struct Entry {
    SavedGame game;                      // name, description, played time, date
    std::vector<std::uint8_t> data;      // the payload
    std::vector<std::uint8_t> coverPng;  // empty: no cover
    std::filesystem::path file;          // where it was read
  };

  // The folder `dir` (created at the first write).
  explicit SavedGamesFolder(std::filesystem::path dir) : dir_(std::move(dir)) {}
  // Where the saves are.
  const std::filesystem::path& dir() const { return dir_; }

  // Whether `name` can name a save: 1 to kMaxNameBytes letters, digits, "_" and "-".
  static bool validName(const std::string& name);
  // Every version of `name` that reads whole, in no particular order.
  std::vector<Entry> versions(const std::string& name) const;
  // The version to use: the longest played time, the newest among equals; nullopt when
  // there is none.
  std::optional<Entry> load(const std::string& name) const;
  // Writes the save `name` atomically and then removes its other versions; false, with the
  // reason in `error`, when it could not be made durable (the old save then stays whole).
  bool write(const std::string& name, const std::vector<std::uint8_t>& data,
             const SavedGameUpdate& update, std::int64_t modifiedUtcSeconds,
             std::string* error = nullptr) const;
  // Every save (its chosen version), newest first.
  std::vector<SavedGame> list() const;

  // The bytes of a save file for these values.
  static std::string encode(const std::string& name, const std::vector<std::uint8_t>& data,
                            const SavedGameUpdate& update, std::int64_t modifiedUtcSeconds);
  // A save file's values; nullopt when the bytes are not a whole save file.
  static std::optional<Entry> decode(const std::string& bytes);

 private:
  // The save name a file in the folder belongs to, or empty when it is not a save file.
  static std::string nameOfFile(const std::string& fileName);
  // Removes temporary files that a writer which no longer runs left behind.
  void removeStaleTemporaries() const;
  std::filesystem::path dir_;
};

}  // namespace valomir
