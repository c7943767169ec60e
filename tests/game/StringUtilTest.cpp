// The shuffle of the four prices: a permutation, every order about equally often, and the
// same orders again after the same seed of the engine's random source.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/StringUtil.h"
#include "tests/game/GameBaseFixture.h"

namespace valomir {
namespace {

class StringUtilTest : public test::GameBaseFixture {
 protected:
  void SetUp() override {
    GameBaseFixture::SetUp();
    StringUtil::reset();
  }
  void TearDown() override {
    StringUtil::reset();
    GameBaseFixture::TearDown();
  }
  const std::vector<std::string> four{"a", "b", "c", "d"};
};

TEST_F(StringUtilTest, ShortListsStayAsTheyAre) {
  std::vector<std::string> none;
  StringUtil::Shuffle(none);
  EXPECT_TRUE(none.empty());
  std::vector<std::string> one{"only"};
  StringUtil::Shuffle(one);
  EXPECT_EQ(one, std::vector<std::string>{"only"});
}

TEST_F(StringUtilTest, EveryOrderOfFourComesAboutEquallyOften) {
  std::map<std::vector<std::string>, int> seen;
  const int shuffles = 24000;
  for (int i = 0; i < shuffles; ++i) {
    std::vector<std::string> list = four;
    StringUtil::Shuffle(list);
    std::vector<std::string> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, four) << "a permutation of the list";
    ++seen[list];
  }
  ASSERT_EQ(seen.size(), 24u);
  // 1000 expected of each; a standard deviation is about 31.
  for (const auto& [order, count] : seen) {
    EXPECT_GT(count, 850) << order[0] << order[1] << order[2] << order[3];
    EXPECT_LT(count, 1150) << order[0] << order[1] << order[2] << order[3];
  }
}

TEST_F(StringUtilTest, TheSeedOfTheEngineRepeatsTheOrders) {
  auto orders = [&](std::uint64_t seed) {
    random.seed(seed);
    StringUtil::reset();
    std::vector<std::vector<std::string>> out;
    for (int i = 0; i < 20; ++i) {
      std::vector<std::string> list = four;
      StringUtil::Shuffle(list);
      out.push_back(list);
    }
    return out;
  };
  const auto first = orders(99);
  EXPECT_EQ(orders(99), first);
  EXPECT_NE(orders(100), first);
}

TEST_F(StringUtilTest, TheGeneratorIsSeededOnceAndThenKeepsItsOwnCourse) {
  random.seed(5);
  std::vector<std::string> list = four;
  StringUtil::Shuffle(list);  // seeds from the engine's source
  std::vector<std::vector<std::string>> after;
  for (int i = 0; i < 20; ++i) {
    std::vector<std::string> l = four;
    StringUtil::Shuffle(l);
    after.push_back(l);
  }
  // Reseeding the engine's source later does not disturb the shuffles.
  random.seed(5);
  StringUtil::reset();
  list = four;
  StringUtil::Shuffle(list);
  random.seed(12345);
  for (int i = 0; i < 20; ++i) {
    std::vector<std::string> l = four;
    StringUtil::Shuffle(l);
    EXPECT_EQ(l, after[i]) << i;
  }
}

}  // namespace
}  // namespace valomir
