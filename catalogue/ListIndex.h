// The usable lines of a product list, parsed once into records and indexed by category and
// by product key, so that a draw costs the same for a list of any length. Built from the
// list's lines as loaded; says whether it still matches them.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace valomir {

class ListIndex {
 public:
  // Categories are 1..20; 0 stands for all of them.
  static constexpr int kCategories = 20;

  struct Record {
    std::uint32_t line = 0;      // index in the loaded lines
    int category = 0;            // 1..20
    std::uint32_t position = 0;  // place among the records of its category
    std::string key;             // "<category>_<id>"
  };

  // Indexes `lines`; `usable(line)` tells which lines may be drawn.
  template <class Usable>
  void build(const std::vector<std::string>& lines, Usable usable);
  // Whether the index was built from these lines (their count and a few samples compared).
  bool matches(const std::vector<std::string>& lines) const;
  void clear();

  const std::vector<Record>& records() const { return records_; }
  // Record numbers of a category (0: all) in list order; empty outside 0..20.
  const std::vector<std::uint32_t>& inCategory(int category) const;
  // Record numbers of the lines with this product key.
  const std::vector<std::uint32_t>& withKey(const std::string& key) const;

  // The n-th record of `category` (0: all) counting only those whose key is not in
  // `excluded`, or -1 when n is out of range; `left` gets how many such records there are.
  // Cost: that of the excluded keys, not of the list.
  template <class Keys>
  long pick(int category, const Keys& excluded, long n, long& left) const;

 private:
  void add(std::uint32_t line, int category, std::string key);

  std::vector<Record> records_;
  std::array<std::vector<std::uint32_t>, kCategories + 1> byCategory_;
  std::unordered_map<std::string, std::vector<std::uint32_t>> byKey_;
  std::size_t lineCount_ = 0;
  std::vector<std::pair<std::size_t, std::string>> samples_;  // line number, text
};

template <class Usable>
void ListIndex::build(const std::vector<std::string>& lines, Usable usable) {
  clear();
  lineCount_ = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (!usable(line)) continue;
    const std::size_t tab1 = line.find('\t');
    const std::size_t tab2 = line.find('\t', tab1 + 1);
    const int category = std::stoi(line.substr(0, tab1));
    add(static_cast<std::uint32_t>(i), category,
        line.substr(0, tab1) + "_" + line.substr(tab1 + 1, tab2 - tab1 - 1));
  }
  if (!lines.empty())
    for (std::size_t at : {std::size_t{0}, lines.size() / 3, lines.size() / 2, 2 * lines.size() / 3,
                           lines.size() - 1})
      samples_.emplace_back(at, lines[at]);
}

template <class Keys>
long ListIndex::pick(int category, const Keys& excluded, long n, long& left) const {
  const std::vector<std::uint32_t>& pool = inCategory(category);
  // Places in the pool of the excluded records, ascending, each once.
  std::vector<std::uint32_t> out;
  for (const auto& key : excluded) {
    if (key.empty()) continue;
    for (std::uint32_t r : withKey(key))
      if (category == 0 || records_[r].category == category)
        out.push_back(category == 0 ? r : records_[r].position);
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  left = static_cast<long>(pool.size() - out.size());
  if (n < 0 || n >= left) return -1;
  // The n-th place that is not excluded: every excluded place at or before it moves it on.
  std::size_t at = static_cast<std::size_t>(n);
  for (std::uint32_t p : out) {
    if (p > at) break;
    ++at;
  }
  return pool[at];
}

}  // namespace valomir
