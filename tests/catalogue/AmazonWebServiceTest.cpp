// The live client without the network: page and position, node draws, queries, signing,
// the marketplace choice, reading items from search answers, the recent lists, settings.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <thread>

#include "catalogue/AmazonData.h"
#include "catalogue/AmazonWebService.h"
#include "catalogue/LiveBackoff.h"
#include "core/GamePref.h"
#include "engine/Codec.h"
#include "tests/game/GameBaseFixture.h"

namespace valomir {
namespace {

const char* kNs = "http://webservices.amazon.com/AWSECommerceService/2011-08-01";

// A search answer holding the given <Item> bodies.
std::string answer(const std::vector<std::string>& items) {
  std::string out = std::string("<?xml version=\"1.0\"?><ItemSearchResponse xmlns=\"") + kNs +
                    "\"><OperationRequest><Arguments><Argument Name=\"Signature\" "
                    "Value=\"c2lnbmVk+/=\"/></Arguments></OperationRequest><Items>";
  for (const auto& item : items) out += "<Item>" + item + "</Item>";
  return out + "</Items></ItemSearchResponse>";
}

// A usable item body; `attrs` go into ItemAttributes.
std::string goodItem(const std::string& asin, const std::string& attrs = "",
                     const std::string& price =
                         "<Amount>1299</Amount><CurrencyCode>USD</CurrencyCode>"
                         "<FormattedPrice>$12.99</FormattedPrice>") {
  return "<ASIN>" + asin + "</ASIN><DetailPageURL>https://shop.example/dp/" + asin +
         "</DetailPageURL><LargeImage><URL>https://img.example/" + asin +
         ".jpg</URL></LargeImage><ItemAttributes>" + attrs + "<Title>Thing " + asin +
         "</Title></ItemAttributes><Offers><Offer><OfferListing><Price>" + price +
         "</Price></OfferListing></Offer></Offers>";
}

class AmazonWebServiceTest : public test::GameBaseFixture {
 protected:
  void SetUp() override {
    GameBaseFixture::SetUp();
    AmazonWebService::reset();
    wallClock.micros = 1'456'855'509'000'000;  // 2016-03-01T18:05:09Z
  }
  void TearDown() override {
    AmazonWebService::reset();
    GameBaseFixture::TearDown();
  }
  // The six settings in the shapes the service uses; set without registering them with the
  // log, so a test that greps the log sees any leak unmasked.
  void configure(const std::string& secret = "wJalrXUtnFEMI+K7MDENG/bPxRfiCYEXAMPLEKEY") {
    settings.set("publicKey", "AKIAIOSFODNN7EXAMPLE");
    settings.set("secretKey", secret);
    settings.set("associateTagUS", "valomirus-20");
    settings.set("associateTagES", "valom-21");
    settings.set("localPointUS", "webservices.amazon.com");
    settings.set("localPointES", "webservices.amazon.es:8443");
    ASSERT_TRUE(AmazonWebService::loadSettings()) << AmazonWebService::unavailableReason();
  }
};

TEST_F(AmazonWebServiceTest, ResultNumbersMapToPageAndPosition) {
  const struct {
    int a, page, position;
  } cases[] = {{1, 1, 1},  {3, 1, 3},   {9, 1, 9},  {10, 1, 10}, {11, 2, 1},
               {25, 3, 5}, {30, 3, 10}, {41, 5, 1}, {50, 5, 10}};
  for (const auto& c : cases) {
    EXPECT_EQ(AmazonWebService::paginaPosicio(c.a), std::make_pair(c.page, c.position)) << c.a;
  }
}

TEST_F(AmazonWebServiceTest, DrawnResultsStayOnTheirPagesAndAtMostFifty) {
  std::set<int> positions, pages;
  for (int i = 0; i < 600; ++i) {
    const auto [page, position] = AmazonWebService::getPaginaPosicioItem(10);
    EXPECT_EQ(page, 1);
    positions.insert(position);
  }
  EXPECT_EQ(positions, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  for (int i = 0; i < 600; ++i) {
    const auto [page, position] = AmazonWebService::getPaginaPosicioItem(73);
    EXPECT_GE(position, 1);
    EXPECT_LE(position, 10);
    pages.insert(page);
  }
  EXPECT_EQ(pages, (std::set<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(AmazonWebService::getPaginaPosicioItem(1), std::make_pair(1, 1));
}

TEST_F(AmazonWebServiceTest, SmallNodeTablesMayRepeatAndRecordNothing) {
  AmazonWebService::idioma = "en";
  AmazonWebService::lastNodeBrowses = {5, 6, 7};
  bool repeated = false;
  int previous = -1;
  for (int i = 0; i < 200; ++i) {
    const int position = AmazonWebService::getRandomNode(GamePref::CATEGORI_OfficeProducts);
    EXPECT_GE(position, 0);
    EXPECT_LT(position, 3);
    repeated = repeated || position == previous;
    previous = position;
  }
  EXPECT_TRUE(repeated);
  EXPECT_EQ(AmazonWebService::lastNodeBrowses, (std::vector<int>{5, 6, 7}));
  EXPECT_EQ(AmazonWebService::getRandomNode(GamePref::CATEGORI_SportingGoods), 0);
}

TEST_F(AmazonWebServiceTest, AFourNodeTableWithThreeRecordedGivesTheFourth) {
  AmazonWebService::idioma = "es";
  for (int i = 0; i < 30; ++i) {
    AmazonWebService::lastNodeBrowses = {2, 0, 1};
    EXPECT_EQ(AmazonWebService::getRandomNode(GamePref::CATEGORI_Tools), 3);
    EXPECT_EQ(AmazonWebService::lastNodeBrowses, (std::vector<int>{0, 1, 3}));
  }
}

TEST_F(AmazonWebServiceTest, LargerTablesAvoidTheLastThreeDrawsOfAnyCategory) {
  std::vector<int> drawn;
  const int categories[] = {GamePref::CATEGORI_Books, GamePref::CATEGORI_Beauty,
                            GamePref::CATEGORI_Watches, GamePref::CATEGORI_SportingGoods};
  for (int i = 0; i < 400; ++i) {
    AmazonWebService::idioma = i % 3 == 0 ? "en" : "es";
    const int category = categories[i % 4];
    if (AmazonWebService::idioma == "en" && AmazonData::getNodeBrowse("en", category)->size() < 4)
      continue;
    const int position = AmazonWebService::getRandomNode(category);
    for (std::size_t back = 1; back <= 3 && back <= drawn.size(); ++back)
      EXPECT_NE(position, drawn[drawn.size() - back]) << "draw " << i;
    drawn.push_back(position);
    EXPECT_LE(AmazonWebService::lastNodeBrowses.size(), 3u);
  }
}

TEST_F(AmazonWebServiceTest, SearchQueryInCanonicalOrderWithEscapedTimestamp) {
  configure();
  AmazonWebService::idioma = "en";
  EXPECT_EQ(AmazonWebService::queryItemSearch("Books", "", "1", "4366"),
            "AWSAccessKeyId=AKIAIOSFODNN7EXAMPLE&AssociateTag=valomirus-20&Available=Available"
            "&BrowseNode=4366&ItemPage=1&MerchantId=Amazon&Operation=ItemSearch"
            "&ResponseGroup=Large&SearchIndex=Books&Service=AWSECommerceService&Sort="
            "&Timestamp=2016-03-01T18%3A05%3A09Z");
  AmazonWebService::idioma = "es";
  const std::string es =
      AmazonWebService::queryItemSearch("DVD", AmazonData::getSort("es", 8), "1", "916701031");
  EXPECT_NE(es.find("&AssociateTag=valom-21&"), std::string::npos) << es;
  EXPECT_NE(es.find("&Sort=relevancerank&Timestamp="), std::string::npos) << es;
  AmazonWebService::idioma = "fr";
  const std::string fr = AmazonWebService::queryItemSearch(*AmazonData::getCategory("fr", 1),
                                                           AmazonData::getSort("fr", 2), "1", "1");
  EXPECT_NE(fr.find("&AssociateTag=valom-21&"), std::string::npos) << fr;
  EXPECT_NE(fr.find("&SearchIndex=Books&"), std::string::npos) << fr;
  EXPECT_NE(fr.find("&Sort=&Timestamp="), std::string::npos) << fr;
}

TEST_F(AmazonWebServiceTest, ARowWithoutANodeSearchesItsDescriptionInByteOrder) {
  configure();
  AmazonWebService::idioma = "es";
  // No BrowseNode at all; Keywords between ItemPage and MerchantId, escaped like the rest.
  EXPECT_EQ(AmazonWebService::queryItemSearch("Books", "relevancerank", "1", "",
                                              "Arte, cine y fotografía"),
            "AWSAccessKeyId=AKIAIOSFODNN7EXAMPLE&AssociateTag=valom-21&Available=Available"
            "&ItemPage=1&Keywords=Arte%2C%20cine%20y%20fotograf%C3%ADa&MerchantId=Amazon"
            "&Operation=ItemSearch&ResponseGroup=Large&SearchIndex=Books"
            "&Service=AWSECommerceService&Sort=relevancerank&Timestamp=2016-03-01T18%3A05%3A09Z");
}

TEST(LiveBackoffTest, PausesDoubleFromHalfASecondUpToAMinuteAndHonourRetryAfter) {
  struct Case {
    int streak;
    double jitter;
    std::optional<double> retryAfter;
    double expected;
  };
  const Case cases[] = {
      {0, 0.0, std::nullopt, 0.0},
      {1, 0.0, std::nullopt, 0.5},
      {2, 0.0, std::nullopt, 1.0},
      {3, 0.0, std::nullopt, 2.0},
      {7, 0.0, std::nullopt, 32.0},
      {8, 0.0, std::nullopt, 60.0},
      {500, 0.0, std::nullopt, 60.0},
      // Jitter makes a pause up to a quarter longer, never past the ceiling.
      {1, 1.0, std::nullopt, 0.625},
      {3, 0.5, std::nullopt, 2.25},
      {7, 1.0, std::nullopt, 40.0},
      {8, 1.0, std::nullopt, 60.0},
      // The service's own wait wins when it is longer, up to 15 minutes.
      {1, 0.0, 5.0, 5.0},
      {8, 0.0, 120.0, 120.0},
      {3, 0.0, 1.0, 2.0},
      {1, 0.0, 86400.0, 900.0},
      {1, 0.0, -3.0, 0.5},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(LiveBackoff::delaySeconds(c.streak, c.jitter, c.retryAfter), c.expected)
        << c.streak << " " << c.jitter;
}

TEST(LiveBackoffTest, AStreakDelaysTheNextTurnASuccessEndsItAndAStopCutsTheWait) {
  LiveBackoff backoff;
  std::stop_source never;
  EXPECT_TRUE(backoff.waitTurn(never.get_token()));
  backoff.failed(0.0, 30.0);
  EXPECT_EQ(backoff.streak(), 1);
  EXPECT_GT(backoff.remaining(), std::chrono::seconds(29));
  std::stop_source stop;
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    stop.request_stop();
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(backoff.waitTurn(stop.get_token()));
  stopper.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  backoff.succeeded();
  EXPECT_EQ(backoff.streak(), 0);
  EXPECT_EQ(backoff.remaining(), LiveBackoff::Clock::duration::zero());
  EXPECT_TRUE(backoff.waitTurn(never.get_token()));
}

TEST_F(AmazonWebServiceTest, TimestampsAreUtcSecondsInTheServiceFormat) {
  EXPECT_EQ(AmazonWebService::formatTimestamp(1'456'855'509'999'999), "2016-03-01T18:05:09Z");
  EXPECT_EQ(AmazonWebService::formatTimestamp(0), "1970-01-01T00:00:00Z");
  EXPECT_EQ(engine::percentEscape(AmazonWebService::timestamp()), "2016-03-01T18%3A05%3A09Z");
}

TEST_F(AmazonWebServiceTest, LookupQueriesEscapeWhatTheCallerHandsIn) {
  configure();
  AmazonWebService::idioma = "en";
  EXPECT_EQ(AmazonWebService::queryItemLookup("0679722769", "Images,Offers"),
            "AWSAccessKeyId=AKIAIOSFODNN7EXAMPLE&AssociateTag=valomirus-20&ItemId=0679722769"
            "&Operation=ItemLookup&ResponseGroup=Images%2COffers&Service=AWSECommerceService"
            "&Timestamp=2016-03-01T18%3A05%3A09Z");
  // A value from outside cannot add parameters of its own.
  const std::string nodes = AmazonWebService::queryGetAllBrowseNodes("1&Operation=Other");
  EXPECT_EQ(nodes,
            "AWSAccessKeyId=AKIAIOSFODNN7EXAMPLE&AssociateTag=valomirus-20"
            "&BrowseNodeId=1%26Operation%3DOther&Operation=BrowseNodeLookup"
            "&Service=AWSECommerceService&Timestamp=2016-03-01T18%3A05%3A09Z");
}

TEST_F(AmazonWebServiceTest, SignatureMatchesThePublishedExampleOfTheService) {
  configure("1234567890");
  const std::string query =
      "AWSAccessKeyId=AKIAIOSFODNN7EXAMPLE&AssociateTag=mytag-20&ItemId=0679722769"
      "&Operation=ItemLookup&ResponseGroup=Images%2CItemAttributes%2COffers%2CReviews"
      "&Service=AWSECommerceService&Timestamp=2014-08-18T12%3A00%3A00Z&Version=2013-08-01";
  EXPECT_EQ(AmazonWebService::signature("webservices.amazon.com", query),
            "j7bZM0LXZ9eXeZruTqWm2DIvDYVUU3wxPPpp+iXxzQc=");
  AmazonWebService::idioma = "en";
  EXPECT_EQ(AmazonWebService::addSignatureToQuery(query),
            "https://webservices.amazon.com/onca/xml?" + query +
                "&Signature=j7bZM0LXZ9eXeZruTqWm2DIvDYVUU3wxPPpp%2BiXxzQc%3D");
}

TEST_F(AmazonWebServiceTest, SignedAddressEscapesSlashPlusAndEqualsAndSignsTheHostWithPort) {
  configure();
  AmazonWebService::idioma = "es";
  bool sawSlash = false, sawPlus = false;
  for (int page = 1; page < 200 && !(sawSlash && sawPlus); ++page) {
    const std::string query =
        AmazonWebService::queryItemSearch("Books", "", std::to_string(page), "1");
    const std::string sig = AmazonWebService::signature("webservices.amazon.es:8443", query);
    const std::string url = AmazonWebService::addSignatureToQuery(query);
    ASSERT_EQ(url, "https://webservices.amazon.es:8443/onca/xml?" + query +
                       "&Signature=" + engine::percentEscape(sig));
    const std::string sent = url.substr(url.find("&Signature=") + 11);
    EXPECT_EQ(sent.find_first_of("+/="), std::string::npos) << sent;
    EXPECT_EQ(sent.substr(sent.size() - 3), "%3D");
    if (sig.find('/') != std::string::npos) {
      sawSlash = true;
      EXPECT_NE(sent.find("%2F"), std::string::npos);
    }
    if (sig.find('+') != std::string::npos) {
      sawPlus = true;
      EXPECT_NE(sent.find("%2B"), std::string::npos);
    }
  }
  EXPECT_TRUE(sawSlash && sawPlus);
}

TEST_F(AmazonWebServiceTest, TheLanguageChoosesEndpointAndTag) {
  configure();
  const struct {
    const char* idioma;
    const char* host;
    const char* tag;
  } cases[] = {{"en", "webservices.amazon.com", "valomirus-20"},
               {"es", "webservices.amazon.es:8443", "valom-21"},
               {"fr", "webservices.amazon.es:8443", "valom-21"},
               {"", "webservices.amazon.es:8443", "valom-21"}};
  for (const auto& c : cases) {
    AmazonWebService::idioma = c.idioma;
    EXPECT_EQ(AmazonWebService::getLocalPoint(), c.host) << c.idioma;
    EXPECT_EQ(AmazonWebService::getAssociateTag(), c.tag) << c.idioma;
  }
  settings.set("liveScheme", "http");
  configure();
  AmazonWebService::idioma = "en";
  EXPECT_EQ(AmazonWebService::addSignatureToQuery("A=1").rfind(
                "http://webservices.amazon.com/onca/xml?A=1&Signature=", 0),
            0u);
}

TEST_F(AmazonWebServiceTest, AnItemIsReadWithItsPriceInUnitsAndItsNodeAsCategory) {
  const std::string doc = answer({goodItem("B0001"), goodItem("B0002")});
  auto item = AmazonWebService::getItem(doc, 2, GamePref::CATEGORI_Toys, "Puzzles");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->asin(), "B0002");
  EXPECT_EQ(item->titol(), "Thing B0002");
  EXPECT_EQ(item->category(), "Puzzles");
  EXPECT_EQ(item->category_int(), GamePref::CATEGORI_Toys);
  EXPECT_EQ(item->url(), "https://shop.example/dp/B0002");
  EXPECT_EQ(item->imatge(), "https://img.example/B0002.jpg");
  EXPECT_FLOAT_EQ(item->preu(), 12.99f);
  EXPECT_EQ(item->moneda(), "USD");
  // getItem alone records nothing; the draw does, once it delivers.
  EXPECT_TRUE(AmazonWebService::lastASINS.empty());
}

TEST_F(AmazonWebServiceTest, AnOfferWithoutAmountTakesAllThreeFromTheListPrice) {
  const std::string item =
      "<ASIN>B0LIST</ASIN><DetailPageURL>https://p/1</DetailPageURL><ImageSets><ImageSet>"
      "<LargeImage><URL>https://img/first.jpg</URL></LargeImage></ImageSet><ImageSet><LargeImage>"
      "<URL>https://img/second.jpg</URL></LargeImage></ImageSet></ImageSets><ItemAttributes>"
      "<Title>Listed</Title><ListPrice><Amount>2500</Amount><CurrencyCode>EUR</CurrencyCode>"
      "<FormattedPrice>EUR 25,00</FormattedPrice></ListPrice></ItemAttributes><Offers><Offer>"
      "<OfferListing><Price><CurrencyCode>USD</CurrencyCode><FormattedPrice>$9.99</FormattedPrice>"
      "</Price></OfferListing></Offer></Offers>";
  auto read = AmazonWebService::getItem(answer({item}), 1, GamePref::CATEGORI_Kitchen, "Baño");
  ASSERT_TRUE(read);
  EXPECT_FLOAT_EQ(read->preu(), 25.0f);
  EXPECT_EQ(read->moneda(), "EUR");
  // No large picture of its own: the first image set's.
  EXPECT_EQ(read->imatge(), "https://img/first.jpg");
}

TEST_F(AmazonWebServiceTest, TitlesGainTheLinesOfTheirCategory) {
  const std::string full =
      "<Artist>The Band</Artist><Author>First Author</Author><Author>Second</Author>"
      "<Binding>Audio CD</Binding>";
  const std::string noArtist = "<Artist></Artist><Binding>Vinyl</Binding>";
  const struct {
    int category;
    std::string attrs;
    std::string title;
  } cases[] = {
      {GamePref::CATEGORI_Music, full, "Thing B1\nThe Band\nAudio CD"},
      {GamePref::CATEGORI_Music, noArtist, "Thing B1\nVinyl"},
      {GamePref::CATEGORI_DVD, full, "Thing B1\nAudio CD"},
      {GamePref::CATEGORI_Books, full, "Thing B1\nFirst Author"},
      {GamePref::CATEGORI_Toys, full, "Thing B1"},
      {GamePref::CATEGORI_Books, "", "Thing B1"},
  };
  for (const auto& c : cases) {
    auto item = AmazonWebService::getItem(answer({goodItem("B1", c.attrs)}), 1, c.category, "x");
    ASSERT_TRUE(item) << c.category;
    EXPECT_EQ(item->titol(), c.title) << c.category;
  }
}

TEST_F(AmazonWebServiceTest, ItemsLackingAnythingTheGameShowsAreRefusedAndLogged) {
  const std::string price =
      "<Amount>1299</Amount><CurrencyCode>USD</CurrencyCode><FormattedPrice>$12.99</"
      "FormattedPrice>";
  auto without = [&](const std::string& part) {
    std::string item = goodItem("BMISS");
    const std::size_t at = item.find(part);
    EXPECT_NE(at, std::string::npos) << part;
    return item.erase(at, part.size());
  };
  const std::string cases[] = {
      without("<DetailPageURL>https://shop.example/dp/BMISS</DetailPageURL>"),
      without("<Title>Thing BMISS</Title>"),
      without("<Amount>1299</Amount>"),
      without("<FormattedPrice>$12.99</FormattedPrice>"),
      without("<CurrencyCode>USD</CurrencyCode>"),
      without("<LargeImage><URL>https://img.example/BMISS.jpg</URL></LargeImage>"),
  };
  int n = 0;
  for (const std::string& item : cases) {
    SCOPED_TRACE(n++);
    EXPECT_FALSE(AmazonWebService::getItem(answer({item}), 1, GamePref::CATEGORI_Tools, "x"));
  }
  EXPECT_EQ(logCount("FALTA ALGUN PARÀMETRE\nDetailPageURL: "), 6);
  EXPECT_EQ(logCount("*ERROR: BMISS"), 6);
  // The echoed request is not part of what is logged.
  EXPECT_FALSE(logHas("c2lnbmVk"));
}

TEST_F(AmazonWebServiceTest, KindleBooksEmptyPositionsAndRecentProductsAreRefused) {
  const std::string kindle = goodItem("BKINDLE", "<Format>eBook Kindle</Format>");
  const std::string other = goodItem("BOTHER", "<Format>Kindle eBook</Format>");
  const std::string doc = answer({kindle, other});
  EXPECT_TRUE(AmazonWebService::isKindle(doc, "BKINDLE", 1));
  EXPECT_FALSE(AmazonWebService::isKindle(doc, "BOTHER", 2));
  EXPECT_FALSE(AmazonWebService::getItem(doc, 1, GamePref::CATEGORI_Books, "x"));
  EXPECT_TRUE(logHas("És kindle BKINDLE"));
  EXPECT_TRUE(AmazonWebService::getItem(doc, 2, GamePref::CATEGORI_Books, "x"));

  // Fewer results than the drawn position.
  EXPECT_FALSE(AmazonWebService::getItem(doc, 7, GamePref::CATEGORI_Books, "x"));
  EXPECT_TRUE(logHas("REPETIT o NULL: no item at 7"));
  EXPECT_TRUE(logHas("*ERROR: "));

  AmazonWebService::addAsin("BOTHER");
  EXPECT_FALSE(AmazonWebService::getItem(doc, 2, GamePref::CATEGORI_Books, "x"));
  EXPECT_TRUE(logHas("*ERROR: BOTHER"));
}

TEST_F(AmazonWebServiceTest, AnswersThatAreNotXmlOrHaveNoNumberForAPriceThrow) {
  EXPECT_THROW(AmazonWebService::getItem("<html><body>busy", 1, 2, "x"), std::runtime_error);
  EXPECT_THROW(AmazonWebService::consultaXPathElement("not xml", "a:Items"), std::runtime_error);
  const std::string price =
      "<Amount>12,99</Amount><CurrencyCode>USD</CurrencyCode><FormattedPrice>x</FormattedPrice>";
  EXPECT_THROW(AmazonWebService::getItem(answer({goodItem("B1", "", price)}), 1, 2, "x"),
               std::runtime_error);
}

TEST_F(AmazonWebServiceTest, LookupsBindThePrefixAndReadFromTheResponseElement) {
  const std::string doc = answer({goodItem("B1"), goodItem("B2"), goodItem("B3")});
  EXPECT_EQ(AmazonWebService::consultaXPathElement(doc, "a:Items/a:Item[3]/a:ASIN"), "B3");
  EXPECT_EQ(AmazonWebService::consultaXPathElements(doc, "a:Items/a:Item/a:ASIN"),
            (std::vector<std::string>{"B1", "B2", "B3"}));
  EXPECT_EQ(AmazonWebService::consultaXPathElement(doc, "a:Items/a:Item[4]/a:ASIN"), "");
  EXPECT_EQ(AmazonWebService::consultaXPathElement(doc, "Items/Item[1]/ASIN"), "");
}

TEST_F(AmazonWebServiceTest, ADeliveryIsRefusedForNineDeliveriesAndNotTheTenth) {
  for (int i = 1; i <= 9; ++i) AmazonWebService::addAsin("A" + std::to_string(i));
  EXPECT_TRUE(AmazonWebService::esRepetit("A1"));
  EXPECT_TRUE(AmazonWebService::esRepetit("A9"));
  EXPECT_FALSE(AmazonWebService::esRepetit("a1"));
  AmazonWebService::addAsin("A10");
  EXPECT_FALSE(AmazonWebService::esRepetit("A1"));
  EXPECT_TRUE(AmazonWebService::esRepetit("A2"));
  EXPECT_EQ(AmazonWebService::lastASINS.size(), 9u);
  EXPECT_EQ(AmazonWebService::lastASINS.front(), "A2");
}

TEST_F(AmazonWebServiceTest, WithoutSettingsTheSourceIsUnavailableAndSaysWhatIsMissing) {
  EXPECT_FALSE(AmazonWebService::isAvailable());
  EXPECT_NE(AmazonWebService::unavailableReason().find("secretKey"), std::string::npos);
  EXPECT_FALSE(AmazonWebService::hasProducts(GamePref::CATEGORI_Books, "es"));
  EXPECT_FALSE(AmazonWebService::getItemRandom(GamePref::CATEGORI_Books, "es"));
  EXPECT_TRUE(logHas("live products are unavailable (missing settings: publicKey, secretKey"));

  settings.set("publicKey", "AKIAIOSFODNN7EXAMPLE");
  settings.set("secretKey", "s3cr3t+value");
  settings.set("associateTagUS", "valomirus-20");
  settings.set("associateTagES", "valom-21");
  settings.set("localPointUS", "evil.example/steal?x=");
  settings.set("localPointES", "webservices.amazon.es");
  EXPECT_FALSE(AmazonWebService::loadSettings());
  EXPECT_EQ(AmazonWebService::unavailableReason(), "malformed settings: localPointUS");
  EXPECT_FALSE(AmazonWebService::secretKey);
  for (const std::string& line : log.all()) {
    EXPECT_EQ(line.find("s3cr3t"), std::string::npos) << line;
    EXPECT_EQ(line.find("evil.example"), std::string::npos) << line;
  }
}

TEST_F(AmazonWebServiceTest, CategoriesWithoutLiveNodesAreNotServed) {
  configure();
  EXPECT_FALSE(AmazonWebService::hasProducts(GamePref::CATEGORI_Apparel, "en"));
  EXPECT_FALSE(AmazonWebService::hasProducts(GamePref::CATEGORI_Watches, "en"));
  EXPECT_TRUE(AmazonWebService::hasProducts(GamePref::CATEGORI_Watches, "es"));
  EXPECT_TRUE(AmazonWebService::hasProducts(GamePref::CATEGORI_all, "en"));
  EXPECT_FALSE(AmazonWebService::hasProducts(21, "es"));
  EXPECT_FALSE(AmazonWebService::getItemRandom(GamePref::CATEGORI_Jewelry, "en"));
  EXPECT_FALSE(AmazonWebService::getItemRandom(-1, "es"));
  EXPECT_TRUE(logHas("has no live products"));
}

TEST_F(AmazonWebServiceTest, LoggedAnswersLoseTheEchoedRequest) {
  configure();
  const std::string doc =
      "<R><OperationRequest><Arguments><Argument Name=\"AWSAccessKeyId\" "
      "Value=\"AKIAIOSFODNN7EXAMPLE\"/><Argument Name=\"Signature\" Value=\"abc+/=\"/>"
      "</Arguments></OperationRequest><Items>AKIAIOSFODNN7EXAMPLE kept?</Items></R>";
  EXPECT_EQ(AmazonWebService::redactAnswer(doc),
            "<R><OperationRequest/><Items>*** kept?</Items></R>");
}

}  // namespace
}  // namespace valomir
