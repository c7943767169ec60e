/*
 * Files each usable line under its category, under the all-categories list and under its key,
 * using record numbers that double as places in list 0.
 */
#include "catalogue/ListIndex.h"

namespace valomir {

namespace {

const std::vector<std::uint32_t> kNone;

}  // namespace

void ListIndex::add(std::uint32_t line, int category, std::string key) {
  const auto id = static_cast<std::uint32_t>(records_.size());
  Record r;
  r.line = line;
  r.category = category;
  if (category >= 1 && category <= kCategories) {
    // The third record of category 5 gets position 2, which pick() uses as its place in that pool.
    r.position = static_cast<std::uint32_t>(byCategory_[category].size());
    byCategory_[category].push_back(id);
  }
  byCategory_[0].push_back(id);
  // The key must be copied into the map before the next line moves it away.
  byKey_[key].push_back(id);
  r.key = std::move(key);
  records_.push_back(std::move(r));
}

bool ListIndex::matches(const std::vector<std::string>& lines) const {
  if (lines.size() != lineCount_) return false;
  // The samples catch a changed list of equal length only where a sampled line differs.
  for (const auto& [at, text] : samples_)
    if (at >= lines.size() || lines[at] != text) return false;
  return true;
}

void ListIndex::clear() {
  records_.clear();
  for (auto& c : byCategory_) c.clear();
  byKey_.clear();
  lineCount_ = 0;
  samples_.clear();
}

const std::vector<std::uint32_t>& ListIndex::inCategory(int category) const {
  return category >= 0 && category <= kCategories ? byCategory_[category] : kNone;
}

const std::vector<std::uint32_t>& ListIndex::withKey(const std::string& key) const {
  auto it = byKey_.find(key);
  return it == byKey_.end() ? kNone : it->second;
}

}  // namespace valomir
