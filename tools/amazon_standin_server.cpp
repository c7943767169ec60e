// A local stand-in for the product web service, for tests and for playing the live game
// without an account. It checks every request's signature with the same settings the game
// reads (the service's error answer when it is wrong), serves ItemSearch pages built from
// the fixtures in tools/fixtures/amazon, pictures and product pages, and can be told to
// misbehave the ways the real service does.
//
//   amazon_standin_server --settings FILE [--port N] [--fixtures DIR] [--mode M] [--slow-ms N]
//
// It listens on 127.0.0.1 only, port N (0, the default, picks a free one), and prints
// "port <N>" on its first line of output once it accepts connections.
//
// Modes (also set at run time with GET /control?mode=M[&count=N], where count limits the
// mode to the next N searches, after which it goes back to normal):
//   normal    pages of ten good items (US fixture for the US associate tag, else Spanish)
//   throttle  HTTP 503 with the service's RequestThrottled answer
//   slow      answers after --slow-ms milliseconds (default 3000)
//   notxml    a body that is not XML
//   empty     an empty body
//   missing   items that each lack a page, title, price, currency or picture
//   kindle    Kindle e-books only
//   repeat    one ASIN for every item of every page
//   few       two results only
// Other paths: /images/<name>.png (a picture coloured after its name), /dp/<asin> (a page),
// /stats (JSON counters, maxInFlight: most searches answered at once), /quit (stops the server:
// later connections are refused).
#include <httplib.h>
#include <signal.h>
#include <sys/prctl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "engine/Codec.h"
#include "engine/ImageData.h"

