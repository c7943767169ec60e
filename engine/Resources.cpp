// Resources by name from the assets folder. Names come partly from data (product keys in
// the lists), so a name is checked before it becomes a path: it can never leave the folder.
#include "engine/Resources.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

#include "engine/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Turns resource names into files under one root folder. The constructor fills the alias map and
// nothing changes it afterwards, so find() reads it without a lock. Texts, sounds, scenes, fonts
// and pictures all reach the disk through find(), which checks the name, applies an alias and
// tries extensions in order. Only pictures are cached: sprites_, recent_ and missing_ share
// mutex_, which is held around look-ups and updates but not while a file is read or decoded.
// sprites() fills that cache ahead of time by calling sprite() from several threads.
constexpr int kMaxAliasHops = 4;

const char* const kTextExts[] = {".txt", ".tsv", ".json", nullptr};
const char* const kSpriteExts[] = {".png", ".jpg", nullptr};
const char* const kSoundExts[] = {".wav", ".ogg", nullptr};
const char* const kSceneExts[] = {".json", nullptr};

// A leading slash is refused because joining an absolute path would replace the root. Inner
// slashes are allowed, since callers build names such as "fonts/" + name. Two dots are refused
// anywhere, so "a..b" fails too.
bool isSafeName(const std::string& name) {
  return !name.empty() && name.front() != '/' && name.find("..") == std::string::npos &&
         name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

// A name as it can be shown in a log line: control bytes escaped.
std::string printable(const std::string& name) {
  std::string out;
  // The byte must be unsigned: a negative char would pass the < 0x20 test, and UTF-8 bytes would
  // be escaped. A newline, 0x0a, becomes the four characters \x0a.
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7f) {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::optional<std::string> readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  // An empty file inserts nothing and sets the fail bit on `out` only, so it still yields an empty
  // string rather than nullopt.
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return out.str();
}

fs::path executableDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path{} : exe.parent_path();
}

}  // namespace

FileResources::FileResources(fs::path root, Log& log) : root_(std::move(root)), log_(log) {
  const auto table = readFile(root_ / "aliases.tsv");
  if (!table) return;
  std::map<std::string, std::string> raw;
  std::istringstream lines(*table);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const auto tab = line.find('\t');
    // Without a tab, substr(0, npos) takes the whole line as the name and the target is empty,
    // which isSafeName() refuses, so the line is warned about and skipped.
    const std::string name = line.substr(0, tab);
    const std::string target = tab == std::string::npos ? "" : line.substr(tab + 1);
    if (!isSafeName(name) || !isSafeName(target)) {
      log_.warn("resources: aliases.tsv line " + std::to_string(number) + " ignored");
      continue;
    }
    // A name listed twice keeps its last target.
    raw[name] = target;
  }
  // Chains are followed here, once, so a lookup is one map probe.
  for (const auto& [name, target] : raw) {
    std::string end = target;
    int hops = 1;
    // `end` starts at the first target and moves at most four times. Entries a>b, b>c, c>d, d>e,
    // e>f resolve a to f; with f>g as well, `end` stops at f, which is still an alias, and a is
    // dropped. A loop ends the same way.
    while (raw.count(end) && hops <= kMaxAliasHops) {
      end = raw.at(end);
      ++hops;
    }
    if (raw.count(end)) {
      log_.warn("resources: alias " + printable(name) + " loops or chains too long; ignored");
      continue;
    }
    aliases_[name] = end;
  }
}

