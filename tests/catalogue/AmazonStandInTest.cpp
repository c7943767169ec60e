// Whole live draws against the local stand-in of the product web service: a good page, a
// wrong signature, a refused connection, throttling (with and without Retry-After) and the
// pace of the retries, slow answers past the time-out, bodies that are not XML or empty,
// unusable items, repeated products, short pages, rows without a known node, and the
// other signed requests. None of them may leave a secret, a signature or an answer body in
// the log. The stand-in checks each request on its own terms, so the last tests send it
// requests the game would never send.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "catalogue/AmazonData.h"
#include "catalogue/AmazonWebService.h"
#include "core/GamePref.h"
#include "engine/Codec.h"
#include "engine/Http.h"
#include "tests/catalogue/AmazonStandIn.h"
#include "tests/game/GameBaseFixture.h"

namespace valomir {
namespace {

class AmazonStandInTest : public test::GameBaseFixture {
 protected:
  void SetUp() override {
    GameBaseFixture::SetUp();
    AmazonWebService::reset();
    // The stand-in refuses time stamps far from its own clock, which is the real one.
    wallClock.micros = engine::SystemWallClock().utcMicros();
    ctx.http = &http;
    standIn = std::make_unique<test::AmazonStandIn>();
    useSettings(standIn->gameSettings());
  }
  void TearDown() override {
    expectNoSecretInLog();
    standIn.reset();
    AmazonWebService::reset();
    GameBaseFixture::TearDown();
  }
  // The game's settings, set without registering secrets so that a leak would show.
  void useSettings(const nlohmann::json& values) {
    for (auto it = values.begin(); it != values.end(); ++it) settings.set(it.key(), it.value());
    ASSERT_TRUE(AmazonWebService::loadSettings()) << AmazonWebService::unavailableReason();
  }
  void expectNoSecretInLog() {
    const nlohmann::json account = test::standInAccount();
    for (const std::string& line : log.all()) {
      for (const char* key : {"secretKey", "publicKey", "associateTagUS", "associateTagES"})
        EXPECT_EQ(line.find(account[key].get<std::string>()), std::string::npos)
            << key << " in: " << line.substr(0, 300);
      EXPECT_EQ(line.find("Signature="), std::string::npos) << line.substr(0, 300);
      EXPECT_EQ(line.find("Name=\"Signature\""), std::string::npos) << line.substr(0, 300);
      EXPECT_EQ(line.find("/onca/xml?"), std::string::npos) << line.substr(0, 300);
      // No answer body either: it is large, and the service echoes the request in it.
      EXPECT_EQ(line.find("<ItemSearchResponse"), std::string::npos) << line.substr(0, 300);
      EXPECT_EQ(line.find("<Items>"), std::string::npos) << line.substr(0, 300);
    }
  }
  long searches() { return standIn->stats()["searches"].get<long>(); }
  // Seconds between the searches the stand-in received, in order.
  std::vector<double> gaps() {
    std::vector<double> times = standIn->stats()["searchTimes"].get<std::vector<double>>();
    std::vector<double> out;
    for (std::size_t i = 1; i < times.size(); ++i) out.push_back(times[i] - times[i - 1]);
    return out;
  }
  // A GET of `query` signed by the game's code with the stand-in's account, as sent.
  engine::HttpResponse sendSigned(const std::string& query) {
    return http.get(AmazonWebService::addSignatureToQuery(query), AmazonWebService::httpOptions);
  }

