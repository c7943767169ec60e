// The category and browse-node catalogue: table sizes per marketplace, the rows the game's
// design fixes, the shape of every id and description, and the lookups at their edges.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "catalogue/AmazonData.h"

namespace valomir {
namespace {

// Pins the product catalogue's tables to expected values, so a lost, added or reordered row fails
// a test. kRows holds the expected search index and node count of each category in the US and
// Spanish marketplaces, and FixedRow lists hold single entries by position. The tests share no
// mutable state and can run in any order, since they only read AmazonData's static lookups.
// Category numbers start at 1 for node lookups, while getCategory and positions within a table
// count from 0.
struct CategoryRow {
  int category;
  const char* indexUS;
  std::size_t nodesUS;
  const char* indexES;
  std::size_t nodesES;
};

// The US counts add up to 198 and the Spanish ones to 256, the totals checked separately below, so
// a changed count here has to be matched there. A count of 0 means a table that exists but is
// empty, not a missing one.
const CategoryRow kRows[] = {
    {1, "Apparel", 0, "Apparel", 6},
    {2, "Books", 31, "Books", 28},
    {3, "PCHardware", 8, "PCHardware", 14},
    {4, "Toys", 14, "Toys", 17},
    {5, "Automotive", 13, "Automotive", 11},
    {6, "Baby", 14, "Baby", 16},
    {7, "Beauty", 8, "Beauty", 7},
    {8, "Movies", 2, "DVD", 2},
    {9, "Grocery", 24, "Grocery", 26},
    {10, "HealthPersonalCare", 11, "HealthPersonalCare", 11},
    {11, "Fashion", 0, "Jewelry", 5},
    {12, "HomeGarden", 10, "Kitchen", 14},
    {13, "HomeGarden", 2, "Lighting", 6},
    {14, "Luggage", 10, "Luggage", 10},
    {15, "Music", 27, "Music", 21},
    {16, "MusicalInstruments", 14, "MusicalInstruments", 9},
    {17, "OfficeProducts", 3, "OfficeProducts", 8},
    {18, "SportingGoods", 1, "SportingGoods", 37},
    {19, "Tools", 6, "Tools", 4},
    {20, "Watches", 0, "Watches", 4},
};

// UTF-8 code points, the unit the 55-character limit of a description counts.
std::size_t codePoints(const std::string& text) {
  std::size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx, so skipping them counts one per character.
  // "Niño" is 5 bytes but counts 4, because the second byte of ñ, 0xB1, masks to 0x80.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

TEST(AmazonDataTest, EveryCategoryHasItsSearchIndexAndNodeCountInBothMarketplaces) {
  for (const CategoryRow& row : kRows) {
    SCOPED_TRACE(row.category);
    // getCategory takes a zero-based index: category 8 is looked up as 7 and gives "Movies" in
    // English and "DVD" in Spanish.
    EXPECT_EQ(AmazonData::getCategory("en", row.category - 1), row.indexUS);
    EXPECT_EQ(AmazonData::getCategory("es", row.category - 1), row.indexES);
    // A fatal assertion, because the size checks below dereference the pointer; a null ends the
    // whole test, leaving later rows unchecked.
    ASSERT_NE(AmazonData::getNodeBrowse("en", row.category), nullptr);
    ASSERT_NE(AmazonData::getNodeBrowse("es", row.category), nullptr);
    EXPECT_EQ(AmazonData::getNodeBrowse("en", row.category)->size(), row.nodesUS);
    EXPECT_EQ(AmazonData::getNodeBrowse("es", row.category)->size(), row.nodesES);
  }
}

TEST(AmazonDataTest, MarketplaceTotalsAre198And256) {
  std::size_t us = 0, es = 0;
  for (int c = 1; c <= 20; ++c) {
    us += AmazonData::getNodeBrowse("en", c)->size();
    es += AmazonData::getNodeBrowse("es", c)->size();
  }
  EXPECT_EQ(us, 198u);
  EXPECT_EQ(es, 256u);
}

// One expected entry: position is the zero-based place in the category's table, and a null id
// leaves the id unchecked so that only the description is compared.
struct FixedRow {
  const char* idioma;
  int category;
  int position;
  const char* id;
  const char* desc;
};

TEST(AmazonDataTest, FixedRowsStandWhereTheyBelong) {
  const FixedRow rows[] = {
      {"en", 2, 0, "1", "Arts & Photography"},
      {"en", 2, 30, "27", "Travel"},
      {"en", 8, 0, "2649512011", "Movies"},
      {"en", 8, 1, "2649513011", "TV"},
      {"en", 13, 0, "322525011", "Light Bulbs"},
      {"en", 13, 1, "495224", "Lighting & Ceiling Fans"},
      {"en", 18, 0, "706814011", "Outdoor Recreation"},
      {"en", 4, 0, "196601011", "Baby & Toddler Toys"},
      {"en", 6, 0, "196601011", "Baby & Toddler Toys"},
      {"es", 8, 0, "916701031", "Películas"},
      {"es", 8, 1, "665293031", "TV"},
      {"es", 20, 0, "10117368031", "Hombre"},
      {"es", 20, 1, "10117375031", "Mujer"},
      {"es", 20, 2, "10117360031", "Niño"},
      {"es", 20, 3, "10117364031", "Niña"},
      {"es", 10, 0, "6479276031", "Accesorios para fumar"},
      {"es", 19, 0, "5940100031", "Cortacéspedes y herramientas eléctricas para exteriores"},
      // First and last rows of a few longer tables, in the order the player sees them.
      {"en", 15, 26, nullptr, "World Music"},
      {"en", 16, 13, nullptr, "Electronic Music, DJ & Karaoke"},
      {"en", 9, 23, nullptr, "Soups, Stocks & Broths"},
      {"es", 18, 0, nullptr, "Acampada y senderismo"},
      {"es", 18, 36, nullptr, "Voleibol"},
      {"es", 9, 16, nullptr, "Ingredientes para destilación casera de cerveza y vino"},
      {"es", 2, 27, nullptr, "Sociedad y ciencias sociales"},
      {"es", 12, 5, nullptr, "Cubertería, Vajilla y Cristalería"},
  };
  for (const FixedRow& row : rows) {
    SCOPED_TRACE(std::string(row.idioma) + " " + std::to_string(row.category) + " " +
                 std::to_string(row.position));
    if (row.id) {
      EXPECT_EQ(AmazonData::getNodeBrowseId(row.idioma, row.category, row.position), row.id);
    }
    EXPECT_EQ(AmazonData::getNodeBrowseDesc(row.idioma, row.category, row.position), row.desc);
  }
}

// The longest fixed description, the Spanish one starting "Cortacéspedes", is exactly 55 code
// points but 57 bytes, so a limit counted in bytes would reject it.
TEST(AmazonDataTest, OnlyTheFixedIdsAreKnownTheyAreDecimalAndUniqueDescriptionsFit) {
  // Seventeen ids are fixed by the game's design; every other row says it does not know its
  // node instead of carrying an invented one.
  std::map<std::string, std::size_t> known;
  for (const char* idioma : {"en", "es"}) {
    // Fresh for each marketplace, so an id may appear once in both without counting as a
    // duplicate.
    std::map<std::string, int> seen;
    for (int c = 1; c <= 20; ++c) {
      for (const AmazonData::Node& node : *AmazonData::getNodeBrowse(idioma, c)) {
        SCOPED_TRACE(std::string(idioma) + " " + node.id + " " + node.desc);
        EXPECT_FALSE(node.desc.empty());
        EXPECT_LE(codePoints(node.desc), 55u);
        EXPECT_EQ(node.known(), node.id != AmazonData::kUnknownId);
        // Unknown rows all carry the same kUnknownId, so they must be skipped before the
        // uniqueness count, which would otherwise report them as repeats.
        if (!node.known()) continue;
        ++known[idioma];
        EXPECT_LE(node.id.size(), 11u);
        EXPECT_EQ(node.id.find_first_not_of("0123456789"), std::string::npos);
        ++seen[node.id];
      }
    }
    for (const auto& [id, count] : seen) {
      // The one node the store lists under both toys and baby is the same node.
      if (std::string(idioma) == "en" && id == "196601011") {
        EXPECT_EQ(count, 2);
      } else {
        EXPECT_EQ(count, 1) << idioma << " id " << id << " is used twice";
      }
    }
  }
  // Counts rows, not distinct ids: the node shared by toys and baby adds two, so the 9 English
  // rows hold 8 different ids.
  EXPECT_EQ(known["en"], 9u);
  EXPECT_EQ(known["es"], 8u);
  // Rows that are not among the fixed ones have no id.
  EXPECT_EQ(AmazonData::getNodeBrowseId("en", 2, 1), AmazonData::kUnknownId);
  EXPECT_EQ(AmazonData::getNodeBrowseId("es", 1, 0), AmazonData::kUnknownId);
}

TEST(AmazonDataTest, OtherLanguagesUseTheSpanishMarketplace) {
  EXPECT_EQ(AmazonData::getCategory("fr", 1), "Books");
  // Compares addresses, so the fallback must return the Spanish table itself and not an equal
  // copy.
  EXPECT_EQ(AmazonData::getNodeBrowse("fr", 2), &AmazonData::Nodes_ES_Books);
  EXPECT_EQ(AmazonData::getNodeBrowse("fr", 2)->size(), 28u);
  EXPECT_EQ(AmazonData::getCategory("fr", 7), "DVD");
  EXPECT_EQ(AmazonData::getNodeBrowse("", 11), &AmazonData::Nodes_ES_Jewelry);
  // The marketplace test is exact: "EN" is not English.
  EXPECT_EQ(AmazonData::getNodeBrowse("EN", 8), &AmazonData::Nodes_ES_DVD);
}

// A missing table is a null pointer, while the other lookups return a result that tests false.
// Both ends are probed: categories 0 and 21 around the valid 1 to 20, and indexes -1 and 20 around
// 0 to 19.
TEST(AmazonDataTest, LookupsOutsideTheTablesHaveNoEntry) {
  EXPECT_EQ(AmazonData::getNodeBrowse("en", 0), nullptr);
  EXPECT_EQ(AmazonData::getNodeBrowse("es", 21), nullptr);
  EXPECT_EQ(AmazonData::getNodeBrowse("es", -3), nullptr);
  EXPECT_FALSE(AmazonData::getCategory("en", -1));
  EXPECT_FALSE(AmazonData::getCategory("es", 20));
  EXPECT_FALSE(AmazonData::getNodeBrowseId("en", 0, 0));
  EXPECT_FALSE(AmazonData::getNodeBrowseDesc("es", 21, 0));
  // Any position of an empty US table, and one past the end of a full one.
  for (int category : {1, 11, 20}) {
    EXPECT_FALSE(AmazonData::getNodeBrowseId("en", category, 0));
    EXPECT_FALSE(AmazonData::getNodeBrowseDesc("en", category, 0));
  }
  // The US book table has 31 rows, so 30 is its last position and 31 the first outside it.
  EXPECT_TRUE(AmazonData::getNodeBrowseId("en", 2, 30));
  EXPECT_FALSE(AmazonData::getNodeBrowseId("en", 2, 31));
  EXPECT_FALSE(AmazonData::getNodeBrowseDesc("es", 8, -1));
}

// Unlike the table lookups, the sort has no Spanish fallback: "fr" reads Spanish nodes but gets an
// empty sort.
TEST(AmazonDataTest, SortIsRelevanceRankOnlyForSpanish) {
  for (int i = 0; i < 20; ++i) EXPECT_EQ(AmazonData::getSort("es", i), "relevancerank");
  EXPECT_EQ(AmazonData::getSort("en", 2), "");
  EXPECT_EQ(AmazonData::getSort("fr", 2), "");
  EXPECT_EQ(AmazonData::getSort("ca", 0), "");
}

TEST(AmazonDataTest, TwoUsCategoriesShareHomeGardenWithTheirOwnNodes) {
  EXPECT_EQ(AmazonData::getCategory("en", 11), AmazonData::getCategory("en", 12));
  const auto* kitchen = AmazonData::getNodeBrowse("en", 12);
  const auto* lighting = AmazonData::getNodeBrowse("en", 13);
  std::set<std::string> ids;
  for (const auto& n : *kitchen) ids.insert(n.id);
  // This holds because both lighting rows have known ids while the category 12 rows all carry
  // kUnknownId. A lighting row without a known id would match that shared value and fail here.
  for (const auto& n : *lighting) EXPECT_EQ(ids.count(n.id), 0u) << n.id;
}

}  // namespace
}  // namespace valomir