std::optional<fs::path> FileResources::find(const std::string& name, const char* const* exts) {
  if (!isSafeName(name)) {
    log_.warn("resources: refused name " + printable(name));
    return std::nullopt;
  }
  const auto alias = aliases_.find(name);
  const std::string& resolved = alias != aliases_.end() ? alias->second : name;
  std::error_code ec;
  // The first extension in the list that exists wins. It is appended, not substituted, so a dot
  // inside the name survives.
  for (const char* const* ext = exts; *ext != nullptr; ++ext) {
    fs::path candidate = root_ / (resolved + *ext);
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::string> FileResources::text(const std::string& name) {
  const auto file = find(name, kTextExts);
  if (!file) return std::nullopt;
  auto content = readFile(*file);
  // An editor's byte-order mark is not part of the text.
  if (content && content->rfind("\xEF\xBB\xBF", 0) == 0) content->erase(0, 3);
  return content;
}

SpritePtr FileResources::sprite(const std::string& name) {
  {
    std::lock_guard lock(mutex_);
    // Entries of missing_ are not removed, so a picture added to the folder later stays absent for
    // this object's lifetime.
    if (missing_.count(name)) return nullptr;
    if (const auto it = sprites_.find(name); it != sprites_.end())
      if (SpritePtr alive = it->second.lock()) {
        keepRecent(alive);
        return alive;
      }
  }
  SpritePtr loaded;
  if (const auto file = find(name, kSpriteExts)) {
    const auto bytes = readFile(*file);
    auto image = bytes ? decodeImage(*bytes) : std::nullopt;
    if (image) {
      // The sprite carries the name asked for, not the alias target; two names for one file are
      // decoded and cached separately.
      loaded = std::make_shared<const Sprite>(Sprite{name, std::move(*image)});
    } else {
      log_.warn("resources: picture " + printable(name) + " cannot be decoded");
    }
  }
  std::lock_guard lock(mutex_);
  if (!loaded) {
    // Undecodable pictures land here too, so later calls return null without reading the file or
    // warning again.
    missing_.insert(name);
    return nullptr;
  }
  // Another thread may have loaded it meanwhile; the first one stays so callers share it.
  std::weak_ptr<const Sprite>& slot = sprites_[name];
  if (SpritePtr first = slot.lock()) loaded = first;
  slot = loaded;
  // `loaded` keeps this name's own entry from expiring in the sweep below, which starts above 4 x
  // 32 = 128 names.
  keepRecent(loaded);
  // Names whose pictures were all freed go too, so the map does not grow either.
  if (sprites_.size() > 4 * kRecentSprites)
    std::erase_if(sprites_, [](const auto& entry) { return entry.second.expired(); });
  return loaded;
}

std::vector<SpritePtr> FileResources::sprites(const std::vector<std::string>& names) {
  std::vector<std::string> wanted;
  {
    std::lock_guard lock(mutex_);
    for (const std::string& name : names) {
      if (missing_.count(name) || std::find(wanted.begin(), wanted.end(), name) != wanted.end())
        continue;
      if (const auto it = sprites_.find(name); it != sprites_.end() && !it->second.expired())
        continue;
      wanted.push_back(name);
    }
  }
  // Slots follow `wanted`, not `names`, and a picture that fails leaves a null. Each thread writes
  // only the slots it claimed, so the vector needs no lock.
  std::vector<SpritePtr> ready(wanted.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    // The atomic increment hands each index to one thread, and a slow picture holds up only the
    // thread decoding it.
    for (std::size_t i = next++; i < wanted.size(); i = next++) ready[i] = sprite(wanted[i]);
  };
  // hardware_concurrency() may return 0, hence the floor of 1. Ten pictures on two cores give 2:
  // one helper plus the calling thread. With nothing wanted no helper starts and work() returns at
  // once.
  const std::size_t threads =
      std::min<std::size_t>({4, wanted.size(), std::max(1u, std::thread::hardware_concurrency())});
  std::vector<std::thread> helpers;
  for (std::size_t k = 1; k < threads; ++k) helpers.emplace_back(work);
  work();
  // The helpers use this function's locals by reference, so they must end before it returns.
  for (std::thread& t : helpers) t.join();
  return ready;
}

// The caller must hold mutex_. A sprite asked for again moves to the back; a 33rd distinct one
// pushes out the front, which is freed only if nobody else holds it.
void FileResources::keepRecent(const SpritePtr& sprite) {
  if (const auto it = std::find(recent_.begin(), recent_.end(), sprite); it != recent_.end())
    recent_.erase(it);
  recent_.push_back(sprite);
  if (recent_.size() > kRecentSprites) recent_.pop_front();
}

SoundPtr FileResources::sound(const std::string& name) {
  const auto file = find(name, kSoundExts);
  if (!file) return nullptr;
  auto bytes = readFile(*file);
  if (!bytes) return nullptr;
  return std::make_shared<const Sound>(Sound{name, std::move(*bytes)});
}

std::optional<std::string> FileResources::sceneFile(const std::string& name) {
  // Checked before the folder is prefixed, because "scenes/" in front would hide an empty name or
  // a leading slash from find().
  if (!isSafeName(name)) {
    log_.warn("resources: refused name " + printable(name));
    return std::nullopt;
  }
  for (const char* folder : {"scenes/", "templates/"}) {
    if (const auto file = find(folder + name, kSceneExts)) return readFile(*file);
  }
  return std::nullopt;
}

fs::path FileResources::fontFile(const std::string& name) {
  const char* const exts[] = {".ttf", nullptr};
  if (!isSafeName(name)) {
    log_.warn("resources: refused name " + printable(name));
    return {};
  }
  if (auto own = find("fonts/" + name, exts)) return *own;
  // An installed game ships no fonts of its own: the system's copy of the same face
  // (a dependency of the package) serves instead.
  std::error_code ec;
  // This path bypasses find(), so aliases do not apply here and the check above is the only one
  // the name gets.
  fs::path system = fs::path(VALOMIR_SYSTEM_FONTS_DIR) / (name + ".ttf");
  if (fs::is_regular_file(system, ec)) return system;
  return {};
}

fs::path FileResources::locate(const fs::path& explicitDir) {
  std::vector<fs::path> candidates;
  if (!explicitDir.empty()) candidates.push_back(explicitDir);
  if (const char* env = std::getenv("VALOMIR_ASSETS"); env != nullptr && *env != '\0')
    candidates.emplace_back(env);
  if (const fs::path exe = executableDir(); !exe.empty()) {
    candidates.push_back(exe / "assets");
    // Installed: <prefix>/bin or <prefix>/games beside <prefix>/share/games/valomir, a
    // folder of its own, apart from the player's progress in <data home>/valomir.
    candidates.push_back(exe / ".." / "share" / "games" / "valomir");
  }
  candidates.emplace_back(VALOMIR_INSTALL_ASSETS_DIR);
  candidates.emplace_back(VALOMIR_SOURCE_ASSETS_DIR);
  std::error_code ec;
  for (const auto& dir : candidates) {
    // A candidate that is not a directory is passed over silently, even the explicit one.
    // Normalising is textual: /usr/games/../share/games/valomir becomes /usr/share/games/valomir.
    if (fs::is_directory(dir, ec)) return dir.lexically_normal();
  }
  return {};
}

}  // namespace engine