  engine::CurlHttp http;
  std::unique_ptr<test::AmazonStandIn> standIn;
};

bool isDescOf(const std::string& idioma, int category, const std::string& desc) {
  for (const auto& node : *AmazonData::getNodeBrowse(idioma, category))
    if (node.desc == desc) return true;
  return false;
}

TEST_F(AmazonStandInTest, ADrawDeliversAUsableProductOfTheMarketplace) {
  auto us = AmazonWebService::getItemRandom(GamePref::CATEGORI_Books, "en");
  ASSERT_TRUE(us);
  EXPECT_EQ(us->moneda(), "USD");
  EXPECT_TRUE(isDescOf("en", GamePref::CATEGORI_Books, us->category())) << us->category();
  EXPECT_EQ(us->category_int(), GamePref::CATEGORI_Books);
  EXPECT_GT(us->preu(), 0.0f);
  EXPECT_EQ(us->imatge().rfind("http://" + standIn->host() + "/images/", 0), 0u) << us->imatge();
  EXPECT_EQ(AmazonWebService::lastASINS, std::vector<std::string>{us->asin()});

  auto es = AmazonWebService::getItemRandom(GamePref::CATEGORI_Watches, "es");
  ASSERT_TRUE(es);
  EXPECT_EQ(es->moneda(), "EUR");
  EXPECT_TRUE(isDescOf("es", GamePref::CATEGORI_Watches, es->category())) << es->category();
  EXPECT_EQ(AmazonWebService::lastASINS.size(), 2u);
  EXPECT_EQ(standIn->stats()["badSignatures"], 0);
}

TEST_F(AmazonStandInTest, AllCategoriesDrawsACategoryWithNodes) {
  for (int i = 0; i < 5; ++i) {
    auto item = AmazonWebService::getItemRandom(GamePref::CATEGORI_all, "en");
    ASSERT_TRUE(item);
    EXPECT_GE(item->category_int(), 1);
    EXPECT_TRUE(isDescOf("en", item->category_int(), item->category()));
  }
}

TEST_F(AmazonStandInTest, AWrongSignatureIsRefusedAFewTimesThenTheDrawGivesUp) {
  nlohmann::json wrong = standIn->gameSettings();
  wrong["secretKey"] = "AnotherSecretKeyThatTheServiceDoesNotKnow";
  useSettings(wrong);
  EXPECT_FALSE(AmazonWebService::getItemRandom(GamePref::CATEGORI_Books, "es"));
  EXPECT_EQ(standIn->stats()["badSignatures"], AmazonWebService::MAX_ATTEMPTS);
  // The first failure with its reason, then a count; never one line per attempt.
  EXPECT_EQ(logCount("HTTP status 403 (SignatureDoesNotMatch) intents: 1"), 1);
  EXPECT_EQ(logCount(" intents: "), 1);
  EXPECT_TRUE(logHas("2 failed requests in this run"));
  EXPECT_EQ(AmazonWebService::failedDraws.load(), 1);
  EXPECT_FALSE(logHas(wrong["secretKey"].get<std::string>()));
}

TEST_F(AmazonStandInTest, ARefusedConnectionIsRetriedAfterGrowingPausesThenGivesNothing) {
  standIn->stop();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(AmazonWebService::getItemRandom(GamePref::CATEGORI_Music, "en"));
  const auto took = std::chrono::steady_clock::now() - start;
  // Two attempts with a pause of 0.5 s (up to a quarter longer) between.
  EXPECT_GE(took, std::chrono::milliseconds(500));
  EXPECT_LT(took, std::chrono::milliseconds(4000));
  EXPECT_EQ(AmazonWebService::requestsSent.load(), AmazonWebService::MAX_ATTEMPTS);
  EXPECT_EQ(logCount(" intents: "), 1);
  EXPECT_TRUE(AmazonWebService::lastASINS.empty());
  // The pause goes on into the next draw: the streak is not forgotten with the draw.
  EXPECT_GE(AmazonWebService::backoff.remaining(), std::chrono::milliseconds(800));
}

TEST_F(AmazonStandInTest, ThrottlingIsRetriedWithTheSameAddressAfterAPause) {
  standIn->setMode("throttle", 1);
  auto item = AmazonWebService::getItemRandom(GamePref::CATEGORI_Toys, "es");
  ASSERT_TRUE(item);
  EXPECT_EQ(logCount("HTTP status 503 (RequestThrottled) intents: 1"), 1);
  EXPECT_TRUE(logHas("the service answers again"));
  EXPECT_EQ(searches(), 2);
  EXPECT_EQ(standIn->stats()["badSignatures"], 0);
  const std::vector<double> between = gaps();
  ASSERT_EQ(between.size(), 1u);
  EXPECT_GE(between[0], 0.45);
  EXPECT_LT(between[0], 1.0);
  // A success ends the streak: the next request may go at once.
  EXPECT_EQ(AmazonWebService::backoff.streak(), 0);
  EXPECT_EQ(AmazonWebService::failedDraws.load(), 0);
}

TEST_F(AmazonStandInTest, ARetryAfterLongerThanTheBackOffIsHonoured) {
  standIn->setMode("throttle", 1, -1, 2);
  auto item = AmazonWebService::getItemRandom(GamePref::CATEGORI_Toys, "es");
  ASSERT_TRUE(item);
  const std::vector<double> between = gaps();
  ASSERT_EQ(between.size(), 1u);
  EXPECT_GE(between[0], 1.95);
  EXPECT_LT(between[0], 3.0);
}

TEST_F(AmazonStandInTest, UnderLastingThrottlingTheRequestRateStaysLow) {
  // Draw after draw against a service that refuses everything, as a game keeps asking:
  // the pauses of one draw carry over into the next, so the pace keeps slowing down.
  standIn->setMode("throttle", 0, -1, 0);
  const auto start = std::chrono::steady_clock::now();
  int draws = 0;
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(8)) {
    std::atomic<bool> done{false};
    std::stop_source stop;
    std::thread watchdog([&] {
      while (!done && std::chrono::steady_clock::now() - start < std::chrono::seconds(8))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      stop.request_stop();
    });
    {
      AmazonWebService::DrawScope scope(nullptr, wallClock.micros, &http, stop.get_token());
      EXPECT_FALSE(AmazonWebService::getItemRandom(GamePref::CATEGORI_Toys, "es"));
    }
    done = true;
    watchdog.join();
    ++draws;
  }
  // 0.5 + 1 + 2 + 4 s of pauses fit in 8 s: five searches, not thousands.
  EXPECT_LE(searches(), 5);
  EXPECT_GE(searches(), 4);
  EXPECT_GE(draws, 2);
  const std::vector<double> between = gaps();
  for (std::size_t i = 0; i < between.size(); ++i)
    EXPECT_GE(between[i], 0.5 * (1 << i) - 0.05) << "pause " << i;
}

TEST_F(AmazonStandInTest, AnAnswerSlowerThanTheTimeOutCountsAsAFailedAttempt) {
  nlohmann::json quick = standIn->gameSettings();
  quick["liveTotalTimeoutMs"] = 300;
  useSettings(quick);
  EXPECT_EQ(AmazonWebService::httpOptions.totalTimeoutMs, 300);
  standIn->setMode("slow", 1, 2000);
  const auto start = std::chrono::steady_clock::now();
  auto item = AmazonWebService::getItemRandom(GamePref::CATEGORI_Beauty, "en");
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(item);
  EXPECT_EQ(logCount(" intents: 1"), 1);
  // A time-out and the pause after it (0.5 s), not a slow answer waited out.
  EXPECT_LT(took, std::chrono::milliseconds(1900));
}

TEST_F(AmazonStandInTest, ABodyThatIsNotXmlEndsTheDrawWithNothing) {
  standIn->setMode("notxml", 1);
  EXPECT_FALSE(AmazonWebService::getItemRandom(GamePref::CATEGORI_Books, "es"));
  EXPECT_TRUE(logHas("Es Controlat: the answer is not usable XML"));
  EXPECT_EQ(searches(), 1);
}

TEST_F(AmazonStandInTest, AnEmptyDocumentStartsTheDrawOver) {
  standIn->setMode("empty", 2);
  auto item = AmazonWebService::getItemRandom(GamePref::CATEGORI_Grocery, "es");
  ASSERT_TRUE(item);
  EXPECT_EQ(logCount("ERROR, la pàgina no existeix"), 2);
  EXPECT_EQ(searches(), 3);
}

TEST_F(AmazonStandInTest, ItemsWithoutPricePictureOrTitleStartTheDrawOver) {
  standIn->setMode("missing", 3);
  auto item = AmazonWebService::getItemRandom(GamePref::CATEGORI_Tools, "en");
  ASSERT_TRUE(item);
  EXPECT_EQ(logCount("FALTA ALGUN PARÀMETRE"), 3);
  EXPECT_EQ(searches(), 4);
  EXPECT_FALSE(item->titol().empty());
  EXPECT_FALSE(item->imatge().empty());
}

TEST_F(AmazonStandInTest, KindleBooksStartTheDrawOver) {
  standIn->setMode("kindle", 2);
  auto item = AmazonWebService::getItemRandom(GamePref::CATEGORI_Books, "en");
  ASSERT_TRUE(item);
  EXPECT_EQ(logCount("És kindle "), 2);
  EXPECT_EQ(item->moneda(), "USD");
  EXPECT_EQ(searches(), 3);
}

TEST_F(AmazonStandInTest, ARecentlyDeliveredProductStartsTheDrawOver) {
  standIn->setMode("repeat", 1);
  auto first = AmazonWebService::getItemRandom(GamePref::CATEGORI_Luggage, "es");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->asin(), "B000REPEAT");
  standIn->setMode("repeat", 3);
  auto next = AmazonWebService::getItemRandom(GamePref::CATEGORI_Luggage, "es");
  ASSERT_TRUE(next);
  EXPECT_NE(next->asin(), "B000REPEAT");
  EXPECT_EQ(logCount("*ERROR: B000REPEAT"), 3);
  EXPECT_EQ(searches(), 5);
}

