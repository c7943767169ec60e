/*
 * Draws one random product from the web service: it picks a category, a catalogue row and an item
 * position, signs and sends a search, and reads the chosen item out of the XML answer.
 * getItemRandom runs that path through queryItemSearch, fetch and getItem, and searches again when
 * an answer holds nothing usable. Settings, marketplace, recent picks and request pacing are
 * class-wide state. The language must be set before a query is built, because tag, host and tables
 * depend on it. A DrawScope redirects log, clock, client and stop signal for its own thread.
 */
#include "catalogue/AmazonWebService.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <random>
#include <stdexcept>

#include "catalogue/AmazonData.h"
#include "catalogue/LiveRandom.h"
#include "core/Logs.h"
#include "engine/Clock.h"
#include "engine/Codec.h"
#include "engine/Context.h"
#include "engine/Settings.h"
#include "engine/Xml.h"

namespace valomir {

namespace {

// Null on a thread that has no DrawScope. The helpers at the end of the file test it to choose
// between the scope's resources and the engine's context, so no call has to pass them along.
thread_local const AmazonWebService::DrawScope* currentScope = nullptr;

// Binds the prefix "a" used in the item paths. XPath matches a name without a prefix only to
// elements in no namespace, so the paths would find nothing in the service's answers without it.
const std::vector<engine::XmlNamespace>& namespaces() {
  // Never destroyed, so no draw can meet it half gone, whatever the order statics go in.
  static const auto* ns = new std::vector<engine::XmlNamespace>{{"a", AmazonWebService::NAMESPACE}};
  return *ns;
}

// Only differences between two readings mean anything; the clock has no fixed date but does not
// jump when the system time is set.
std::int64_t steadyMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The account's values that no answer or log line may show.
std::array<std::string_view, 4> accountValues() {
  // The views point into the class's own strings and must be used before those change. An unset
  // value gives an empty view, which callers have to skip: searching for an empty text matches
  // everywhere and their replace loops would not end.
  return {AmazonWebService::secretKey ? AmazonWebService::secretKey->view() : std::string_view(),
          AmazonWebService::publicKey, AmazonWebService::associateTagUS,
          AmazonWebService::associateTagES};
}

bool allOf(std::string_view text, bool (*ok)(char)) {
  // Without this an empty text would pass, since the loop would find no bad character.
  if (text.empty()) return false;
  for (char c : text)
    if (!ok(c)) return false;
  return true;
}
bool isAlnum(char c) {
  // Plain ASCII ranges do not depend on the locale and are well defined for negative char values,
  // unlike std::isalnum.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}
bool isTagChar(char c) {
  return isAlnum(c) || c == '-' || c == '_';
}
bool isHostChar(char c) {
  return isAlnum(c) || c == '-' || c == '.';
}
bool isSecretChar(char c) {
  // Accepts visible ASCII, without space or control characters. Bytes above ASCII fail either way:
  // as negative values on the left test or as large ones on the right.
  return c > ' ' && c < 0x7f;
}

// host or host:port, nothing that could change where the address points.
bool isHost(std::string_view text) {
  const std::size_t colon = text.find(':');
  // Without a colon, find gives npos and substr takes the whole text as the name.
  const std::string_view name = text.substr(0, colon);
  if (!allOf(name, isHostChar)) return false;
  if (colon == std::string::npos) return true;
  const std::string port(text.substr(colon + 1));
  // The limit of five digits keeps std::stoi below from throwing: the largest value it can meet is
  // 99999. A second colon ends up in the port text and fails the digit test.
  if (port.empty() || port.size() > 5) return false;
  for (char c : port)
    if (c < '0' || c > '9') return false;
  const int value = std::stoi(port);
  return value >= 1 && value <= 65535;
}

// name=value with the value escaped; every value the catalogue sends is already made of
// unescaped characters, so this only matters for values handed in from outside.
std::string param(const char* name, const std::string& value) {
  return std::string(name) + "=" + engine::percentEscape(value);
}

// The value of parameter `name` in a query, for log lines that must not carry the rest.
std::string queryValue(const std::string& query, const std::string& name) {
  // Compares only at the start of a parameter, so a longer name that ends in the wanted one does
  // not match. In A=1&Operation=ItemSearch&B=2 the match is at 4 and the value runs from 14 to 23.
  // The value is returned still escaped.
  const std::string key = name + "=";
  std::size_t at = 0;
  while (at < query.size()) {
    // The last parameter has no ampersand after it, so npos is cut back to the length of the
    // query.
    const std::size_t end = std::min(query.find('&', at), query.size());
    if (query.compare(at, key.size(), key) == 0)
      return query.substr(at + key.size(), end - at - key.size());
    at = end + 1;
  }
  return {};
}

// A client's failure message without any part of the signed address.
std::string scrub(std::string message, const std::string& url, const std::string& query) {
  // The full address goes first because it contains the query; replacing the query first would
  // leave the scheme and host standing. Each step of 9 skips the inserted <request>.
  for (const std::string* part : {&url, &query}) {
    if (part->empty()) continue;
    for (std::size_t at = 0; (at = message.find(*part, at)) != std::string::npos; at += 9)
      message.replace(at, part->size(), "<request>");
  }
  // Catches an address quoted only in part, which the exact matches above miss. Nine characters,
  // /onca/xml, are kept, and the question mark and everything after it are dropped.
  const std::size_t q = message.find("/onca/xml?");
  if (q != std::string::npos) message.erase(q + 9);
  return message;
}

long clampMs(long long value, long lo, long hi) {
  // Compares in the wide type and narrows afterwards, so a huge setting ends at the upper limit
  // instead of wrapping.
  return static_cast<long>(std::max<long long>(lo, std::min<long long>(hi, value)));
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Settings

bool AmazonWebService::loadSettings() {
  // Set before anything can fail, so isAvailable does not read the settings again after an
  // unsuccessful load.
  settingsLoaded_ = true;
  unavailableLogged_ = false;
  publicKey = associateTagUS = associateTagES = localPointUS = localPointES = "";
  secretKey.reset();
  scheme = "https";
  httpOptions = engine::HttpOptions{5000, 15000, MAX_ANSWER_BYTES, {}};
  if (!engine::hasContext() || !engine::context().settings) {
    unavailableReason_ = "no settings";
  } else {
    const engine::Settings& s = *engine::context().settings;
    // The key id goes in the clear in every request address: a text of our own is no harm.
    if (engine::SecretPtr id = s.secret(SETTING_PUBLIC_KEY)) publicKey = std::string(id->view());
    secretKey = s.secret(SETTING_SECRET_KEY);
    associateTagUS = s.getString(SETTING_ASSOCIATE_TAG_US);
    associateTagES = s.getString(SETTING_ASSOCIATE_TAG_ES);
    localPointUS = s.getString(SETTING_LOCAL_POINT_US);
    localPointES = s.getString(SETTING_LOCAL_POINT_ES);
    const std::string wanted = s.getString(SETTING_SCHEME, "https");
    // A wrong scheme is only warned about and replaced by the default; unlike the values checked
    // below, it does not make the service unavailable.
    if (wanted == "http" || wanted == "https") {
      scheme = wanted;
    } else {
      Logs::warn("AmazonWebService: " + std::string(SETTING_SCHEME) +
                 " must be http or https; using https");
    }
    // A setting of 0 becomes 50 ms and one of 999999 becomes 60000, so a timeout is neither
    // disabled nor endless.
    httpOptions.connectTimeoutMs = clampMs(s.getInt(SETTING_CONNECT_TIMEOUT, 5000), 50, 60000);
    httpOptions.totalTimeoutMs = clampMs(s.getInt(SETTING_TOTAL_TIMEOUT, 15000), 50, 120000);

    // Holds views of the class's strings, which must not be reassigned until the loop over the
    // checks is done. Lambdas without captures convert to the plain function pointer stored here.
    struct Check {
      const char* name;
      std::string_view value;
      bool (*valid)(std::string_view);
    };
    const Check checks[] = {
        {SETTING_PUBLIC_KEY, publicKey, [](std::string_view v) { return allOf(v, isAlnum); }},
        {SETTING_SECRET_KEY, secretKey ? secretKey->view() : std::string_view(),
         [](std::string_view v) { return allOf(v, isSecretChar); }},
        {SETTING_ASSOCIATE_TAG_US, associateTagUS,
         [](std::string_view v) { return allOf(v, isTagChar); }},
        {SETTING_ASSOCIATE_TAG_ES, associateTagES,
         [](std::string_view v) { return allOf(v, isTagChar); }},
        {SETTING_LOCAL_POINT_US, localPointUS, isHost},
        {SETTING_LOCAL_POINT_ES, localPointES, isHost},
    };
    std::string missing, malformed;
    for (const Check& c : checks) {
      // An empty value counts as missing and any other that fails its test as malformed. Only
      // setting names go into the lists, so the reason can be logged without showing a value. A
      // host written with a scheme in front is malformed, because the text after the colon is not
      // a port number.
      std::string& list = c.value.empty() ? missing : malformed;
      if (!c.value.empty() && c.valid(c.value)) continue;
      list += (list.empty() ? "" : ", ") + std::string(c.name);
    }
    unavailableReason_.clear();
    if (!missing.empty()) unavailableReason_ = "missing settings: " + missing;
    if (!malformed.empty())
      unavailableReason_ += (unavailableReason_.empty() ? "" : "; ") +
                            std::string("malformed settings: ") + malformed;
  }
  // The reason is empty only if settings were read, which needs a context, so context() can be
  // called here without testing for it again.
  if (unavailableReason_.empty() && engine::context().log) {
    // Product pages carry the tags and error messages may name the endpoints: the log masks
    // every value of the account wherever it turns up, not only the keys.
    engine::context().log->addSecret(secretKey);
    for (const std::string* value :
         {&publicKey, &associateTagUS, &associateTagES, &localPointUS, &localPointES})
      engine::context().log->addSecret(*value);
  }
  if (!unavailableReason_.empty()) {
    // Nothing half-configured is ever sent.
    publicKey = associateTagUS = associateTagES = localPointUS = localPointES = "";
    // After this the signing key is gone as well, and isAvailable keeps answering false until the
    // settings are loaded again.
    secretKey.reset();
    Logs::warn("AmazonWebService: live products are unavailable (" + unavailableReason_ + ")");
    unavailableLogged_ = true;
  }
  return unavailableReason_.empty();
}

bool AmazonWebService::isAvailable() {
  // The player's choice wins over working settings and is tested first, so nothing is loaded for
  // it.
  if (shippedListsChosen.load()) return false;
  if (!settingsLoaded_) {
    // A loader thread never reads the engine's settings; the game loads them first.
    if (currentScope) return false;
    loadSettings();
  }
  return unavailableReason_.empty();
}

std::string AmazonWebService::unavailableReason() {
  if (shippedListsChosen.load()) return "the player chose the game's own lists";
  // Called only for its effect of loading the settings on first use, so that the reason below has
  // been worked out.
  isAvailable();
  return unavailableReason_;
}

bool AmazonWebService::hasProducts(int category, const std::string& lang) {
  if (!isAvailable()) return false;
  // Category 0 lets the draw choose, and both marketplaces have categories with rows. Any other
  // number needs a table with rows: 1 is false for "en" and true for "es".
  if (category == 0) return true;
  const AmazonData::NodeTable* table = AmazonData::getNodeBrowse(lang, category);
  return table && !table->empty();
}

// ---------------------------------------------------------------------------------------
// The draw

std::optional<Item> AmazonWebService::getItemRandom(int category, const std::string& i) {
  // An exception from parsing or from a bad price ends in the catch below as a failed draw, so
  // callers see only an Item or no value.
  try {
    // Declared outside the loop and passed by reference, so failed requests are counted over the
    // whole draw, while MAX_SEARCHES limits searches that were answered but gave no product.
    int failuresLeft = MAX_ATTEMPTS;
    for (int search = 0; search < MAX_SEARCHES; ++search) {
      if (abandoned()) {
        log(engine::LogLevel::Debug, "AmazonWebService: draw abandoned");
        return std::nullopt;
      }
      // The query builders, getLocalPoint and getAssociateTag read this member, so it has to be
      // set before any of them runs.
      idioma = i;
      if (!isAvailable()) {
        log(engine::LogLevel::Warning, "AmazonWebService: live products are unavailable");
        return std::nullopt;
      }
      // With category 0 each new search draws again, so a retry may land in a different category.
      const int drawn = category == 0 ? drawCategory() : category;
      const AmazonData::NodeTable* table = AmazonData::getNodeBrowse(idioma, drawn);
      // Another search could not help when the category has no rows, so the draw ends at once.
      if (!table || table->empty()) {
        log(engine::LogLevel::Error, "AmazonWebService: category " + std::to_string(category) +
                                         " has no live products in this marketplace");
        return std::nullopt;
      }
      const std::string searchIndex = AmazonData::getCategory(idioma, drawn - 1).value_or("");
      // One position feeds both lookups below, which keeps the id and the description on the same
      // row.
      const int position = getRandomNode(drawn);
      // A row whose node id is not known searches the index for its description instead.
      const std::string browseNode =
          AmazonData::getNodeBrowseId(idioma, drawn, position).value_or("");
      const std::string browseNodeDesc =
          AmazonData::getNodeBrowseDesc(idioma, drawn, position).value_or("");
      // With 10 the page is always 1 and the position 1 to 10.
      const auto [page, posicio] = getPaginaPosicioItem(10);
      const std::string sort = AmazonData::getSort(idioma, drawn);

      std::optional<std::string> document =
          fetch(queryItemSearch(searchIndex, sort, std::to_string(page), browseNode,
                                browseNode.empty() ? browseNodeDesc : ""),
                failuresLeft);
      if (!document) {
        // fetch has already told backoff about its failures, so this counts the draw without
        // slowing the next one a second time. An abandoned draw says nothing about the service and
        // is not counted.
        if (!abandoned()) drawFailed(false);
        return std::nullopt;
      }
      if (document->empty()) {
        log(engine::LogLevel::Debug, "ERROR, la pàgina no existeix");
        // An empty answer uses up a search but not one of the allowed request failures.
        continue;
      }
      std::optional<Item> item = getItem(*document, posicio, drawn, browseNodeDesc);
      if (item && abandoned()) {
        // Nobody will show it: it must not count as delivered.
        log(engine::LogLevel::Debug, "AmazonWebService: draw abandoned");
        return std::nullopt;
      }
      if (item) {
        // Recorded only once the item is sure to be returned, so a discarded product can still
        // come up later.
        addAsin(item->asin());
        failedDraws.store(0);
        return item;
      }
    }
    log(engine::LogLevel::Warning,
        "AmazonWebService: no usable product in " + std::to_string(MAX_SEARCHES) + " searches");
    // The requests themselves succeeded and cleared the pacing, so it has to be started again
    // here.
    drawFailed(true);
    return std::nullopt;
  } catch (const std::exception& e) {
    log(engine::LogLevel::Error, std::string("Es Controlat: ") + e.what());
    if (!abandoned()) drawFailed(true);
    return std::nullopt;
  }
}

void AmazonWebService::drawFailed(bool paceNext) {
  ++failedDraws;
  // Answers that keep giving nothing usable slow the next draw down like a refusal would.
  if (paceNext) backoff.failed(jitter(), std::nullopt);
}

bool AmazonWebService::isFailing() {
  // True after enough failed draws in a row, or when the current wait is longer than
  // LONG_WAIT_SECONDS. The double seconds are converted to the clock's own unit for the
  // comparison.
  return failedDraws.load() >= FAILED_DRAWS_BEFORE_OFFER ||
         backoff.remaining() > std::chrono::duration_cast<LiveBackoff::Clock::duration>(
                                   std::chrono::duration<double>(LONG_WAIT_SECONDS));
}

double AmazonWebService::jitter() {
  std::mt19937 generator = LiveRandom::newGenerator();
  return std::uniform_real_distribution<double>(0.0, 1.0)(generator);
}

// Skips categories without rows, which would end the draw. Each remaining category is equally
// likely whatever its number of rows, and the list is not empty for either marketplace, so size()
// - 1 cannot wrap.
int AmazonWebService::drawCategory() {
  std::vector<int> withNodes;
  for (int c = 1; c <= 20; ++c) {
    const AmazonData::NodeTable* table = AmazonData::getNodeBrowse(idioma, c);
    if (table && !table->empty()) withNodes.push_back(c);
  }
  std::mt19937 generator = LiveRandom::newGenerator();
  std::uniform_int_distribution<std::size_t> pick(0, withNodes.size() - 1);
  return withNodes[pick(generator)];
}

int AmazonWebService::getRandomNode(int category) {
  const AmazonData::NodeTable* table = AmazonData::getNodeBrowse(idioma, category);
  const int count = table ? static_cast<int>(table->size()) : 0;
  if (count <= 0) return 0;
  std::mt19937 generator = LiveRandom::newGenerator();
  std::uniform_int_distribution<int> draw(0, count - 1);
  // A table this small could have every position among the remembered ones and the loop below
  // would never end. The limit must stay above MAX_LAST_NODES if that is raised.
  if (count < 4) return draw(generator);
  // With at least 4 entries one position is always free of the 3 recorded ones.
  int value = 0;
  do {
    value = draw(generator);
  } while (std::find(lastNodeBrowses.begin(), lastNodeBrowses.end(), value) !=
           lastNodeBrowses.end());
  // The list holds bare positions, oldest first, for all categories together. It grows by one and
  // then loses its front, so it stays within the limit.
  lastNodeBrowses.push_back(value);
  if (lastNodeBrowses.size() > MAX_LAST_NODES) lastNodeBrowses.erase(lastNodeBrowses.begin());
  return value;
}

std::pair<int, int> AmazonWebService::getPaginaPosicioItem(int totalResults) {
  // Keeps the range between 1 and 50, which is at most five pages of ten; a total of 0 still gives
  // position 1.
  const int n = std::max(1, std::min(totalResults, 50));
  std::mt19937 generator = LiveRandom::newGenerator();
  std::uniform_int_distribution<int> draw(1, n);
  return paginaPosicio(draw(generator));
}

std::pair<int, int> AmazonWebService::paginaPosicio(int a) {
  // Splits a running number from 1 into a page and a place, both counted from 1: 7 gives page 1
  // place 7, 11 gives page 2 place 1. Multiples of ten need the other branch, since 20 is page 2
  // place 10 and not page 3 place 0.
  if (a % 10 != 0) return {a / 10 + 1, a % 10};
  return {a / 10, 10};
}

// ---------------------------------------------------------------------------------------
// Requests, signing and fetch

std::string AmazonWebService::queryItemSearch(const std::string& searchIndex,
                                              const std::string& sort, const std::string& page,
                                              const std::string& browseNode,
                                              const std::string& keywords) {
  // The service wants a node or keywords; an empty BrowseNode would be refused.
  const std::string node = browseNode.empty() ? "" : param("BrowseNode", browseNode) + "&";
  const std::string words = keywords.empty() ? "" : param("Keywords", keywords) + "&";
  // Parameters stand in byte order of their names, capitals first, so AWSAccessKeyId comes before
  // AssociateTag. The signature is computed over this exact text and the service sorts the names
  // before checking it, so a new parameter must go in at its sorted place.
  return param("AWSAccessKeyId", publicKey) + "&" + param("AssociateTag", getAssociateTag()) + "&" +
         param("Available", "Available") + "&" + node + param("ItemPage", page) + "&" + words +
         param("MerchantId", "Amazon") + "&" + param("Operation", "ItemSearch") + "&" +
         param("ResponseGroup", "Large") + "&" + param("SearchIndex", searchIndex) + "&" +
         param("Service", "AWSECommerceService") + "&" + param("Sort", sort) + "&" +
         param("Timestamp", timestamp());
}

std::string AmazonWebService::queryItemLookup(const std::string& itemId,
                                              const std::string& responseGroup) {
  // Keeps the same byte order of names as the search query, for the same signature.
  return param("AWSAccessKeyId", publicKey) + "&" + param("AssociateTag", getAssociateTag()) + "&" +
         param("ItemId", itemId) + "&" + param("Operation", "ItemLookup") + "&" +
         param("ResponseGroup", responseGroup) + "&" + param("Service", "AWSECommerceService") +
         "&" + param("Timestamp", timestamp());
}

std::string AmazonWebService::queryGetAllBrowseNodes(const std::string& node) {
  // BrowseNodeId sorts between AssociateTag and Operation; no response group is sent.
  return param("AWSAccessKeyId", publicKey) + "&" + param("AssociateTag", getAssociateTag()) + "&" +
         param("BrowseNodeId", node) + "&" + param("Operation", "BrowseNodeLookup") + "&" +
         param("Service", "AWSECommerceService") + "&" + param("Timestamp", timestamp());
}

std::string AmazonWebService::timestamp() {
  return formatTimestamp(nowMicros());
}

std::string AmazonWebService::formatTimestamp(std::int64_t utcMicros) {
  std::int64_t seconds = utcMicros / 1'000'000;
  // Division rounds towards zero, so a time before the epoch needs one second less: -1 microsecond
  // belongs to second -1, not 0.
  if (utcMicros % 1'000'000 < 0) --seconds;
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm parts{};
  // The variant with a caller's buffer is used because draws can run on several threads, and
  // gmtime shares one static result.
  gmtime_r(&t, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

std::string AmazonWebService::signature(const std::string& host, const std::string& query) {
  // The four parts are the method, host, path and query, joined by line feeds. They must match
  // what is sent exactly, or the service computes another signature.
  const std::string toSign = "GET\n" + host + "\n/onca/xml\n" + query;
  return engine::base64Encode(
      engine::hmacSha256(secretKey ? secretKey->view() : std::string_view(), toSign));
}

std::string AmazonWebService::addSignatureToQuery(const std::string& query) {
  // Read once, so the host that is signed is the host in the address. The signature is escaped
  // because base64 can contain plus, slash and equals signs, which mean something else in a query.
  const std::string host = getLocalPoint();
  return scheme + "://" + host + "/onca/xml?" + query +
         "&Signature=" + engine::percentEscape(signature(host, query));
}

// Gives a single request its own full allowance of failures, where a draw shares one between its
// searches.
std::optional<std::string> AmazonWebService::getXmlFromWebService(const std::string& query) {
  int failuresLeft = MAX_ATTEMPTS;
  return fetch(query, failuresLeft);
}

// Returns no value when there is no client, when the caller gave up or when the failures are used
// up. A successful but empty answer comes back as an empty text, which the caller must tell apart.
std::optional<std::string> AmazonWebService::fetch(const std::string& query, int& failuresLeft) {
  engine::Http* http = client();
  if (http == nullptr) {
    log(engine::LogLevel::Error, "AmazonWebService: no HTTP client");
    return std::nullopt;
  }
  // Signed once before the loop, so every retry sends the same address and timestamp.
  const std::string url = addSignatureToQuery(query);
  // Host and operation only: the address carries the signature.
  const std::string what = queryValue(query, "Operation") +
                           (AmazonData::isUS(idioma) ? " (US marketplace)" : " (ES marketplace)");
  log(engine::LogLevel::Debug, "AmazonWebService: " + what);
  const std::stop_token stop = stopToken();
  while (failuresLeft > 0) {
    // Waits for the pacing before each request, the first included; a false result ends the fetch
    // without counting a failure.
    if (abandoned() || !backoff.waitTurn(stop)) return std::nullopt;
    // A copy, so the stop token of this draw does not end up in the shared options.
    engine::HttpOptions options = httpOptions;
    options.stop = stop;
    ++requestsSent;
    engine::HttpResponse response = http->get(url, options);
    // Tested before success and failure, so giving up neither clears nor lengthens the pacing.
    if (response.cancelled) return std::nullopt;
    if (response.ok) {
      // The streak is read before succeeded is called, so the recovery is logged only after
      // earlier failures.
      if (backoff.streak() > 0)
        log(engine::LogLevel::Info, "AmazonWebService: the service answers again");
      backoff.succeeded();
      return std::move(response.body);
    }
    // Changes the caller's counter too.
    --failuresLeft;
    std::string message = scrub(response.error, url, query);
    if (response.status >= 400 && !response.body.empty()) {
      // The service names its refusal (SignatureDoesNotMatch, RequestThrottled...).
      if (auto doc = engine::Xml::parse(response.body)) {
        // local-name() finds the element in whatever namespace the error answer uses. The length
        // limit keeps an odd answer from flooding the log line.
        const std::string code = doc->first("//*[local-name()='Code']", {});
        if (!code.empty() && code.size() < 80) message += " (" + code + ")";
      }
    }
    // A wait named by the service is passed on; zero or less counts as none given.
    backoff.failed(jitter(), response.retryAfterSeconds > 0
                                 ? std::optional<double>(response.retryAfterSeconds)
                                 : std::nullopt);
    noteFailure(message);
  }
  log(engine::LogLevel::Debug, "AmazonWebService: " + what + " gave up after " +
                                   std::to_string(MAX_ATTEMPTS) + " failed requests");
  return std::nullopt;
}

void AmazonWebService::noteFailure(const std::string& message) {
  // The first failure of the run with its reason; then only a count, at 2, 4, 8... failures,
  // so a service that stays down costs a few lines a day.
  const long n = ++failedRequests;
  // A power of two has a single bit set, so n & (n - 1) is 0 for 4 (100 and 011) but 4 for 6 (110
  // and 101), and 6 is not logged.
  if (n == 1) {
    log(engine::LogLevel::Error, message + " intents: 1 (later failures of this run are counted)");
  } else if ((n & (n - 1)) == 0) {
    log(engine::LogLevel::Warning, "AmazonWebService: " + std::to_string(n) +
                                       " failed requests in this run (latest: " + message + ")");
  }
}

// ---------------------------------------------------------------------------------------
// Reading answers

namespace {

// Throws instead of returning null, so callers can use the result directly. The size limit is the
// one set for the HTTP answer.
std::unique_ptr<engine::Xml> parseAnswer(const std::string& text) {
  std::string error;
  std::unique_ptr<engine::Xml> doc =
      engine::Xml::parse(text, &error, AmazonWebService::MAX_ANSWER_BYTES);
  if (!doc) throw std::runtime_error("the answer is not usable XML: " + error);
  return doc;
}

float readAmount(const std::string& amount) {
  float value = 0;
  const char* first = amount.data();
  const char* last = first + amount.size();
  // from_chars ignores the locale and stops at the first character that does not fit, so the end
  // must be checked as well: "1999" passes and "19x" does not. It also accepts inf and nan, which
  // the finite test refuses.
  const auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end != last || !std::isfinite(value) || value < 0)
    throw std::runtime_error("price amount \"" + amount + "\" is not a number");
  return value;
}

}  // namespace

std::optional<Item> AmazonWebService::getItem(const std::string& XMLItemSearch, int posicio,
                                              int category, const std::string& browseNodeDesc) {
  std::unique_ptr<engine::Xml> doc = parseAnswer(XMLItemSearch);
  // The bracket is left open on purpose: each suffix begins with "]", so position 3 and the ASIN
  // suffix give a:Items/a:Item[3]/a:ASIN. XPath counts from 1, as does posicio.
  const std::string base = "a:Items/a:Item[" + std::to_string(posicio);
  auto lookup = [&](const char* suffix) { return doc->first(base + suffix, namespaces()); };

  std::string asin = lookup("]/a:ASIN");
  // Returning no value makes getItemRandom search again; it is not an error of the service.
  auto fail = [&]() -> std::optional<Item> {
    log(engine::LogLevel::Error, "*ERROR: " + asin);
    return std::nullopt;
  };
  // An empty id means the page has fewer items than the drawn position. The other tests refuse
  // products delivered lately and those the current scope asks to avoid.
  if (asin.empty() || esRepetit(asin) || avoided(asin)) {
    // Never the answer itself: it is large and echoes the request.
    log(engine::LogLevel::Debug,
        "REPETIT o NULL: " + (asin.empty() ? std::string("no item") : asin) + " at " +
            std::to_string(posicio));
    return fail();
  }
  // Parses the whole answer again, so it comes after the cheaper tests.
  if (isKindle(XMLItemSearch, asin, posicio)) return fail();

  const std::string detail = lookup("]/a:DetailPageURL");
  std::string title = lookup("]/a:ItemAttributes/a:Title");
  auto appendLine = [&](const char* suffix) {
    // A missing element adds nothing, not even an empty line.
    const std::string value = lookup(suffix);
    if (!value.empty()) title += "\n" + value;
  };
  // Categories 15, 8 and 2 are music, films and books in both marketplaces.
  if (category == 15) {
    appendLine("]/a:ItemAttributes/a:Artist");
    appendLine("]/a:ItemAttributes/a:Binding");
  } else if (category == 8) {
    appendLine("]/a:ItemAttributes/a:Binding");
  } else if (category == 2) {
    appendLine("]/a:ItemAttributes/a:Author");
  }

  std::string amount = lookup("]/a:Offers/a:Offer/a:OfferListing/a:Price/a:Amount");
  std::string formatted = lookup("]/a:Offers/a:Offer/a:OfferListing/a:Price/a:FormattedPrice");
  std::string currency = lookup("]/a:Offers/a:Offer/a:OfferListing/a:Price/a:CurrencyCode");
  // Amount, text and currency are replaced together, so an amount is never paired with the
  // currency of another price.
  if (amount.empty()) {
    amount = lookup("]/a:ItemAttributes/a:ListPrice/a:Amount");
    formatted = lookup("]/a:ItemAttributes/a:ListPrice/a:FormattedPrice");
    currency = lookup("]/a:ItemAttributes/a:ListPrice/a:CurrencyCode");
  }
  std::string image = lookup("]/a:LargeImage/a:URL");
  // Falls back to the first image set when the item has no large image of its own.
  if (image.empty()) image = lookup("]/a:ImageSets/a:ImageSet/a:LargeImage/a:URL");

  if (detail.empty() || title.empty() || amount.empty() || formatted.empty() || currency.empty() ||
      image.empty()) {
    // Cuts each value so that one long address or title does not fill the log.
    auto cut = [](const std::string& value) { return value.substr(0, 120); };
    log(engine::LogLevel::Error, "FALTA ALGUN PARÀMETRE\nDetailPageURL: " + cut(detail) +
                                     "\ntitol: " + cut(title) + "\npreu: " + cut(amount) +
                                     "\npreuFormatat: " + cut(formatted) +
                                     "\ncurrency: " + cut(currency) + "\nimatge: " + cut(image));
    return fail();
  }
  // The service gives prices in hundredths: 1999 becomes 19.99.
  const float preu = readAmount(amount) / 100.0f;
  return Item(asin, title, browseNodeDesc, category, detail, image, preu, currency);
}

bool AmazonWebService::isKindle(const std::string& XMLItemLookup, const std::string& asin,
                                int posicio) {
  const std::string format = consultaXPathElement(
      XMLItemLookup, "a:Items/a:Item[" + std::to_string(posicio) + "]/a:ItemAttributes/a:Format");
  // Needs the exact text; a missing or different format counts as not Kindle.
  if (format != "eBook Kindle") return false;
  log(engine::LogLevel::Debug, "És kindle " + asin);
  return true;
}

// Parses the text on each call and throws on bad XML. For several values from one answer, parse
// once as getItem does.
std::string AmazonWebService::consultaXPathElement(const std::string& xmlString,
                                                   const std::string& consultaXPath) {
  return parseAnswer(xmlString)->first(consultaXPath, namespaces());
}

std::vector<std::string> AmazonWebService::consultaXPathElements(const std::string& xmlString,
                                                                 const std::string& consultaXPath) {
  // A query that cannot be evaluated gives an empty list, the same as one with no match.
  return parseAnswer(xmlString)
      ->select(consultaXPath, namespaces())
      .value_or(std::vector<std::string>{});
}

std::string AmazonWebService::redactAnswer(const std::string& document) {
  // The service echoes the request's arguments, signature and key id included.
  std::string out = document;
  const std::string open = "<OperationRequest", close = "</OperationRequest>";
  const std::string cut = "<OperationRequest/>";
  // The replacement itself begins with the text searched for, so the search has to move past it or
  // it would find it again for ever.
  for (std::size_t at = 0; (at = out.find(open, at)) != std::string::npos; at += cut.size()) {
    const std::size_t end = out.find(close, at);
    // Without a closing tag everything to the end is dropped, so a cut-off answer does not keep
    // half of the echoed request.
    out.replace(at, end == std::string::npos ? std::string::npos : end + close.size() - at, cut);
  }
  for (std::string_view value : accountValues()) {
    if (value.empty()) continue;
    for (std::size_t at = 0; (at = out.find(value, at)) != std::string::npos; at += 3)
      out.replace(at, value.size(), "***");
  }
  return out;
}

// ---------------------------------------------------------------------------------------
// Recent lists and marketplace

void AmazonWebService::addAsin(const std::string& asin) {
  lastASINS.push_back(asin);
  // The oldest entry is at the front, so it leaves first and its product may be drawn again.
  if (lastASINS.size() > MAX_LAST_ASINS) lastASINS.erase(lastASINS.begin());
}

bool AmazonWebService::esRepetit(const std::string& asin) {
  return std::find(lastASINS.begin(), lastASINS.end(), asin) != lastASINS.end();
}

std::string AmazonWebService::getLocalPoint() {
  return AmazonData::isUS(idioma) ? localPointUS : localPointES;
}

std::string AmazonWebService::getAssociateTag() {
  return AmazonData::isUS(idioma) ? associateTagUS : associateTagES;
}

// Puts all class-wide state back to its starting values. Clearing settingsLoaded_ makes the next
// isAvailable outside a draw scope read the settings again.
void AmazonWebService::reset() {
  idioma.clear();
  lastASINS.clear();
  lastNodeBrowses.clear();
  backoff.reset();
  failedDraws.store(0);
  failedRequests.store(0);
  requestsSent.store(0);
  shippedListsChosen.store(false);
  offerMade = false;
  publicKey = associateTagUS = associateTagES = localPointUS = localPointES = "";
  secretKey.reset();
  scheme = "https";
  httpOptions = engine::HttpOptions{5000, 15000, MAX_ANSWER_BYTES, {}};
  settingsLoaded_ = false;
  unavailableLogged_ = false;
  unavailableReason_.clear();
}

// ---------------------------------------------------------------------------------------
// Running a draw on a loader thread

AmazonWebService::DrawScope::DrawScope(Sink sink, std::int64_t utcMicrosAtStart, engine::Http* http,
                                       std::stop_token stop, std::vector<std::string> avoid)
    : sink_(std::move(sink)),
      utcMicrosAtStart_(utcMicrosAtStart),
      steadyAtStart_(steadyMicros()),
      http_(http),
      stop_(std::move(stop)),
      avoid_(std::move(avoid)),
      previous_(currentScope) {
  // The scope in force before is kept in previous_, so scopes can be nested; they must end in
  // reverse order and on the thread that created them.
  currentScope = this;
}

AmazonWebService::DrawScope::~DrawScope() {
  currentScope = previous_;
}

void AmazonWebService::log(engine::LogLevel level, const std::string& rawMessage) {
  // Answers echo the account's key id and carry its tags in page addresses; none of the
  // account's values is ever written anywhere.
  std::string message = rawMessage;
  // Masking is done before the branch, so a sink receives the same cleaned text as the log.
  for (std::string_view value : accountValues()) {
    if (value.empty()) continue;
    for (std::size_t at = 0; (at = message.find(value, at)) != std::string::npos; at += 3)
      message.replace(at, value.size(), "***");
  }
  if (currentScope) {
    // Inside a scope the message goes to the sink alone and is dropped if there is none, so the
    // shared log is not used from a loader thread.
    if (currentScope->sink_) currentScope->sink_(level, message);
    return;
  }
  switch (level) {
    case engine::LogLevel::Debug:
      Logs::debug(message);
      break;
    case engine::LogLevel::Info:
      Logs::info(message);
      break;
    case engine::LogLevel::Warning:
      Logs::warn(message);
      break;
    case engine::LogLevel::Error:
      Logs::error(message);
      break;
  }
}

bool AmazonWebService::abandoned() {
  // Work outside a scope cannot be abandoned.
  return currentScope && currentScope->stop_.stop_requested();
}

std::stop_token AmazonWebService::stopToken() {
  // A default token never signals a stop, so calls outside a scope run to the end.
  return currentScope ? currentScope->stop_ : std::stop_token{};
}

engine::Http* AmazonWebService::client() {
  // The scope's client is used even when it is null; fetch then reports that there is none, and
  // the context is not tried.
  if (currentScope) return currentScope->http_;
  return engine::hasContext() ? engine::context().http : nullptr;
}

bool AmazonWebService::avoided(const std::string& asin) {
  if (!currentScope) return false;
  const auto& avoid = currentScope->avoid_;
  return std::find(avoid.begin(), avoid.end(), asin) != avoid.end();
}

std::int64_t AmazonWebService::nowMicros() {
  // Adds the time passed on the steady clock to the start time handed in: a start of 1000000 and
  // 300 microseconds passed give 1000300. A loader thread thus gets a moving timestamp without
  // touching the engine's clock.
  if (currentScope)
    return currentScope->utcMicrosAtStart_ + (steadyMicros() - currentScope->steadyAtStart_);
  if (engine::hasContext() && engine::context().wallClock)
    return engine::context().wallClock->utcMicros();
  return engine::SystemWallClock().utcMicros();
}

}  // namespace valomir
