#include "catalogue/ProductTitles.h"

#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Logs.h"
#include "core/TextSplit.h"
#include "engine/Context.h"
#include "engine/Resources.h"

namespace valomir {

namespace {

// A title longer than this is a broken row, not a product: the card shows two lines.
constexpr std::size_t kMaxTitleBytes = 500;

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\r')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// The column of the language last asked for; class-wide, kept in the session.
struct TitleTable {
  std::string loadedLanguage;
  bool loaded = false;
  std::unordered_map<std::string, std::string> titles;
};

TitleTable& table() {
  return engine::session().get<TitleTable>();
}

}  // namespace

std::optional<std::string> ProductTitles::title(const std::string& key,
                                                const std::string& language) {
  // Without a context there are no resources, so no table.
  if (!engine::hasContext()) return std::nullopt;
  TitleTable& t = table();
  if (!t.loaded || language != t.loadedLanguage) load(language);
  const auto it = t.titles.find(key);
  if (it == t.titles.end()) return std::nullopt;
  return it->second;
}

void ProductTitles::reset() {
  if (engine::hasContext()) table() = {};
}

void ProductTitles::load(const std::string& language) {
  TitleTable& t = table();
  t.loaded = true;
  t.loadedLanguage = language;
  t.titles.clear();
  engine::Resources* resources = engine::context().resources;
  const std::optional<std::string> text = resources ? resources->text(kResource) : std::nullopt;
  if (!text) return;
  const std::vector<std::string_view> lines = splitAt(*text, '\n');
  if (lines.empty()) return;
  const std::vector<std::string_view> header = splitAt(lines[0], '\t');
  std::size_t column = 0;
  for (std::size_t i = 1; i < header.size(); ++i) {
    if (trimmed(header[i]) == language) column = i;
  }
  if (column == 0) return;  // Spanish, English or a language the table does not carry
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string_view> fields = splitAt(lines[i], '\t');
    if (fields.size() <= column) continue;
    const std::string_view key = trimmed(fields[0]);
    const std::string_view cell = trimmed(fields[column]);
    if (key.empty() || cell.empty()) continue;
    if (cell.size() > kMaxTitleBytes) {
      Logs::warn(std::string(kResource) + " line " + std::to_string(i + 1) +
                 ": title longer than " + std::to_string(kMaxTitleBytes) + " bytes, skipped");
      continue;
    }
    t.titles.emplace(std::string(key), std::string(cell));
  }
}

}  // namespace valomir
