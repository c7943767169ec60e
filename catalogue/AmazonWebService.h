// The live catalogue: draws a random product of a category from the product web service
// (REST requests signed with HMAC-SHA256, XML answers, API version 2011-08-01). A draw picks
// a browse node of the category, asks for the first result page of that node, picks an item
// on the page and makes it an Item; an item that cannot be used (delivered recently, a
// Kindle e-book, missing price, picture, title or page) starts the draw over.
//
// Everything is class-wide. The account settings come from the engine's settings under
// their own names and are never written anywhere; without all six the live source is
// unavailable and says so once. At most one draw runs at a time (ItemLoader sees to it), so
// the class-wide state needs no lock.
//
// A polite client: after a refused or failed request the next one waits (LiveBackoff, shared
// by every draw of the run); a draw gives up after a few failed requests or a few searches
// without a usable item; the first failure of a run is logged with its reason, later ones
// only as a count, and no answer body is ever logged. Every request goes through the HTTP
// client of the engine's context and ends at once when its draw is stopped.
//
// Sections: names and limits; class-wide state and settings; the draw; requests, signing
// and fetch; reading answers; recent lists; running a draw on a loader thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/Item.h"
#include "catalogue/LiveBackoff.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Secret.h"

namespace valomir {

class AmazonWebService {
 public:
  // --- names and limits ---
  // Namespace of the answers' elements, bound to the prefix "a" in every lookup.
  static constexpr const char* NAMESPACE =
      "http://webservices.amazon.com/AWSECommerceService/2011-08-01";
  static constexpr const char* SETTING_PUBLIC_KEY = "publicKey";             // access key id
  static constexpr const char* SETTING_SECRET_KEY = "secretKey";             // signing key
  static constexpr const char* SETTING_ASSOCIATE_TAG_US = "associateTagUS";  // tag for "en"
  static constexpr const char* SETTING_ASSOCIATE_TAG_ES = "associateTagES";  // tag otherwise
  static constexpr const char* SETTING_LOCAL_POINT_US = "localPointUS";      // host for "en"
  static constexpr const char* SETTING_LOCAL_POINT_ES = "localPointES";      // host otherwise
  // "https" (default) or "http"; http serves a local stand-in of the service.
  static constexpr const char* SETTING_SCHEME = "liveScheme";
  // Connect time-out of each request in milliseconds (default 5000).
  static constexpr const char* SETTING_CONNECT_TIMEOUT = "liveConnectTimeoutMs";
  // Total time-out of each request in milliseconds (default 15000).
  static constexpr const char* SETTING_TOTAL_TIMEOUT = "liveTotalTimeoutMs";
  // Failed requests after which a draw gives up (each after its back-off wait).
  static constexpr int MAX_ATTEMPTS = 2;
  // Searches of one draw: the first and its start-overs after answers without a usable item.
  static constexpr int MAX_SEARCHES = 8;
  // Failed draws in a row after which the game offers to go on with the shipped lists.
  static constexpr int FAILED_DRAWS_BEFORE_OFFER = 2;
  // A back-off wait longer than this (a long Retry-After) makes the catalogue count as down.
  static constexpr double LONG_WAIT_SECONDS = 30;
  static constexpr std::size_t MAX_LAST_ASINS = 9;  // entries kept in lastASINS
  static constexpr std::size_t MAX_LAST_NODES = 3;  // entries kept in lastNodeBrowses
  // Largest answer read; the XML parser refuses larger ones too.
  static constexpr std::size_t MAX_ANSWER_BYTES = 4u << 20;

  // --- class-wide state ---
  static inline std::string idioma;                   // language of the current draw
  static inline std::vector<std::string> lastASINS;   // delivered most recently, oldest first
  static inline std::vector<int> lastNodeBrowses;     // node positions drawn last, oldest first
  static inline LiveBackoff backoff;                  // the pace of requests, for the whole run
  static inline std::atomic<int> failedDraws{0};      // draws in a row that ended with nothing
  static inline std::atomic<long> failedRequests{0};  // requests of the run that failed
  static inline std::atomic<long> requestsSent{0};    // requests of the run sent
  // The player chose to go on with the shipped lists for the rest of the run.
  static inline std::atomic<bool> shippedListsChosen{false};
  // The offer to go on with the shipped lists was made in this run (main thread only).
  static inline bool offerMade = false;

  // --- class-wide settings (read from the engine's settings; see loadSettings) ---
  static inline std::string publicKey;  // access key id, sent as AWSAccessKeyId
  // Signing key; never sent, never logged. The settings' own buffer, shared, not copied.
  static inline engine::SecretPtr secretKey;
  static inline std::string associateTagUS;  // AssociateTag for "en"
  static inline std::string associateTagES;  // AssociateTag for every other language
  static inline std::string localPointUS;    // endpoint host[:port] for "en"
  static inline std::string localPointES;    // endpoint host[:port] for every other language
  static inline std::string scheme = "https";
  static inline engine::HttpOptions httpOptions{5000, 15000, MAX_ANSWER_BYTES, {}};

  // Reads the settings of the engine's context into the class-wide values (only while no
  // draw runs). Returns isAvailable(); an unavailable source is logged once, by name of
  // what is missing, never by value.
  static bool loadSettings();
  // Whether all six settings are present and well-formed (loads them the first time).
  static bool isAvailable();
  // Why the live source is unavailable (names of missing or malformed settings), or empty.
  static std::string unavailableReason();
  // Whether a live draw of `category` can give products in the marketplace of `lang`: the
  // source is available and the category is 0 (all) or has browse nodes there.
  static bool hasProducts(int category, const std::string& lang);
  // Whether the online catalogue looks down: FAILED_DRAWS_BEFORE_OFFER draws in a row gave
  // nothing, or the service asked to wait longer than LONG_WAIT_SECONDS.
  static bool isFailing();

