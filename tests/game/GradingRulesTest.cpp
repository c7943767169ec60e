// The grading rule on its own: verdict, points, closeness label and kind of phrase for
// (mode, real price, answer, seconds), one table per mode, with the time points' floor and
// the clock length.
#include <gtest/gtest.h>

#include <string>

#include "core/GamePref.h"
#include "game/Grading.h"

namespace valomir {
namespace {

using Phrase = Grading::Phrase;

struct Case {
  int mode;
  float price;
  float answer;
  bool trueButton;
  int seconds;
  bool right;
  int points;
  const char* closeness;
  Phrase phrase;
};

void expectCases(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    SCOPED_TRACE("mode " + std::to_string(c->mode) + ", price " + std::to_string(c->price) +
                 ", answer " + std::to_string(c->answer) + (c->trueButton ? ", true" : ", false") +
                 ", " + std::to_string(c->seconds) + " s");
    const Grading::Result r =
        Grading::grade(c->mode, c->price, {c->answer, c->trueButton}, c->seconds);
    EXPECT_EQ(r.right, c->right);
    EXPECT_EQ(r.points, c->points);
    EXPECT_EQ(r.closeness, c->closeness);
    EXPECT_EQ(r.phrase, c->phrase);
  }
}

constexpr int kTyped = GamePref::TEMA_JOC_1_NUMBERS;
constexpr int kFour = GamePref::TEMA_JOC_2_4ANWSERS;
constexpr int kTrueFalse = GamePref::TEMA_JOC_3_TRUE_FALSE;
constexpr int kMoreLess = GamePref::TEMA_JOC_4_MORE_OR_LESS;
constexpr int kPair = Grading::kTwoProducts;

TEST(GradingRulesTest, TypedPriceClosenessDecidesVerdictPhraseAndShare) {
  // 1 s into the default 200 s clock the time points are 995.
  const Case cases[] = {
      {kTyped, 20.0f, 20.0f, true, 1, true, 995, "100%", Phrase::Exact},
      {kTyped, 20.0f, 20.01f, true, 1, false, 0, "", Phrase::Pasado},
      {kTyped, 20.0f, 17.0f, true, 1, true, 845, "85%", Phrase::MuyBien},
      // 84.95 % shows as 85 % but grades below the threshold.
      {kTyped, 20.0f, 16.99f, true, 1, true, 845, "85%", Phrase::Bien},
      {kTyped, 20.0f, 14.0f, true, 1, true, 696, "70%", Phrase::Bien},
      {kTyped, 20.0f, 13.99f, true, 1, true, 696, "70%", Phrase::Regular},
      {kTyped, 20.0f, 10.0f, true, 1, true, 497, "50%", Phrase::Regular},
      // Under half is wrong, yet earns its share of the time points.
      {kTyped, 20.0f, 9.0f, true, 1, false, 447, "45%", Phrase::Poco},
      {kTyped, 20.0f, 0.01f, true, 1, false, 0, "0%", Phrase::Poco},
      // The button plays no part in a typed price.
      {kTyped, 20.0f, 17.0f, false, 1, true, 845, "85%", Phrase::MuyBien},
      // A stored mode outside 1 to 4 is graded as a typed price.
      {0, 20.0f, 17.0f, true, 1, true, 845, "85%", Phrase::MuyBien},
      {9, 20.0f, 20.0f, true, 1, true, 995, "100%", Phrase::Exact},
  };
  expectCases(std::begin(cases), std::end(cases));
}

TEST(GradingRulesTest, ChoiceModesScaleTheTimePointsByTheShownPrice) {
  const Case cases[] = {
      {kFour, 12.99f, 12.99f, true, 1, true, 995, "", Phrase::Correcto},
      {kFour, 12.99f, 14.49f, true, 1, false, 0, "", Phrase::Incorrecto},
      // Mode 3: true says the shown price is the real one.
      {kTrueFalse, 10.0f, 10.0f, true, 1, true, 995, "", Phrase::Correcto},
      {kTrueFalse, 10.0f, 10.0f, false, 1, false, 0, "", Phrase::Incorrecto},
      // A made-up 30.00 on a real 10.00, called false: right, three times the time points.
      {kTrueFalse, 10.0f, 30.0f, false, 1, true, 2985, "", Phrase::Correcto},
      {kTrueFalse, 10.0f, 30.0f, true, 1, false, 0, "", Phrase::Incorrecto},
      // Mode 4: true says the real price is at least the shown one.
      {kMoreLess, 20.0f, 10.0f, true, 1, true, 497, "", Phrase::Correcto},
      {kMoreLess, 20.0f, 10.0f, false, 1, false, 0, "", Phrase::Incorrecto},
      {kMoreLess, 10.0f, 20.0f, false, 1, true, 1990, "", Phrase::Correcto},
      {kMoreLess, 10.0f, 20.0f, true, 1, false, 0, "", Phrase::Incorrecto},
      // Equal prices make both buttons right.
      {kMoreLess, 15.0f, 15.0f, true, 1, true, 995, "", Phrase::Correcto},
      {kMoreLess, 15.0f, 15.0f, false, 1, true, 995, "", Phrase::Correcto},
      // A real price of 0 has no ratio: a right answer earns the time points.
      {kMoreLess, 0.0f, 0.05f, false, 1, true, 995, "", Phrase::Correcto},
  };
  expectCases(std::begin(cases), std::end(cases));
}

TEST(GradingRulesTest, TwoProductsEarnTheTimePointsWhenThePressAgreesWithThePrices) {
  // The price is the second place's, the answer the first place's; true is button 1.
  const Case cases[] = {
      {kPair, 10.0f, 20.0f, true, 1, true, 995, "", Phrase::Correcto},
      {kPair, 10.0f, 20.0f, false, 1, false, 0, "", Phrase::Incorrecto},
      {kPair, 10.0f, 9.99f, false, 1, true, 995, "", Phrase::Correcto},
      {kPair, 5.0f, 5.0f, true, 1, true, 995, "", Phrase::Correcto},
      {kPair, 5.0f, 5.0f, false, 1, true, 995, "", Phrase::Correcto},
      // No scaling by the prices: a much dearer first place earns no more.
      {kPair, 1.0f, 100.0f, true, 10, true, 950, "", Phrase::Correcto},
  };
  expectCases(std::begin(cases), std::end(cases));
}

TEST(GradingRulesTest, TimePointsFallFivePerSecondDownToTheFloor) {
  const struct {
    int seconds, clock, points;
  } cases[] = {
      {0, 200, 1000},
      {1, 200, 995},
      {100, 200, 500},
      {190, 200, 50},
      {191, 200, 50},
      {300, 200, 50},
      {10, 100, 900},
      {1, 1000, 999},
      // A clock shorter than one second counts as one second.
      {0, 0, 1000},
      {1, 0, 50},
      {1, -5, 50},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Grading::timePoints(c.seconds, c.clock), c.points)
        << c.seconds << " s of a " << c.clock << " s clock";
  }
  // The points of a right answer follow the clock it was given on.
  EXPECT_EQ(Grading::grade(kFour, 5.0f, {5.0f, true}, 10, 100).points, 900);
  EXPECT_EQ(Grading::grade(kTyped, 20.0f, {10.0f, true}, 300).points, 25)
      << "a typed share of the floor";
}

}  // namespace
}  // namespace valomir
