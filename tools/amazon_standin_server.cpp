// A local stand-in for the product web service, for tests and for playing the live game
// without an account. It checks every request the way the service does, with code of its
// own (none of the game's): it decodes the parameters, sorts them by the bytes of their
// names, escapes them again as RFC 3986 wants, signs that with HMAC-SHA256 from OpenSSL
// and compares, and it refuses time stamps more than 15 minutes away from its own clock
// and searches with neither a browse node nor keywords. It serves ItemSearch pages built
// from the fixtures in tools/fixtures/amazon, pictures and product pages, and can be told
// to misbehave the ways the real service does.
//
//   amazon_standin_server --settings FILE [--port N] [--fixtures DIR] [--mode M] [--slow-ms N]
//                         [--picture-size N]
//
// It listens on 127.0.0.1 only, port N (0, the default, picks a free one), and prints
// "port <N>" on its first line of output once it accepts connections.
//
// Modes (also set at run time with GET /control?mode=M[&count=N], where count limits the
// mode to the next N searches, after which it goes back to normal):
//   normal    pages of ten good items (US fixture for the US associate tag, else Spanish)
//   throttle  HTTP 503 with the service's RequestThrottled answer, and a Retry-After header
//             of retryAfter seconds when the control request gives one (retryAfter=N)
//   slow      answers after --slow-ms milliseconds (default 3000); headers at once, then
//             the body after the wait, ended early when the client goes away
//   unusable  answers without a usable item, in turn: no price, no picture, an e-book,
//             an empty page, a page of the service's "no match" error
//   notxml    a body that is not XML
//   empty     an empty body
//   missing   items that each lack a page, title, price, currency or picture
//   kindle    Kindle e-books only
//   repeat    one ASIN for every item of every page
//   small     the same ten products on every page, whatever the node and page
//   small     the same ten products on every page, whatever the node and page
//   few       two results only
// Other paths: /images/<name>.png (a picture coloured after its name, --picture-size pixels
// square, 64 by default, striped so that its detail shows), /dp/<asin> (a page),
// /stats (JSON counters, maxInFlight: most searches answered at once; searchTimes: the
// seconds since start of each search received, the last 1000), /quit (stops the server:
// later connections are refused).
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <signal.h>
#include <sys/prctl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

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
  int pictureSize = 64;
  int retryAfter = 0;  // seconds of the Retry-After header of throttled answers, 0: none
  long requests = 0, searches = 0, badSignatures = 0, lookups = 0, nodeLookups = 0, pictures = 0;
  long expired = 0, cancelled = 0, unusableServed = 0;
  std::deque<double> searchTimes;     // seconds since start of each search, the last 1000
  int inFlight = 0, maxInFlight = 0;  // searches being answered at once
  std::map<std::string, long> modesServed;
};

const std::map<std::string, const char*> kModes = {
    {"normal", ""}, {"throttle", ""},       {"slow", ""},         {"notxml", ""},
    {"empty", ""},  {"missing", "missing"}, {"kindle", "kindle"}, {"repeat", ""},
    {"few", "few"}, {"unusable", ""},       {"small", ""}};

const auto kStarted = std::chrono::steady_clock::now();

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

// RFC 3986 escaping as the service applies it before signing: unreserved bytes as they are,
// every other byte as "%" and two upper-case hexadecimal digits.
std::string escape(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// The canonical query of signature version 2: parameters sorted by the bytes of their
// names, each escaped again, joined by "&".
std::string canonicalQuery(std::vector<std::pair<std::string, std::string>> params) {
  std::sort(params.begin(), params.end());
  std::string out;
  for (const auto& [name, value] : params) {
    if (!out.empty()) out += '&';
    out += escape(name) + "=" + escape(value);
  }
  return out;
}

// Base64 of the HMAC-SHA256 of `text` keyed with `key`, straight from OpenSSL.
std::string sign(const std::string& key, const std::string& text) {
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int macLength = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
       reinterpret_cast<const unsigned char*>(text.data()), text.size(), mac, &macLength);
  unsigned char encoded[4 * ((EVP_MAX_MD_SIZE + 2) / 3) + 1];
  const int length = EVP_EncodeBlock(encoded, mac, static_cast<int>(macLength));
  return std::string(reinterpret_cast<char*>(encoded), static_cast<std::size_t>(length));
}

