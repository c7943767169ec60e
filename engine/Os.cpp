// The desktop side of links, clipboard and installed applications. A link is handed to
// xdg-open as one argument of a process started without a shell, and only after its
// scheme was checked, so a link from the network cannot run a command or open a file.
#include "engine/Os.h"

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/Log.h"

extern char** environ;

namespace engine {

namespace {

std::string lowerScheme(const std::string& url) {
  const auto colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return {};
  std::string scheme;
  for (std::size_t i = 0; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(url[i]);
    const bool ok =
        std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
    if (!ok) return {};
    scheme += static_cast<char>(std::tolower(c));
  }
  return scheme;
}

bool isIdentifier(const std::string& id) {
  if (id.empty()) return false;
  for (unsigned char c : id) {
    if (!(std::isalnum(c) || c == '.' || c == '_' || c == '-')) return false;
  }
  return true;
}

std::vector<std::filesystem::path> applicationDirs() {
  std::vector<std::filesystem::path> dirs;
  const auto add = [&dirs](const std::string& base) {
    std::filesystem::path path(base);
    if (path.is_absolute()) dirs.push_back(path / "applications");
  };
  if (const char* home = std::getenv("XDG_DATA_HOME"); home != nullptr && *home != '\0') {
    add(home);
  } else if (const char* user = std::getenv("HOME"); user != nullptr && *user != '\0') {
    add(std::string(user) + "/.local/share");
  }
  const char* system = std::getenv("XDG_DATA_DIRS");
  std::istringstream list(system != nullptr && *system != '\0' ? system
                                                               : "/usr/local/share:/usr/share");
  for (std::string base; std::getline(list, base, ':');) add(base);
  return dirs;
}

}  // namespace

bool isOpenableUrl(const std::string& url) {
  for (unsigned char c : url) {
    if (c < 0x20 || c == 0x7f) return false;
  }
  const std::string scheme = lowerScheme(url);
  const std::string rest = scheme.empty() ? std::string{} : url.substr(scheme.size() + 1);
  if (scheme == "http" || scheme == "https") return rest.size() > 2 && rest.rfind("//", 0) == 0;
  if (scheme == "mailto") return !rest.empty();
  return false;
}

bool DesktopOs::openUrl(const std::string& url) {
  if (!isOpenableUrl(url)) {
    log_.warn("os: refused to open a link that is not http, https or mailto");
    return false;
  }
  lastOpened_ = url;
  if (!launch_) {
    log_.info("os: link accepted (launching is off): " + url);
    return true;
  }
#ifdef __EMSCRIPTEN__
  // A page starts no programs; the browser's side (engine/web/WebOs) opens a tab instead.
  log_.warn("os: no program can be started from the browser");
  return false;
#else
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // The opener and the browser it starts get the standard three and nothing else: not the
  // log open for writing, not the store, not a socket of the game.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  char program[] = "xdg-open";
  std::string argument = url;
  char* argv[] = {program, argument.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    log_.warn(std::string("os: cannot start xdg-open: ") + std::strerror(rc));
    return false;
  }
  // Reaped on the side so the game never waits for the browser to start.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  log_.info("os: opening " + url);
  return true;
#endif
}

bool DesktopOs::setClipboard(const std::string& text) {
  clipboard_ = text;
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(text.c_str()) != 0) {
    log_.warn(std::string("os: clipboard refused the text: ") + SDL_GetError());
  }
  return true;
}

std::string DesktopOs::clipboard() {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_HasClipboardText()) {
    char* text = SDL_GetClipboardText();
    std::string out = text != nullptr ? text : "";
    SDL_free(text);
    return out;
  }
  return clipboard_;
}

bool DesktopOs::isAppInstalled(const std::string& identifier) {
  if (!isIdentifier(identifier)) return false;
  std::error_code ec;
  for (const auto& dir : applicationDirs()) {
    if (std::filesystem::is_regular_file(dir / (identifier + ".desktop"), ec)) return true;
  }
  return false;
}

}  // namespace engine
