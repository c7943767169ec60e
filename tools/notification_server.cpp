// The maker's notification service: answers each start of the game with the notice that
// applies to it, and serves the notices' pictures.
//
//   notification_server --notices notices.json [--pictures DIR] [--host 127.0.0.1]
//                       [--port 8080] [--port-file FILE] [--allow-origin ORIGIN]...
//
// --port 0 takes a free port; the address is printed on the first line of stdout
// ("listening on http://127.0.0.1:PORT") and, with --port-file, written to that file.
// The game's settings then point at it:
//   "pathNotification": "http://127.0.0.1:PORT/notices"
//   "URL_IMAGE":        "http://127.0.0.1:PORT/picture?export=view&id="
//
// --allow-origin lets a page of ORIGIN (as a browser sends it: "http://127.0.0.1:8088"; "*"
// for any page) read the answers with the browser's fetch: a request whose Origin header is
// one of them is answered with Access-Control-Allow-Origin naming it. Without the option,
// or from another origin, the answers carry no such header and a browser keeps them from
// the page.
//
// The notices file is read again at every request, so it can be edited while the server
// runs. It holds {"notices": [ ... ]}, the first notice that applies wins:
//   {"id": "12", "type": 3, "package": "com.lumor.other",
//    "message": "Price Quiz 2" or {"es": "...", "en": "...", "default": "..."},
//    "picture": "other_icon",              picture id: DIR/other_icon.png or .jpg
//    "games": ["com.lumor.valomir"],       only these games ask for it (default: all)
//    "languages": ["es", "ca"],            only these languages (default: all)
//    "platforms": ["Linux", "Android"],    only these platforms (default: all)
//    "minVersion": 100, "maxVersion": 109} version digits without dots, inclusive
// A notice whose texts hold a character the game cannot take (";", a quote, a backslash,
// a control character) is skipped with a line on stderr.
//
// Answer: a JSON array of six strings [id, type, package, message, picture, ""], written
// without blanks, or [] when no notice applies.
#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Options {
  std::filesystem::path notices;
  std::filesystem::path pictures;
  std::string host = "127.0.0.1";
  int port = 8080;
  std::filesystem::path portFile;
  std::vector<std::string> allowedOrigins;
};

// What the game sends.
struct Asker {
  std::string package, platform, language, version;
};

void usage() {
  std::cerr << "usage: notification_server --notices FILE [--pictures DIR] [--host ADDRESS]"
               " [--port N] [--port-file FILE] [--allow-origin ORIGIN]...\n";
}

std::optional<Options> parseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    std::optional<std::string> v;
    if (arg == "--notices" && (v = value()))
      o.notices = *v;
    else if (arg == "--pictures" && (v = value()))
      o.pictures = *v;
    else if (arg == "--host" && (v = value()))
      o.host = *v;
    else if (arg == "--port" && (v = value())) {
      char* end = nullptr;
      long port = std::strtol(v->c_str(), &end, 10);
      if (*end || port < 0 || port > 65535) return std::nullopt;
      o.port = static_cast<int>(port);
    } else if (arg == "--port-file" && (v = value()))
      o.portFile = *v;
    else if (arg == "--allow-origin" && (v = value()) && !v->empty())
      o.allowedOrigins.push_back(*v);
    else
      return std::nullopt;
  }
  if (o.notices.empty()) return std::nullopt;
  return o;
}

std::optional<std::string> readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Whether the game can take `text` as one field as it stands: it splits at ";" and at
// "\",\"" and never unescapes, so a quote, a backslash or a control character would arrive
// changed or split the notice.
bool fieldSafe(const std::string& text) {
  for (unsigned char c : text)
    if (c == ';' || c == '"' || c == '\\' || c < 0x20 || c == 0x7F) return false;
  return true;
}

bool listAllows(const nlohmann::json& notice, const char* key, const std::string& value) {
  if (!notice.contains(key)) return true;
  const nlohmann::json& list = notice[key];
  if (!list.is_array()) return false;
  return std::any_of(list.begin(), list.end(),
                     [&](const nlohmann::json& v) { return v.is_string() && v == value; });
}