TEST_F(AmazonStandInTest, APositionBeyondTheResultsStartsTheDrawOver) {
  standIn->setMode("few");
  // A draw may use up its searches on positions past the two results; the next one goes on.
  std::optional<Item> item;
  for (int draw = 0; draw < 4 && !item; ++draw)
    item = AmazonWebService::getItemRandom(GamePref::CATEGORI_Music, "en");
  ASSERT_TRUE(item);
  const std::string asin = item->asin();
  EXPECT_TRUE(asin.size() > 3 &&
              (asin.substr(asin.size() - 3) == "N01" || asin.substr(asin.size() - 3) == "N02"))
      << asin;
  // Every search but the last drew a position past the two results.
  EXPECT_EQ(logCount("REPETIT o NULL"), searches() - 1);
}

TEST_F(AmazonStandInTest, AnswersWithoutAUsableItemEndTheDrawAfterAFewSearches) {
  standIn->setMode("unusable");
  EXPECT_FALSE(AmazonWebService::getItemRandom(GamePref::CATEGORI_Books, "en"));
  EXPECT_EQ(searches(), AmazonWebService::MAX_SEARCHES);
  EXPECT_EQ(AmazonWebService::failedDraws.load(), 1);
  EXPECT_FALSE(AmazonWebService::isFailing());
  // The next draw waits a little first, like after a refusal.
  EXPECT_GT(AmazonWebService::backoff.remaining(), std::chrono::milliseconds(300));
  EXPECT_FALSE(AmazonWebService::getItemRandom(GamePref::CATEGORI_Books, "en"));
  EXPECT_TRUE(AmazonWebService::isFailing());
  for (const char* kind : {"FALTA ALGUN PARÀMETRE", "És kindle", "ERROR, la pàgina no existeix",
                           "REPETIT o NULL: no item"})
    EXPECT_TRUE(logHas(kind)) << kind;
}

