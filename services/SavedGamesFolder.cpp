/*
 * Stores saved games as JSON files in one folder, with the save data and the cover picture as
 * base64. Several files can belong to one name: versions() gathers the readable ones, load() picks
 * the best and list() gives one entry per name. write() fills a temporary file and renames it over
 * the target, so a reader meets the old save or the new one and not a half-written file, and then
 * removes the other versions. Nothing is cached, so each lookup reads the folder again.
 */
#include "services/SavedGamesFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/Codec.h"

namespace valomir {

namespace {

constexpr int kFormat = 1;
constexpr const char* kTemporaryMark = ".tmp-";

// Neither a dot nor a slash passes, so a valid name stays inside the folder and cannot look like a
// temporary file, which starts with a dot.
bool isNameChar(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

bool endsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() &&
         s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::optional<std::vector<std::uint8_t>> bytesOf(const nlohmann::json& j, const char* key) {
  if (!j.contains(key) || !j[key].is_string()) return std::nullopt;
  std::optional<std::string> raw = engine::base64Decode(j[key].get<std::string>());
  if (!raw) return std::nullopt;
  return std::vector<std::uint8_t>(raw->begin(), raw->end());
}

std::string textOf(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

std::optional<std::string> readFile(const std::filesystem::path& file) {
  std::error_code ec;
  std::uintmax_t size = std::filesystem::file_size(file, ec);
  // Checked before reading, so an oversized file is not loaded into memory. An empty file passes
  // and gives empty text, which decode() rejects.
  if (ec || size > SavedGamesFolder::kMaxFileBytes) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return out.str();
}

bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // One call may take just part of the buffer: if 6 of 10 bytes go out, the next call starts at
    // offset 6 with 4 left.
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Makes a rename in `dir` durable.
bool syncDirectory(const std::filesystem::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // Flushing a file covers its contents, but the name given by a rename is stored in the
  // directory, which needs its own flush.
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

void setError(std::string* error, const std::string& what) {
  if (error) *error = what;
}

}  // namespace

bool SavedGamesFolder::validName(const std::string& name) {
  if (name.empty() || name.size() > kMaxNameBytes) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return isNameChar(static_cast<unsigned char>(c)); });
}

std::string SavedGamesFolder::nameOfFile(const std::string& fileName) {
  if (!endsWith(fileName, kExtension)) return {};
  // The leading run of name characters is the save's name, so "save (2)" plus the extension is a
  // version of "save", while "save-2" is a save of its own. A temporary file starts with a dot,
  // which gives an empty run and an empty result.
  std::size_t n = 0;
  while (n < fileName.size() && isNameChar(static_cast<unsigned char>(fileName[n]))) ++n;
  std::string name = fileName.substr(0, n);
  return validName(name) ? name : std::string();
}

std::string SavedGamesFolder::encode(const std::string& name, const std::vector<std::uint8_t>& data,
                                     const SavedGameUpdate& update,
                                     std::int64_t modifiedUtcSeconds) {
  nlohmann::json j = {{"format", kFormat},
                      {"name", name},
                      {"description", update.description},
                      {"played", update.playedSeconds},
                      {"modified", modifiedUtcSeconds},
                      {"data", engine::base64Encode(textOf(data))},
                      {"cover", engine::base64Encode(textOf(update.coverPng))}};
  // Invalid UTF-8 in a description would make dump() throw; the replace handler writes U+FFFD
  // instead.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<SavedGamesFolder::Entry> SavedGamesFolder::decode(const std::string& bytes) {
  // A cut file is not valid JSON: the object closes only at its very end.
  nlohmann::json j = nlohmann::json::parse(bytes, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  if (!j.contains("format") || !j["format"].is_number_integer() || j["format"] != kFormat)
    return std::nullopt;
  if (!j.contains("played") || !j["played"].is_number()) return std::nullopt;
  if (!j.contains("description") || !j["description"].is_string()) return std::nullopt;
  if (!j.contains("modified") || !j["modified"].is_number_integer()) return std::nullopt;
  std::optional<std::vector<std::uint8_t>> data = bytesOf(j, "data");
  std::optional<std::vector<std::uint8_t>> cover = bytesOf(j, "cover");
  if (!data || !cover) return std::nullopt;
  Entry e;
  e.game.filename = j.value("name", std::string());
  e.game.description = j["description"].get<std::string>();
  e.game.playedSeconds = j["played"].get<double>();
  e.game.lastModifiedUtcSeconds = j["modified"].get<std::int64_t>();
  e.data = std::move(*data);
  e.coverPng = std::move(*cover);
  return e;
}

std::vector<SavedGamesFolder::Entry> SavedGamesFolder::versions(const std::string& name) const {
  std::vector<Entry> out;
  if (!validName(name)) return out;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string fileName = it->path().filename().string();
    if (nameOfFile(fileName) != name || !it->is_regular_file(ec)) continue;
    std::optional<std::string> bytes = readFile(it->path());
    // Files that cannot be read or decoded are passed over, so one damaged copy does not hide the
    // good ones.
    if (!bytes) continue;
    std::optional<Entry> e = decode(*bytes);
    if (!e) continue;
    // The file's name says which save it is; a copied file keeps its old inner name.
    e->game.filename = name;
    e->file = it->path();
    out.push_back(std::move(*e));
  }
  return out;
}

std::optional<SavedGamesFolder::Entry> SavedGamesFolder::load(const std::string& name) const {
  std::vector<Entry> all = versions(name);
  if (all.empty()) return std::nullopt;
  // True when a should win, so min_element returns the winner. Longer played time counts first:
  // 900 seconds beats 500 even if the 500 was written later.
  auto better = [](const Entry& a, const Entry& b) {
    if (a.game.playedSeconds != b.game.playedSeconds)
      return a.game.playedSeconds > b.game.playedSeconds;
    if (a.game.lastModifiedUtcSeconds != b.game.lastModifiedUtcSeconds)
      return a.game.lastModifiedUtcSeconds > b.game.lastModifiedUtcSeconds;
    return a.file.filename() < b.file.filename();  // a fixed order, whatever the folder's
  };
  return *std::min_element(all.begin(), all.end(), better);
}

bool SavedGamesFolder::write(const std::string& name, const std::vector<std::uint8_t>& data,
                             const SavedGameUpdate& update, std::int64_t modifiedUtcSeconds,
                             std::string* error) const {
  if (!validName(name)) {
    setError(error, "not a save name");
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  if (ec) {
    setError(error, "cannot create " + dir_.string() + ": " + ec.message());
    return false;
  }
  removeStaleTemporaries();

  const std::string bytes = encode(name, data, update, modifiedUtcSeconds);
  const std::filesystem::path target = dir_ / (name + kExtension);
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  // Kept in the same folder because rename() cannot cross file systems. The process id lets
  // removeStaleTemporaries() find out whether the writer still runs.
  const std::filesystem::path temporary =
      dir_ /
      ("." + name + kTemporaryMark + std::to_string(::getpid()) + "-" + std::to_string(stamp));

  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    setError(error, "cannot create " + temporary.string() + ": " + std::strerror(errno));
    return false;
  }
  // Flushed before the rename; otherwise a power cut could leave the final name on an empty or
  // partial file.
  bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
  // close() stands first so that it runs even after a failed write.
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    setError(error, std::string("cannot write the save: ") + std::strerror(errno));
    ::unlink(temporary.c_str());
    return false;
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    setError(error, std::string("cannot replace the save: ") + std::strerror(errno));
    ::unlink(temporary.c_str());
    return false;
  }
  // The new save is already in place here, so false does not mean the old one is still there. The
  // other versions are kept, as they are deleted only after this flush succeeds.
  if (!syncDirectory(dir_)) {
    setError(error, "the save may not survive a power cut: the folder could not be flushed");
    return false;
  }
  // The new save settles any conflict: its other versions go.
  for (std::filesystem::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path() != target && nameOfFile(it->path().filename().string()) == name) {
      std::error_code ignored;
      std::filesystem::remove(it->path(), ignored);
    }
  }
  return true;
}

