// The product record: currency symbol and log text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/Item.h"

namespace valomir {
namespace {

Item withCurrency(const std::string& moneda, float preu = 12.99f) {
  return Item("B00TEST", "Lamp", "Lighting", 13, "https://example.com/p", "13_lamp", preu, moneda);
}

TEST(ItemTest, CurrencySymbol) {
  struct Case {
    const char* moneda;
    const char* symbol;
  };
  const Case cases[] = {{"USD", "$"}, {"€", "€"},    {"", "€"},   {"EUR", "€"},
                        {"usd", "€"}, {"USD ", "€"}, {"GBP", "€"}};
  for (const auto& c : cases) EXPECT_EQ(withCurrency(c.moneda).getMoneda(), c.symbol) << c.moneda;
}

TEST(ItemTest, CreationOrderReachesTheRightFields) {
  Item item("asin1", "title", "cat text", 7, "url1", "image1", 3.5f, "USD");
  EXPECT_EQ(item.asin(), "asin1");
  EXPECT_EQ(item.titol(), "title");
  EXPECT_EQ(item.category(), "cat text");
  EXPECT_EQ(item.category_int(), 7);
  EXPECT_EQ(item.url(), "url1");
  EXPECT_EQ(item.imatge(), "image1");
  EXPECT_FLOAT_EQ(item.preu(), 3.5f);
  EXPECT_EQ(item.moneda(), "USD");
}

TEST(ItemTest, ToStringForLogs) {
  EXPECT_EQ(withCurrency("USD", 8.29f).toString(),
            "asin: B00TEST\ntítol: Lamp\npreu: 8.29 - USD\nimatge: 13_lamp");
  EXPECT_EQ(withCurrency("€", 10.0f).toString(),
            "asin: B00TEST\ntítol: Lamp\npreu: 10 - €\nimatge: 13_lamp");
}

// A title from a list or an answer is cut to 500 characters (not bytes: a character of
// several bytes is never split), so no outside text can make drawing or memory run away.
TEST(ItemTest, TitlesAreCappedAtFiveHundredCharacters) {
  struct Case {
    std::string title;
    std::size_t characters;
  };
  const std::string euro = "\xE2\x82\xAC";  // three bytes, one character
  std::string euros;
  for (int i = 0; i < 600; ++i) euros += euro;
  const std::vector<Case> cases = {{std::string(300000, 'm'), 500},
                                   {euros, 500},
                                   {std::string(500, 'a'), 500},
                                   {"Short title", 11}};
  for (const Case& c : cases) {
    const Item item("", c.title, "Books", 2, "", "2_1", 9.5f, "EUR");
    std::size_t characters = 0;
    for (unsigned char b : item.titol()) characters += (b & 0xC0) != 0x80 ? 1 : 0;
    EXPECT_EQ(characters, c.characters);
    EXPECT_EQ(c.title.compare(0, item.titol().size(), item.titol()), 0) << "a prefix of the title";
  }
}

}  // namespace
}  // namespace valomir
