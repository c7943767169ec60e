// The product record: currency symbol and log text.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace valomir