namespace {

struct Account {
  std::string publicKey, secretKey, tagUS, tagES, hostUS, hostES;
};

struct State {
  std::mutex mutex;
  std::string mode = "normal";  // the lasting mode
  std::string nextMode;         // a mode for the next `nextCount` searches
  int nextCount = 0;
  int slowMs = 3000;
  long requests = 0, searches = 0, badSignatures = 0, lookups = 0, nodeLookups = 0, pictures = 0;
  int inFlight = 0, maxInFlight = 0;  // searches being answered at once
  std::map<std::string, long> modesServed;
};

const std::map<std::string, const char*> kModes = {
    {"normal", ""},         {"throttle", ""},     {"slow", ""},   {"notxml", ""}, {"empty", ""},
    {"missing", "missing"}, {"kindle", "kindle"}, {"repeat", ""}, {"few", "few"}};

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string xmlEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string percentDecode(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
        hexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The query's parameters, decoded, in the order sent.
std::vector<std::pair<std::string, std::string>> splitQuery(const std::string& query) {
  std::vector<std::pair<std::string, std::string>> out;
  std::size_t at = 0;
  while (at <= query.size()) {
    std::size_t end = query.find('&', at);
    if (end == std::string::npos) end = query.size();
    const std::string part = query.substr(at, end - at);
    const std::size_t eq = part.find('=');
    if (!part.empty())
      out.emplace_back(percentDecode(part.substr(0, eq)),
                       eq == std::string::npos ? "" : percentDecode(part.substr(eq + 1)));
    at = end + 1;
  }
  return out;
}

bool sameBytes(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

class StandIn {
 public:
  StandIn(Account account, std::string fixtures)
      : account_(std::move(account)), fixtures_(std::move(fixtures)) {}

  State state;

  void serviceRequest(const httplib::Request& req, httplib::Response& res) {
    {
      std::lock_guard lock(state.mutex);
      ++state.requests;
    }
    const std::size_t q = req.target.find('?');
    const std::string raw = q == std::string::npos ? "" : req.target.substr(q + 1);
    const std::size_t sigAt = raw.rfind("&Signature=");
    if (sigAt == std::string::npos)
      return refuse(res, 400, "MissingParameter", "Signature is missing");
    const std::string query = raw.substr(0, sigAt);
    const std::string sent = percentDecode(raw.substr(sigAt + 11));
    const auto params = splitQuery(query);
    std::map<std::string, std::string> values(params.begin(), params.end());

    const bool us = values["AssociateTag"] == account_.tagUS;
    const std::string& host = us ? account_.hostUS : account_.hostES;
    const std::string expected = engine::base64Encode(
        engine::hmacSha256(account_.secretKey, "GET\n" + host + "\n/onca/xml\n" + query));
    if (values["AWSAccessKeyId"] != account_.publicKey)
      return refuse(res, 403, "InvalidClientTokenId",
                    "The AWS Access Key Id you provided does not exist in our records.");
    if (!sameBytes(sent, expected)) {
      std::lock_guard lock(state.mutex);
      ++state.badSignatures;
      return refuse(
          res, 403, "SignatureDoesNotMatch",
          "The request signature we calculated does not match the signature you provided.");
    }
    if (values["Timestamp"].empty())
      return refuse(res, 400, "MissingParameter", "Timestamp is missing");

    const std::string operation = values["Operation"];
    std::string echo;
    for (const auto& [name, value] : params)
      echo += "<Argument Name=\"" + xmlEscape(name) + "\" Value=\"" + xmlEscape(value) + "\"/>";
    echo += "<Argument Name=\"Signature\" Value=\"" + xmlEscape(sent) + "\"/>";
    echo = "<Arguments>" + echo + "</Arguments>";

    if (operation == "ItemSearch") return search(req, res, values, echo, us);
    if (operation == "ItemLookup") {
      std::string body = readFile(fixtures_ + "/lookup.xml");
      replaceAll(body, "{{REQUEST}}", echo);
      replaceAll(body, "{{ITEMID}}", xmlEscape(values["ItemId"]));
      std::lock_guard lock(state.mutex);
      ++state.lookups;
      return res.set_content(body, "text/xml;charset=UTF-8");
    }
    if (operation == "BrowseNodeLookup") {
      std::string body = readFile(fixtures_ + "/nodes.xml");
      replaceAll(body, "{{REQUEST}}", echo);
      replaceAll(body, "{{NODEID}}", xmlEscape(values["BrowseNodeId"]));
      std::lock_guard lock(state.mutex);
      ++state.nodeLookups;
      return res.set_content(body, "text/xml;charset=UTF-8");
    }
    refuse(res, 400, "InvalidParameterValue", "Unknown operation");
  }

  void control(const httplib::Request& req, httplib::Response& res) {
    const std::string mode = req.get_param_value("mode");
    if (!kModes.count(mode)) {
      res.status = 400;
      return res.set_content("unknown mode\n", "text/plain");
    }
    std::lock_guard lock(state.mutex);
    const int count = req.has_param("count") ? std::atoi(req.get_param_value("count").c_str()) : 0;
    if (count > 0) {
      state.nextMode = mode;
      state.nextCount = count;
    } else {
      state.mode = mode;
      state.nextCount = 0;
    }
    if (req.has_param("slowMs")) state.slowMs = std::atoi(req.get_param_value("slowMs").c_str());
    res.set_content("ok\n", "text/plain");
  }

  void stats(httplib::Response& res) {
    std::lock_guard lock(state.mutex);
    nlohmann::json j = {{"requests", state.requests},           {"searches", state.searches},
                        {"badSignatures", state.badSignatures}, {"lookups", state.lookups},
                        {"nodeLookups", state.nodeLookups},     {"pictures", state.pictures},
                        {"maxInFlight", state.maxInFlight},     {"modes", state.modesServed}};
    res.set_content(j.dump() + "\n", "application/json");
  }

  void picture(const httplib::Request& req, httplib::Response& res) {
    const std::string name = req.matches[1];
    std::uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    engine::ImageData image;
    image.width = 64;
    image.height = 64;
    image.rgba.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        std::uint8_t* p = &image.rgba[(y * 64 + x) * 4];
        const bool border = x < 4 || y < 4 || x >= 60 || y >= 60;
        p[0] = border ? 40 : static_cast<std::uint8_t>(h);
        p[1] = border ? 40 : static_cast<std::uint8_t>(h >> 8);
        p[2] = border ? 40 : static_cast<std::uint8_t>(h >> 16);
        p[3] = 255;
      }
    {
      std::lock_guard lock(state.mutex);
      ++state.pictures;
    }
    res.set_content(engine::encodePng(image), "image/png");
  }

 private:
  void refuse(httplib::Response& res, int status, const std::string& code,
              const std::string& message) {
    std::string body = readFile(fixtures_ + "/error.xml");
    replaceAll(body, "{{CODE}}", code);
    replaceAll(body, "{{MESSAGE}}", xmlEscape(message));
    replaceAll(body, "{{REQUESTID}}", "standin-" + std::to_string(state.requests));
    res.status = status;
    res.set_content(body, "text/xml;charset=UTF-8");
  }

  std::string takeMode() {
    std::lock_guard lock(state.mutex);
    ++state.searches;
    std::string mode = state.mode;
    if (state.nextCount > 0) {
      mode = state.nextMode;
      --state.nextCount;
    }
    ++state.modesServed[mode];
    return mode;
  }

  // Counts the searches answered at once for as long as it lives.
  struct InFlight {
    explicit InFlight(State& s) : state(s) {
      std::lock_guard lock(state.mutex);
      state.maxInFlight = std::max(state.maxInFlight, ++state.inFlight);
    }
    ~InFlight() {
      std::lock_guard lock(state.mutex);
      --state.inFlight;
    }
    State& state;
  };

  void search(const httplib::Request& req, httplib::Response& res,
              std::map<std::string, std::string>& values, const std::string& echo, bool us) {
    InFlight counting(state);
    const std::string mode = takeMode();
    if (mode == "throttle")
      return refuse(res, 503, "RequestThrottled",
                    "AWS Access Key ID: ***. You are submitting requests too quickly.");
    if (mode == "slow") {
      int ms;
      {
        std::lock_guard lock(state.mutex);
        ms = state.slowMs;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    if (mode == "notxml") return res.set_content("Service Unavailable <html", "text/html");
    if (mode == "empty") return res.set_content("", "text/xml;charset=UTF-8");

    const char* special = kModes.at(mode);
    const std::string file = *special ? std::string(special) : (us ? "search_US" : "search_ES");
    std::string body = readFile(fixtures_ + "/" + file + ".xml");
    if (mode == "repeat") {
      // One product on every page, whatever the node and page.
      for (int n = 1; n <= 10; ++n) {
        char asin[32];
        std::snprintf(asin, sizeof asin, "B{{NODE}}P{{PAGE}}N%02d", n);
        replaceAll(body, asin, "B000REPEAT");
      }
    }
    std::string node;
    for (char c : values["BrowseNode"])
      if (c >= '0' && c <= '9') node += c;
    const int total = mode == "few" ? 2 : 10;
    replaceAll(body, "{{REQUEST}}", echo);
    replaceAll(body, "{{NODE}}", mode == "repeat" ? std::string("0") : node);
    replaceAll(body, "{{PAGE}}",
               mode == "repeat" ? std::string("0") : xmlEscape(values["ItemPage"]));
    replaceAll(body, "{{TOTAL}}", std::to_string(total));
    replaceAll(body, "{{PAGES}}", "1");
    replaceAll(body, "{{TAG}}", xmlEscape(values["AssociateTag"]));
    replaceAll(body, "{{BASE}}", "http://" + req.get_header_value("Host"));
    res.set_content(body, "text/xml;charset=UTF-8");
  }

  Account account_;
  std::string fixtures_;
};

int usage() {
  std::cerr << "usage: amazon_standin_server --settings FILE [--port N] [--fixtures DIR]"
               " [--mode M] [--slow-ms N]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // A test that dies without stopping its stand-in leaves no server behind.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  std::string settingsFile;
  std::string fixtures = std::string(VALOMIR_SOURCE_ASSETS_DIR) + "/../tools/fixtures/amazon";
  std::string mode = "normal";
  int port = 0, slowMs = 3000;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--settings" && hasValue)
      settingsFile = argv[++i];
    else if (arg == "--port" && hasValue)
      port = std::atoi(argv[++i]);
    else if (arg == "--fixtures" && hasValue)
      fixtures = argv[++i];
    else if (arg == "--mode" && hasValue)
      mode = argv[++i];
    else if (arg == "--slow-ms" && hasValue)
      slowMs = std::atoi(argv[++i]);
    else
      return usage();
  }
  if (settingsFile.empty() || !kModes.count(mode) || port < 0 || port > 65535) return usage();

  nlohmann::json settings;
  try {
    settings = nlohmann::json::parse(readFile(settingsFile));
  } catch (const std::exception&) {
    std::cerr << "amazon_standin_server: the settings file is not JSON\n";
    return 2;
  }
  auto text = [&](const char* key) {
    return settings.contains(key) && settings[key].is_string() ? settings[key].get<std::string>()
                                                               : "";
  };
  Account account{text("publicKey"),      text("secretKey"),    text("associateTagUS"),
                  text("associateTagES"), text("localPointUS"), text("localPointES")};
  if (account.secretKey.empty() || account.publicKey.empty()) {
    std::cerr << "amazon_standin_server: the settings name no account\n";
    return 2;
  }
  if (readFile(fixtures + "/search_US.xml").empty()) {
    std::cerr << "amazon_standin_server: no fixtures in " << fixtures << "\n";
    return 2;
  }

  StandIn standIn(account, fixtures);
  standIn.state.mode = mode;
  standIn.state.slowMs = slowMs;
  httplib::Server server;
  server.Get("/onca/xml", [&](const httplib::Request& req, httplib::Response& res) {
    standIn.serviceRequest(req, res);
  });
  server.Get("/control", [&](const httplib::Request& req, httplib::Response& res) {
    standIn.control(req, res);
  });
  server.Get("/stats",
             [&](const httplib::Request&, httplib::Response& res) { standIn.stats(res); });
  server.Get(
      R"(/images/([A-Za-z0-9_.-]+)\.png)",
      [&](const httplib::Request& req, httplib::Response& res) { standIn.picture(req, res); });
  server.Get(R"(/dp/([A-Za-z0-9]+))", [&](const httplib::Request& req, httplib::Response& res) {
    res.set_content("<html><body>Product " + std::string(req.matches[1]) + "</body></html>",
                    "text/html");
  });
  server.Get("/quit", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content("bye\n", "text/plain");
    server.stop();
  });

  // Loopback only: the stand-in is for this machine's tests and player.
  const int bound = port == 0 ? server.bind_to_any_port("127.0.0.1")
                              : (server.bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound <= 0) {
    std::cerr << "amazon_standin_server: cannot listen on 127.0.0.1:" << port << "\n";
    return 1;
  }
  std::cout << "port " << bound << std::endl;
  server.listen_after_bind();
  return 0;
}