// Seconds between a time stamp "yyyy-MM-ddTHH:mm:ss[.fff]Z" and now, or none when it has
// another form.
std::optional<double> timestampSkew(const std::string& stamp) {
  std::tm parts{};
  const char* end = strptime(stamp.c_str(), "%Y-%m-%dT%H:%M:%S", &parts);
  if (end == nullptr) return std::nullopt;
  if (*end == '.') {
    ++end;
    while (*end >= '0' && *end <= '9') ++end;
  }
  if (std::string(end) != "Z") return std::nullopt;
  const std::time_t at = timegm(&parts);
  return std::difftime(std::time(nullptr), at);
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
    // Every parameter decoded, in the order sent; the signature is taken out of them.
    std::vector<std::pair<std::string, std::string>> params;
    std::string sent;
    bool hasSignature = false;
    for (auto& [name, value] : splitQuery(raw)) {
      if (name == "Signature") {
        if (hasSignature) return refuse(res, 400, "InvalidParameterValue", "Two signatures");
        hasSignature = true;
        sent = value;
      } else {
        params.emplace_back(std::move(name), std::move(value));
      }
    }
    if (!hasSignature) return refuse(res, 400, "MissingParameter", "Signature is missing");
    std::map<std::string, std::string> values;
    for (const auto& [name, value] : params)
      if (!values.emplace(name, value).second)
        return refuse(res, 400, "InvalidParameterValue", "Parameter sent twice");

    const bool us = values["AssociateTag"] == account_.tagUS;
    const std::string& host = us ? account_.hostUS : account_.hostES;
    const std::string expected =
        sign(account_.secretKey, "GET\n" + host + "\n/onca/xml\n" + canonicalQuery(params));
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
    const std::optional<double> skew = timestampSkew(values["Timestamp"]);
    if (!skew) return refuse(res, 400, "InvalidParameterValue", "Timestamp is not a time");
    if (*skew > 15 * 60 || *skew < -15 * 60) {
      std::lock_guard lock(state.mutex);
      ++state.expired;
      return refuse(res, 400, "RequestExpired",
                    "Request has expired. Timestamp date is " + values["Timestamp"]);
    }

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
    if (req.has_param("retryAfter"))
      state.retryAfter = std::atoi(req.get_param_value("retryAfter").c_str());
    res.set_content("ok\n", "text/plain");
  }

  void stats(httplib::Response& res) {
    std::lock_guard lock(state.mutex);
    nlohmann::json j = {
        {"requests", state.requests},
        {"searches", state.searches},
        {"badSignatures", state.badSignatures},
        {"lookups", state.lookups},
        {"nodeLookups", state.nodeLookups},
        {"pictures", state.pictures},
        {"maxInFlight", state.maxInFlight},
        {"modes", state.modesServed},
        {"expired", state.expired},
        {"cancelled", state.cancelled},
        {"inFlight", state.inFlight},
        {"searchTimes", std::vector<double>(state.searchTimes.begin(), state.searchTimes.end())}};
    res.set_content(j.dump() + "\n", "application/json");
  }

  void picture(const httplib::Request& req, httplib::Response& res) {
    const std::string name = req.matches[1];
    std::uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    const int n = state.pictureSize, edge = std::max(1, n / 16);
    engine::ImageData image;
    image.width = n;
    image.height = n;
    image.rgba.resize(static_cast<std::size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * n + x) * 4];
        const bool border = x < edge || y < edge || x >= n - edge || y >= n - edge;
        const bool stripe = n > 64 && ((x + y) / edge) % 4 == 0;
        p[0] = border ? 40 : stripe ? 255 : static_cast<std::uint8_t>(h);
        p[1] = border ? 40 : stripe ? 255 : static_cast<std::uint8_t>(h >> 8);
        p[2] = border ? 40 : stripe ? 255 : static_cast<std::uint8_t>(h >> 16);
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
    state.searchTimes.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - kStarted).count());
    if (state.searchTimes.size() > 1000) state.searchTimes.pop_front();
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
    auto counting = std::make_shared<InFlight>(state);
    if (values["BrowseNode"].empty() && values["Keywords"].empty())
      return refuse(res, 400, "AWS.MinimumParameterRequirement",
                    "Your request should have at least 1 of the following parameters: "
                    "'Keywords','BrowseNode'.");
    std::string mode = takeMode();
    if (mode == "throttle") {
      int retryAfter;
      {
        std::lock_guard lock(state.mutex);
        retryAfter = state.retryAfter;
      }
      if (retryAfter > 0) res.set_header("Retry-After", std::to_string(retryAfter));
      return refuse(res, 503, "RequestThrottled",
                    "AWS Access Key ID: ***. You are submitting requests too quickly.");
    }
    if (mode == "unusable") {
      static const char* kinds[] = {"missing", "kindle", "empty", "nomatch"};
      std::lock_guard lock(state.mutex);
      mode = kinds[state.unusableServed++ % 4];
    }
    if (mode == "nomatch")
      return res.set_content(
          "<?xml version=\"1.0\"?><ItemSearchResponse xmlns=\"http://webservices.amazon.com/"
          "AWSECommerceService/2011-08-01\"><Items><Request><IsValid>True</IsValid><Errors>"
          "<Error><Code>AWS.ECommerceService.NoExactMatches</Code><Message>We did not find any "
          "matches for your request.</Message></Error></Errors></Request><TotalResults>0"
          "</TotalResults></Items></ItemSearchResponse>",
          "text/xml;charset=UTF-8");
    if (mode == "notxml") return res.set_content("Service Unavailable <html", "text/html");
    if (mode == "empty") return res.set_content("", "text/xml;charset=UTF-8");

    const char* special = kModes.count(mode) ? kModes.at(mode) : "";
    const std::string file = *special ? std::string(special) : (us ? "search_US" : "search_ES");
    std::string body = readFile(fixtures_ + "/" + file + ".xml");
    if (mode == "repeat" || mode == "small") {
      // One product (repeat) or the same ten (small) on every page, whatever the node and page.
      for (int n = 1; n <= 10; ++n) {
        char asin[32], fixed[32];
        std::snprintf(asin, sizeof asin, "B{{NODE}}P{{PAGE}}N%02d", n);
        std::snprintf(fixed, sizeof fixed, "B000SMALL%02d", n);
        replaceAll(body, asin, mode == "repeat" ? "B000REPEAT" : fixed);
      }
    }
    std::string node;
    for (char c : values["BrowseNode"])
      if (c >= '0' && c <= '9') node += c;
    if (node.empty()) {
      // A search by keywords: products of their own, named after a hash of the words.
      std::uint32_t h = 2166136261u;
      for (char c : values["Keywords"]) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
      node = "K" + std::to_string(h % 1000000);
    }
    const int total = mode == "few" ? 2 : 10;
    replaceAll(body, "{{REQUEST}}", echo);
    replaceAll(body, "{{NODE}}", mode == "repeat" ? std::string("0") : node);
    replaceAll(body, "{{PAGE}}",
               mode == "repeat" ? std::string("0") : xmlEscape(values["ItemPage"]));
    replaceAll(body, "{{TOTAL}}", std::to_string(total));
    replaceAll(body, "{{PAGES}}", "1");
    replaceAll(body, "{{TAG}}", xmlEscape(values["AssociateTag"]));
    replaceAll(body, "{{BASE}}", "http://" + req.get_header_value("Host"));
    if (mode != "slow") return res.set_content(body, "text/xml;charset=UTF-8");
    int ms;
    {
      std::lock_guard lock(state.mutex);
      ms = state.slowMs;
    }
    // Headers at once, the body once the wait is over. Until then a space goes out every
    // 50 ms (the body is sent without its XML declaration, so leading white space is
    // allowed): a client that gave up makes the write fail, which ends the answer and its
    // count in flight.
    if (body.rfind("<?xml", 0) == 0) body.erase(0, body.find("?>") + 2);
    const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // A type the server does not compress: a compressor would hold the spaces back.
    res.set_chunked_content_provider(
        "application/xml;charset=UTF-8",
        [this, body, due, counting, sent = false](std::size_t, httplib::DataSink& sink) mutable {
          if (sent) {
            sink.done();
            return true;
          }
          if (std::chrono::steady_clock::now() < due) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (!sink.write(" ", 1)) return gone();
            return true;
          }
          sent = true;
          if (!sink.write(body.data(), body.size())) return gone();
          return true;
        });
  }

  bool gone() {
    std::lock_guard lock(state.mutex);
    ++state.cancelled;
    return false;
  }

  Account account_;
  std::string fixtures_;
};

int usage() {
  std::cerr << "usage: amazon_standin_server --settings FILE [--port N] [--fixtures DIR]"
               " [--mode M] [--slow-ms N] [--picture-size N]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // A test that dies without stopping its stand-in leaves no server behind.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  std::string settingsFile;
  std::string fixtures = std::string(VALOMIR_SOURCE_ASSETS_DIR) + "/../tools/fixtures/amazon";
  std::string mode = "normal";
  int port = 0, slowMs = 3000, pictureSize = 64;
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
    else if (arg == "--picture-size" && hasValue)
      pictureSize = std::atoi(argv[++i]);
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
  standIn.state.pictureSize = std::clamp(pictureSize, 8, 8192);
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