std::optional<long long> versionNumber(const std::string& digits) {
  if (digits.empty() || digits.size() > 15 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return std::stoll(digits);
}

bool versionAllows(const nlohmann::json& notice, const std::string& version) {
  if (!notice.contains("minVersion") && !notice.contains("maxVersion")) return true;
  std::optional<long long> v = versionNumber(version);
  if (!v) return false;
  if (notice.contains("minVersion") &&
      (!notice["minVersion"].is_number_integer() || *v < notice["minVersion"].get<long long>()))
    return false;
  if (notice.contains("maxVersion") &&
      (!notice["maxVersion"].is_number_integer() || *v > notice["maxVersion"].get<long long>()))
    return false;
  return true;
}

std::string textIn(const nlohmann::json& notice, const char* key) {
  return notice.contains(key) && notice[key].is_string() ? notice[key].get<std::string>() : "";
}

// The message in the asker's language; nullopt when the notice has none for it.
std::optional<std::string> messageFor(const nlohmann::json& notice, const std::string& language) {
  if (!notice.contains("message")) return std::nullopt;
  const nlohmann::json& m = notice["message"];
  if (m.is_string()) return m.get<std::string>();
  if (!m.is_object()) return std::nullopt;
  for (const std::string& key : {language, std::string("default")})
    if (m.contains(key) && m[key].is_string()) return m[key].get<std::string>();
  return std::nullopt;
}

// The six fields of the first notice that applies, or nullopt.
std::optional<std::vector<std::string>> noticeFor(const nlohmann::json& notices,
                                                  const Asker& asker) {
  if (!notices.is_object() || !notices.contains("notices") || !notices["notices"].is_array())
    return std::nullopt;
  int index = -1;
  for (const nlohmann::json& notice : notices["notices"]) {
    ++index;
    if (!notice.is_object()) continue;
    if (!listAllows(notice, "games", asker.package) ||
        !listAllows(notice, "languages", asker.language) ||
        !listAllows(notice, "platforms", asker.platform) || !versionAllows(notice, asker.version))
      continue;
    std::optional<std::string> message = messageFor(notice, asker.language);
    if (!message) continue;
    const std::string id = textIn(notice, "id");
    if (id.empty() || !notice.contains("type") || !notice["type"].is_number_integer()) {
      std::cerr << "notice " << index << ": needs an id and an integer type; skipped\n";
      continue;
    }
    std::vector<std::string> fields = {id,
                                       std::to_string(notice["type"].get<long long>()),
                                       textIn(notice, "package"),
                                       *message,
                                       textIn(notice, "picture"),
                                       ""};
    if (!std::all_of(fields.begin(), fields.end(), fieldSafe)) {
      std::cerr << "notice " << index << ": a text holds ; \" \\ or a control character; skipped\n";
      continue;
    }
    return fields;
  }
  return std::nullopt;
}

// The game reads the answer by position: no blanks, no escapes (fieldSafe saw to that).
std::string answerOf(const std::vector<std::string>& fields) {
  std::string out = "[";
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) out += ",";
    out += "\"" + fields[i] + "\"";
  }
  return out + "]";
}

bool pictureId(const std::string& id) {
  return !id.empty() && id.size() <= 100 && std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

// Lets the asking page read the answer when its origin is one the server was told to allow.
void allowOrigin(const Options& options, const httplib::Request& req, httplib::Response& res) {
  res.set_header("Vary", "Origin");
  if (!req.has_header("Origin")) return;
  const std::string origin = req.get_header_value("Origin");
  const auto& allowed = options.allowedOrigins;
  if (std::find(allowed.begin(), allowed.end(), "*") != allowed.end())
    res.set_header("Access-Control-Allow-Origin", "*");
  else if (std::find(allowed.begin(), allowed.end(), origin) != allowed.end())
    res.set_header("Access-Control-Allow-Origin", origin);
}

}  // namespace

int main(int argc, char** argv) {
  // Blocked before any thread starts, so every thread leaves them to the waiting one.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  std::optional<Options> options = parseOptions(argc, argv);
  if (!options) {
    usage();
    return 2;
  }
  if (!readFile(options->notices)) {
    std::cerr << "notification_server: cannot read " << options->notices << "\n";
    return 1;
  }

  httplib::Server server;
  server.Get("/notices", [&](const httplib::Request& req, httplib::Response& res) {
    Asker asker{req.get_param_value("package"), req.get_param_value("platform"),
                req.get_param_value("language"), req.get_param_value("version")};
    if (asker.language.empty()) asker.language = req.get_param_value("lang");
    std::string answer = "[]";
    std::optional<std::string> text = readFile(options->notices);
    nlohmann::json notices = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (notices.is_discarded()) {
      std::cerr << "notification_server: " << options->notices << " is not valid JSON\n";
    } else if (std::optional<std::vector<std::string>> fields = noticeFor(notices, asker)) {
      answer = answerOf(*fields);
    }
    std::cerr << "notices " << asker.package << " " << asker.platform << " " << asker.language
              << " " << asker.version << " -> " << (answer == "[]" ? "none" : "a notice") << "\n";
    allowOrigin(*options, req, res);
    res.set_content(answer, "application/json; charset=utf-8");
  });
  server.Get("/picture", [&](const httplib::Request& req, httplib::Response& res) {
    allowOrigin(*options, req, res);
    const std::string id = req.get_param_value("id");
    if (options->pictures.empty() || !pictureId(id)) {
      res.status = 404;
      return;
    }
    for (const auto& [ext, type] : {std::pair{".png", "image/png"}, std::pair{".jpg", "image/jpeg"},
                                    std::pair{".jpeg", "image/jpeg"}}) {
      if (std::optional<std::string> bytes = readFile(options->pictures / (id + ext))) {
        res.set_content(*bytes, type);
        return;
      }
    }
    res.status = 404;
  });

  int port = options->port;
  if (port == 0) {
    port = server.bind_to_any_port(options->host);
  } else if (!server.bind_to_port(options->host, port)) {
    port = -1;
  }
  if (port <= 0) {
    std::cerr << "notification_server: cannot listen on " << options->host << "\n";
    return 1;
  }
  std::cout << "listening on http://" << options->host << ":" << port << std::endl;
  if (!options->portFile.empty()) {
    // Written whole under another name first, so a reader never sees half a number.
    std::filesystem::path partial = options->portFile;
    partial += ".part";
    {
      std::ofstream out(partial);
      out << port << "\n";
    }
    std::filesystem::rename(partial, options->portFile);
  }
  // SIGTERM and SIGINT end the server from a thread of its own, not inside a handler.
  std::thread([&server, signals] {
    int received = 0;
    sigwait(&signals, &received);
    server.stop();
  }).detach();
  server.listen_after_bind();
  return 0;
}