TEST_F(AmazonStandInTest, ARowWithoutAKnownNodeSearchesItsIndexForTheDescription) {
  // Every Spanish book row's id is unknown.
  auto item = AmazonWebService::getItemRandom(GamePref::CATEGORI_Books, "es");
  ASSERT_TRUE(item);
  EXPECT_TRUE(isDescOf("es", GamePref::CATEGORI_Books, item->category()));
  EXPECT_EQ(item->asin().rfind("BK", 0), 0u) << "a keyword search's product: " << item->asin();
  // A search with neither is refused, as the service does.
  AmazonWebService::idioma = "es";
  const engine::HttpResponse bare =
      sendSigned(AmazonWebService::queryItemSearch("Books", "relevancerank", "1", "", ""));
  EXPECT_EQ(bare.status, 400);
  EXPECT_NE(bare.body.find("AWS.MinimumParameterRequirement"), std::string::npos);
}

TEST_F(AmazonStandInTest, TheStandInSignsTheCanonicalFormNotTheQueryAsSent) {
  AmazonWebService::idioma = "en";
  const std::string good = AmazonWebService::queryItemSearch("Books", "", "1", "4366");
  EXPECT_EQ(sendSigned(good).status, 200);
  // The same parameters out of byte order, signed as sent: a client with that fault would
  // sign another text than the service and is refused.
  const std::size_t at = good.find("&ItemPage=1");
  std::string swapped = good;
  swapped.erase(at, 11);
  swapped = "ItemPage=1&" + swapped;
  const engine::HttpResponse refused = sendSigned(swapped);
  EXPECT_EQ(refused.status, 403);
  EXPECT_NE(refused.body.find("SignatureDoesNotMatch"), std::string::npos);
  // Escaping left undone ("+" and ":" as they are) is the same fault.
  std::string raw = good;
  const std::size_t stamp = raw.find("%3A");
  raw.replace(stamp, 3, ":");
  EXPECT_EQ(sendSigned(raw).status, 403);
  // A signature over the canonical form of a differently ordered query is accepted.
  const std::string url = "http://" + standIn->host() + "/onca/xml?" + swapped + "&Signature=" +
                          engine::percentEscape(AmazonWebService::signature(standIn->host(), good));
  EXPECT_EQ(http.get(url, AmazonWebService::httpOptions).status, 200);
}