  // --- the draw ---
  // A random product of `category` (1..20; 0 draws a category with nodes) in the
  // marketplace of language `i`, or none when the fetch gave up, the answer was not XML, the
  // draw was abandoned or the source cannot serve the category. Blocks on the network.
  static std::optional<Item> getItemRandom(int category, const std::string& i);
  // A position in the node table of `category` in the current marketplace, avoiding the
  // three positions drawn last when the table has at least 4 entries.
  static int getRandomNode(int category);
  // (page from 1, position 1..10) of a result drawn from 1..min(totalResults, 50).
  static std::pair<int, int> getPaginaPosicioItem(int totalResults);
  // (page, position) of result number `a` (from 1): page a/10 rounded up.
  static std::pair<int, int> paginaPosicio(int a);

  // --- requests, signing and fetch ---
  // The unsigned ItemSearch query, parameters in canonical (byte) order. Without a browse
  // node (an empty one) the search index is searched for `keywords` instead.
  static std::string queryItemSearch(const std::string& searchIndex, const std::string& sort,
                                     const std::string& page, const std::string& browseNode,
                                     const std::string& keywords = "");
  // The unsigned ItemLookup query of one item.
  static std::string queryItemLookup(const std::string& itemId, const std::string& responseGroup);
  // The unsigned BrowseNodeLookup query of one node.
  static std::string queryGetAllBrowseNodes(const std::string& node);
  // The current UTC time as "yyyy-MM-ddTHH:mm:ssZ".
  static std::string timestamp();
  // `utcMicros` (microseconds since 1970) as "yyyy-MM-ddTHH:mm:ssZ".
  static std::string formatTimestamp(std::int64_t utcMicros);
  // Base64 of the HMAC-SHA256 of the string to sign of `query` sent to `host`.
  static std::string signature(const std::string& host, const std::string& query);
  // The signed request address of `query` at the current marketplace's endpoint.
  static std::string addSignatureToQuery(const std::string& query);
  // The answer body of `query` (signed once), or none after MAX_ATTEMPTS failures or when
  // the draw is stopped. Each request waits for its turn (backoff) first.
  static std::optional<std::string> getXmlFromWebService(const std::string& query);

  // --- reading answers ---
  // The item at `posicio` (1..10) of a search answer, or none when it cannot be used.
  // Throws std::runtime_error when the answer is not XML or its price is not a number.
  static std::optional<Item> getItem(const std::string& XMLItemSearch, int posicio, int category,
                                     const std::string& browseNodeDesc);
  // Whether the item at `posicio` is a Kindle e-book (format exactly "eBook Kindle").
  static bool isKindle(const std::string& XMLItemLookup, const std::string& asin, int posicio);
  // Text of the first element matching `consultaXPath` (prefix "a" bound), or empty.
  // Throws std::runtime_error when the text is not XML.
  static std::string consultaXPathElement(const std::string& xmlString,
                                          const std::string& consultaXPath);
  // Texts of every matching element. Throws like consultaXPathElement.
  static std::vector<std::string> consultaXPathElements(const std::string& xmlString,
                                                        const std::string& consultaXPath);
  // An answer as it may be logged: the echoed request (key id, tag, signature) cut out.
  static std::string redactAnswer(const std::string& document);

  // --- recent lists and marketplace ---
  // Records a delivered product, keeping the last MAX_LAST_ASINS.
  static void addAsin(const std::string& asin);
  // Whether `asin` is among the recorded ones (exact comparison).
  static bool esRepetit(const std::string& asin);
  // Endpoint host of the current marketplace.
  static std::string getLocalPoint();
  // Associate tag of the current marketplace.
  static std::string getAssociateTag();
  // Forgets the recent lists and the settings (tests).
  static void reset();

  // --- running a draw on a loader thread ---
  // While alive on a thread, the draws there log through `sink` instead of the game log,
  // read time as `utcMicrosAtStart` plus the time elapsed since, send through `http`, skip
  // the products in `avoid` like recently delivered ones, and end as soon as `stop` is
  // requested (a request in flight is aborted, a back-off wait cut short). No other engine
  // service is touched from the thread.
  class DrawScope {
   public:
    using Sink = std::function<void(engine::LogLevel, const std::string&)>;
    DrawScope(Sink sink, std::int64_t utcMicrosAtStart, engine::Http* http, std::stop_token stop,
              std::vector<std::string> avoid = {});
    ~DrawScope();
    DrawScope(const DrawScope&) = delete;
    DrawScope& operator=(const DrawScope&) = delete;

   private:
    friend class AmazonWebService;
    Sink sink_;
    std::int64_t utcMicrosAtStart_;
    std::int64_t steadyAtStart_;
    engine::Http* http_;
    std::stop_token stop_;
    std::vector<std::string> avoid_;
    const DrawScope* previous_;
  };

 private:
  static void log(engine::LogLevel level, const std::string& message);
  static bool abandoned();
  static std::stop_token stopToken();
  static engine::Http* client();
  static bool avoided(const std::string& asin);
  static std::optional<std::string> fetch(const std::string& query, int& failuresLeft);
  static void noteFailure(const std::string& message);
  static void drawFailed(bool paceNext);
  static double jitter();
  static std::int64_t nowMicros();
  static int drawCategory();
  static inline bool settingsLoaded_ = false;     // loadSettings() ran
  static inline bool unavailableLogged_ = false;  // the missing settings were reported
  static inline std::string unavailableReason_;   // names of missing or malformed settings
};

}  // namespace valomir