void SavedGamesFolder::removeStaleTemporaries() const {
  std::error_code ec;
  std::vector<std::filesystem::path> stale;
  for (std::filesystem::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string fileName = it->path().filename().string();
    std::size_t mark = fileName.find(kTemporaryMark);
    if (fileName.empty() || fileName[0] != '.' || mark == std::string::npos) continue;
    // ".<name>.tmp-<pid>-<stamp>": a writer still running keeps its file.
    long pid = std::strtol(fileName.c_str() + mark + std::strlen(kTemporaryMark), nullptr, 10);
    // Signal 0 sends nothing and just tests for the process; ESRCH alone means it is gone, while
    // EPERM means it exists under another user. For ".save.tmp-4321-99" the mark is at 5, so
    // strtol starts at 10 and stops at the dash with 4321. A name without a number gives 0 and
    // counts as stale; kill(0, 0) would test the caller's own process group.
    if (pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)) continue;
    stale.push_back(it->path());
  }
  // Deletion waits until the scan is over, so the folder does not change under its iterator.
  for (const auto& file : stale) std::filesystem::remove(file, ec);
}

std::vector<SavedGame> SavedGamesFolder::list() const {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = nameOfFile(it->path().filename().string());
    // Versions of one save share a name, which is added once. A name whose files all fail to
    // decode drops out at load() below.
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
      names.push_back(name);
  }
  std::vector<SavedGame> games;
  for (const std::string& name : names)
    if (std::optional<Entry> e = load(name)) games.push_back(e->game);
  std::sort(games.begin(), games.end(), [](const SavedGame& a, const SavedGame& b) {
    if (a.lastModifiedUtcSeconds != b.lastModifiedUtcSeconds)
      return a.lastModifiedUtcSeconds > b.lastModifiedUtcSeconds;
    return a.filename < b.filename;
  });
  return games;
}

}  // namespace valomir
