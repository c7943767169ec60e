// The list index against the plain walk it replaces: for lists with unusable lines,
// repeated keys and played products, the n-th unplayed record of a category is the n-th
// unplayed line found by walking the list, for every n, and the counts agree.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "catalogue/ListIndex.h"

namespace valomir {
namespace {

bool usable(const std::string& line) {
  return !line.empty() && line[0] != '#';
}

std::string keyOf(const std::string& line) {
  const auto t1 = line.find('\t'), t2 = line.find('\t', t1 + 1);
  return line.substr(0, t1) + "_" + line.substr(t1 + 1, t2 - t1 - 1);
}

int categoryOf(const std::string& line) {
  return std::stoi(line.substr(0, line.find('\t')));
}

// The unplayed usable lines of a category (0: all), in list order.
std::vector<std::uint32_t> walk(const std::vector<std::string>& lines, int category,
                                const std::array<std::string, 10>& played) {
  std::vector<std::uint32_t> out;
  for (std::uint32_t i = 0; i < lines.size(); ++i) {
    if (!usable(lines[i])) continue;
    if (category != 0 && categoryOf(lines[i]) != category) continue;
    bool seen = false;
    for (const auto& p : played) seen = seen || (!p.empty() && p == keyOf(lines[i]));
    if (!seen) out.push_back(i);
  }
  return out;
}

TEST(ListIndexTest, PicksTheSameLinesAsWalkingTheList) {
  std::mt19937 rnd(3);
  std::vector<std::string> lines;
  for (int i = 0; i < 400; ++i) {
    if (i % 37 == 5) {
      lines.push_back(i % 2 ? "" : "# not a product");
      continue;
    }
    const int category = 1 + static_cast<int>(rnd() % 20);
    // Some ids repeat inside a category: every line of a played key is played.
    lines.push_back(std::to_string(category) + "\tp" + std::to_string(rnd() % 150) +
                    "\tTitle\t999");
  }
  ListIndex index;
  index.build(lines, usable);
  ASSERT_TRUE(index.matches(lines));
  for (int round = 0; round < 60; ++round) {
    const int category = static_cast<int>(rnd() % 21);
    std::array<std::string, 10> played{};
    for (int k = 0; k < round % 11 && k < 10; ++k)
      played[k] = k == 3 ? played[0]
                         : keyOf(lines[rnd() % lines.size()].empty() ? lines[0]
                                                                     : lines[rnd() % lines.size()]);
    const auto expected = walk(lines, category, played);
    long left = -1;
    EXPECT_EQ(index.pick(category, played, -1, left), -1);
    ASSERT_EQ(left, static_cast<long>(expected.size())) << "category " << category;
    for (long n = 0; n < left; ++n) {
      const long r = index.pick(category, played, n, left);
      ASSERT_GE(r, 0);
      EXPECT_EQ(index.records()[r].line, expected[n]) << "category " << category << " n " << n;
    }
    EXPECT_EQ(index.pick(category, played, left, left), -1);
  }
}

TEST(ListIndexTest, OutOfRangeCategoriesAreEmptyAndChangedLinesAreNoticed) {
  std::vector<std::string> lines = {"1\ta\tA\t100", "2\tb\tB\t200", "2\tc\tC\t300"};
  ListIndex index;
  index.build(lines, usable);
  const std::array<std::string, 10> none{};
  long left = -1;
  for (int category : {-1, 21, 99}) {
    EXPECT_EQ(index.pick(category, none, 0, left), -1);
    EXPECT_EQ(left, 0) << category;
  }
  index.pick(2, none, -1, left);
  EXPECT_EQ(left, 2);
  lines[1] = "3\tb\tB\t200";
  EXPECT_FALSE(index.matches(lines));
  lines.push_back("4\td\tD\t1");
  EXPECT_FALSE(index.matches(lines));
}

}  // namespace
}  // namespace valomir
