// Made-up prices: their range, their five kinds of ending, the halves-to-even rounding they
// use, and the fixed-point texts every price of the game is written in.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/Random.h"
#include "game/PriceRandom.h"

namespace valomir {
namespace {

// What a made-up price text ends in.
enum class Ending { AnyCents, NinetyNine, WholeTenth, TenthAndFive, TenthAndNine };

TEST(PriceRandom, RoundHalfEvenTable) {
  struct Case {
    float x, rounded;
  };
  const Case cases[] = {{2.5f, 2},
                        {3.5f, 4},
                        {0.5f, 0},
                        {1.5f, 2},
                        {-2.5f, -2},
                        {2.4999f, 2},
                        {2.5001f, 3},
                        {374.5f, 374},
                        {375.5f, 376},
                        {0, 0},
                        {16777215.0f, 16777215.0f}};
  for (const Case& c : cases) EXPECT_EQ(PriceRandom::roundHalfEven(c.x), c.rounded) << c.x;
}

TEST(PriceRandom, FixedTextsTable) {
  struct Case {
    float value;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {12.99f, 2, "12.99"},
      {12.5f, 2, "12.50"},
      {0, 2, "0.00"},
      {8.29f, 2, "8.29"},
      {1234567.0f, 2, "1234567.00"},
      {2.125f, 2, "2.13"},  // an exact half goes away from zero
      {0.995f, 2, "1.00"},  // the float lies just above 0.995
      {1.005f, 2, "1.00"},  // and this one just below 1.005
      {9.999f, 2, "10.00"},
      {84.95f, 0, "85"},
      {84.4f, 0, "84"},
      {50.5f, 0, "51"},
      {100.0f, 0, "100"},
      {-1.5f, 0, "-2"},
      {-0.001f, 2, "0.00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PriceRandom::formatFixed(c.value, c.decimals), c.text) << c.value;
}

TEST(PriceRandom, RealPriceTwentyGivesPricesFromAThirdToThreeTimesWithEveryEnding) {
  engine::Random random(7);
  std::map<Ending, int> seen;
  for (int i = 0; i < 20000; ++i) {
    const std::string text = PriceRandom::createPriceRandom(20.0f, random);
    ASSERT_EQ(text.size() - text.find('.'), 3u) << text << " has two decimals";
    const double value = std::stod(text);
    ASSERT_GE(value, 6.67) << text;
    ASSERT_LE(value, 60.09) << text;
    const std::string cents = text.substr(text.size() - 2);
    if (cents == "99")
      ++seen[Ending::NinetyNine];
    else if (cents[1] == '0')
      ++seen[Ending::WholeTenth];
    else if (cents[1] == '5')
      ++seen[Ending::TenthAndFive];
    else if (cents[1] == '9')
      ++seen[Ending::TenthAndNine];
    else
      ++seen[Ending::AnyCents];
  }
  // Each reshaping is drawn a fifth of the time; any-cents prices fall in every bucket, so
  // only a lower bound holds for each.
  for (Ending e : {Ending::AnyCents, Ending::NinetyNine, Ending::WholeTenth, Ending::TenthAndFive,
                   Ending::TenthAndNine})
    EXPECT_GT(seen[e], 2500) << static_cast<int>(e);
  EXPECT_LT(seen[Ending::AnyCents], 4000 * 7 / 10 + 500) << "any cents: 7 in 10 of a fifth";
}

TEST(PriceRandom, TinyAndZeroPricesStillEnd) {
  engine::Random random(11);
  std::map<std::string, int> zero;
  for (int i = 0; i < 2000; ++i) ++zero[PriceRandom::createPriceRandom(0.0f, random)];
  EXPECT_EQ(zero.size(), 2u);
  EXPECT_GT(zero["0.05"], 0);
  EXPECT_GT(zero["0.09"], 0);

  std::map<std::string, int> cent;
  for (int i = 0; i < 5000; ++i) {
    const std::string text = PriceRandom::createPriceRandom(0.01f, random);
    ASSERT_GE(std::stod(text), 0.01) << text;
    ASSERT_LE(std::stod(text), 0.09) << text;
    ++cent[text];
  }
  // Enough different prices for four different buttons.
  EXPECT_GE(cent.size(), 4u);
  for (const char* expected : {"0.01", "0.02", "0.03", "0.05", "0.09"})
    EXPECT_GT(cent[expected], 0) << expected;

  // A price the lists cannot hold (negative, not a number) is taken as 0 instead of
  // drawing for ever.
  const std::string negative = PriceRandom::createPriceRandom(-5.0f, random);
  EXPECT_TRUE(negative == "0.05" || negative == "0.09") << negative;
  const std::string nan = PriceRandom::createPriceRandom(std::nanf(""), random);
  EXPECT_TRUE(nan == "0.05" || nan == "0.09") << nan;
}

TEST(PriceRandom, TheSameSeedGivesTheSamePrices) {
  engine::Random a(99), b(99);
  for (int i = 0; i < 100; ++i)
    EXPECT_EQ(PriceRandom::createPriceRandom(37.5f, a), PriceRandom::createPriceRandom(37.5f, b));
}

}  // namespace
}  // namespace valomir
