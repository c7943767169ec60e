// Whole live draws against the local stand-in of the product web service: a good page, a
// wrong signature, a refused connection, throttling, slow answers past the time-out, bodies
// that are not XML or empty, unusable items, repeated products, short pages, and the
// other signed requests. None of them may leave a secret or a signature in the log.
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "catalogue/AmazonData.h"
#include "catalogue/AmazonWebService.h"
#include "core/GamePref.h"
#include "tests/catalogue/AmazonStandIn.h"
#include "tests/game/GameBaseFixture.h"

namespace valomir {
namespace {

class AmazonStandInTest : public test::GameBaseFixture {
 protected:
  void SetUp() override {
    GameBaseFixture::SetUp();
    AmazonWebService::reset();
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
    }
  }
  long searches() { return standIn->stats()["searches"].get<long>(); }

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

TEST_F(AmazonStandInTest, AWrongSignatureGetsTheErrorAnswerUntilTheFetchGivesUp) {
  nlohmann::json wrong = standIn->gameSettings();
  wrong["secretKey"] = "AnotherSecretKeyThatTheServiceDoesNotKnow";
  useSettings(wrong);
  EXPECT_FALSE(AmazonWebService::getItemRandom(GamePref::CATEGORI_Books, "es"));
  EXPECT_EQ(standIn->stats()["badSignatures"], AmazonWebService::MAX_ATTEMPTS);
  EXPECT_EQ(logCount("HTTP status 403 (SignatureDoesNotMatch) intents: "), 100);
  EXPECT_TRUE(logHas("intents: 100"));
  EXPECT_FALSE(logHas("intents: 101"));
  EXPECT_TRUE(logHas("gave up after 100 attempts"));
  EXPECT_FALSE(logHas(wrong["secretKey"].get<std::string>()));
}

TEST_F(AmazonStandInTest, ARefusedConnectionIsTriedAHundredTimesAtOnceThenGivesNothing) {
  const std::string host = standIn->host();
  standIn->stop();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(AmazonWebService::getItemRandom(GamePref::CATEGORI_Music, "en"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_EQ(logCount(" intents: "), 100);
  EXPECT_TRUE(logHas("intents: 100"));
  EXPECT_TRUE(AmazonWebService::lastASINS.empty());
}

TEST_F(AmazonStandInTest, ThrottlingIsRetriedWithTheSameAddress) {
  standIn->setMode("throttle", 3);
  auto item = AmazonWebService::getItemRandom(GamePref::CATEGORI_Toys, "es");
  ASSERT_TRUE(item);
  EXPECT_EQ(logCount("HTTP status 503 (RequestThrottled) intents: "), 3);
  EXPECT_TRUE(logHas("intents: 3"));
  EXPECT_FALSE(logHas("intents: 4"));
  EXPECT_EQ(searches(), 4);
  EXPECT_EQ(standIn->stats()["badSignatures"], 0);
}

TEST_F(AmazonStandInTest, AnAnswerSlowerThanTheTimeOutCountsAsAFailedAttempt) {
  nlohmann::json quick = standIn->gameSettings();
  quick["liveTotalTimeoutMs"] = 300;
  useSettings(quick);
  EXPECT_EQ(AmazonWebService::httpOptions.totalTimeoutMs, 300);
  standIn->setMode("slow", 2, 2000);
  const auto start = std::chrono::steady_clock::now();
  auto item = AmazonWebService::getItemRandom(GamePref::CATEGORI_Beauty, "en");
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(item);
  EXPECT_EQ(logCount(" intents: "), 2);
  EXPECT_TRUE(logHas("intents: 2"));
  // Two time-outs, not two slow answers waited out.
  EXPECT_LT(took, std::chrono::milliseconds(1800));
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
  auto item = AmazonWebService::getItemRandom(GamePref::CATEGORI_Music, "en");
  ASSERT_TRUE(item);
  const std::string asin = item->asin();
  EXPECT_TRUE(asin.size() > 3 &&
              (asin.substr(asin.size() - 3) == "N01" || asin.substr(asin.size() - 3) == "N02"))
      << asin;
  // Every search but the last drew a position past the two results.
  EXPECT_EQ(logCount("REPETIT o NULL"), searches() - 1);
}

TEST_F(AmazonStandInTest, AnAbandonedDrawStopsBeforeItsNextRequest) {
  standIn->stop();
  std::atomic<bool> abandoned{true};
  std::vector<std::string> lines;
  AmazonWebService::DrawScope scope(
      [&](engine::LogLevel, const std::string& line) { lines.push_back(line); }, wallClock.micros,
      &abandoned);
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