TEST_F(AmazonStandInTest, TimeStampsMoreThanFifteenMinutesOffAreRefused) {
  AmazonWebService::idioma = "es";
  const std::int64_t now = wallClock.micros;
  struct Case {
    std::int64_t offsetSeconds;
    long status;
  };
  for (const Case c : {Case{0, 200}, Case{-14 * 60, 200}, Case{14 * 60, 200}, Case{-16 * 60, 400},
                       Case{16 * 60, 400}, Case{-3600 * 24, 400}}) {
    wallClock.micros = now + c.offsetSeconds * 1'000'000;
    const engine::HttpResponse r =
        sendSigned(AmazonWebService::queryItemSearch("Books", "relevancerank", "1", "", "Humor"));
    EXPECT_EQ(r.status, c.status) << c.offsetSeconds;
    if (c.status == 400) {
      EXPECT_NE(r.body.find("RequestExpired"), std::string::npos) << c.offsetSeconds;
    }
  }
  EXPECT_EQ(standIn->stats()["expired"], 3);
}

TEST_F(AmazonStandInTest, AStoppedDrawEndsAtOnceEvenDuringASlowAnswer) {
  standIn->setMode("slow", 0, 10000);
  std::stop_source stop;
  std::optional<Item> item;
  std::vector<std::string> lines;
  std::thread draw([&] {
    AmazonWebService::DrawScope scope(
        [&](engine::LogLevel, const std::string& line) { lines.push_back(line); }, wallClock.micros,
        &http, stop.get_token());
    item = AmazonWebService::getItemRandom(GamePref::CATEGORI_Books, "en");
  });
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (standIn->stats()["inFlight"].get<int>() < 1 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const auto asked = std::chrono::steady_clock::now();
  stop.request_stop();
  draw.join();
  EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(1000));
  EXPECT_FALSE(item);
  EXPECT_EQ(searches(), 1);
  // A cancelled request is no failure of the service.
  EXPECT_EQ(AmazonWebService::failedRequests.load(), 0);
  EXPECT_EQ(AmazonWebService::failedDraws.load(), 0);
  // The stand-in sees the client go and ends its answer.
  while (standIn->stats()["cancelled"].get<int>() < 1 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(standIn->stats()["cancelled"], 1);
}

TEST_F(AmazonStandInTest, AnAbandonedDrawStopsBeforeItsNextRequest) {
  standIn->stop();
  std::stop_source stop;
  stop.request_stop();
  std::vector<std::string> lines;
  AmazonWebService::DrawScope scope(
      [&](engine::LogLevel, const std::string& line) { lines.push_back(line); }, wallClock.micros,
      &http, stop.get_token());
  EXPECT_FALSE(AmazonWebService::getItemRandom(GamePref::CATEGORI_Books, "en"));
  EXPECT_EQ(lines, std::vector<std::string>{"AmazonWebService: draw abandoned"});
  // Lines of a draw on a loader thread go to its sink, not to the game's log.
  EXPECT_FALSE(logHas("draw abandoned"));
}

TEST_F(AmazonStandInTest, LookupsAreSignedAndFetchedTheSameWay) {
  AmazonWebService::idioma = "en";
  auto item = AmazonWebService::getXmlFromWebService(
      AmazonWebService::queryItemLookup("B00TEST123", "Large"));
  ASSERT_TRUE(item);
  EXPECT_EQ(
      AmazonWebService::consultaXPathElement(*item, "a:Items/a:Item/a:ItemAttributes/a:Title"),
      "Looked-up item B00TEST123");
  AmazonWebService::idioma = "es";
  auto nodes = AmazonWebService::getXmlFromWebService(
      AmazonWebService::queryGetAllBrowseNodes("5940100031"));
  ASSERT_TRUE(nodes);
  EXPECT_EQ(AmazonWebService::consultaXPathElements(
                *nodes, "a:BrowseNodes/a:BrowseNode/a:Children/a:BrowseNode/a:BrowseNodeId"),
            std::vector<std::string>{"59401000311"});
  const nlohmann::json stats = standIn->stats();
  EXPECT_EQ(stats["lookups"], 1);
  EXPECT_EQ(stats["nodeLookups"], 1);
  EXPECT_EQ(stats["badSignatures"], 0);
}

}  // namespace
}  // namespace valomir
