#include "catalogue/ReadFromResources.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <string_view>

#include "catalogue/ListIndex.h"
#include "catalogue/ProductTitles.h"
#include "core/GamePref.h"
#include "core/Idioma.h"
#include "core/Logs.h"
#include "core/TextSplit.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"

namespace valomir {

namespace {

constexpr const char* kListEn = "LlistaEN";
constexpr const char* kListEs = "LlistaES";
// Prices are read in hundredths; nine digits keep them exact as integers and far from
// anything a float price text could not show.
constexpr std::size_t kMaxPriceDigits = 9;

bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string withoutCommas(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (c != ',') out += c;
  return out;
}

// Plain digits, no sign, no leading zero, 1..20.
int categoryOf(std::string_view column) {
  if (!allDigits(column) || column.size() > 2 || column[0] == '0') return 0;
  int n = column.size() == 1 ? column[0] - '0' : (column[0] - '0') * 10 + (column[1] - '0');
  return n >= 1 && n <= 20 ? n : 0;
}

// Asset faults are written to the engine log directly so that a release build, whose
// Logs switch is off, still reports a broken product list.
void assetWarning(const std::string& message) {
  if (engine::hasContext() && engine::context().log) engine::context().log->warn(message);
}

void assetError(const std::string& message) {
  if (engine::hasContext() && engine::context().log) engine::context().log->error(message);
}

// Why a line cannot be used, empty when it can.
std::string lineFault(const std::string& line) {
  std::vector<std::string_view> fields = splitAt(line, '\t');
  if (fields.size() < 4) return "fewer than 4 columns";
  if (categoryOf(fields[0]) == 0) return "column 1 is not a category 1..20";
  std::string price = withoutCommas(fields[3]);
  if (!allDigits(price) || price.size() > kMaxPriceDigits)
    return "column 4 is not a whole price in hundredths";
  return {};
}

struct ProductList {
  std::vector<std::string> loadedFile;
  std::string fileName;
  std::string fileNameLoaded;
  ListIndex index;  // of loadedFile
};

ProductList& productList() {
  return engine::session().get<ProductList>();
}

// The index of the loaded lines, built again when they are not the ones it was made from
// (a new load, or lines set by hand).
const ListIndex& indexed() {
  ProductList& list = productList();
  if (!list.index.matches(list.loadedFile))
    list.index.build(list.loadedFile, ReadFromResources::isValidLine);
  return list.index;
}

}  // namespace

std::vector<std::string>& ReadFromResources::loadedFile() {
  return productList().loadedFile;
}

std::string& ReadFromResources::fileName() {
  return productList().fileName;
}

std::string& ReadFromResources::fileNameLoaded() {
  return productList().fileNameLoaded;
}

void ReadFromResources::setFileName() {
  fileName() = Idioma::getIdioma() == Idioma::ENGLISH ? kListEn : kListEs;
}

void ReadFromResources::Load() {
  setFileName();
  Logs::info("fileName " + fileName());
  if (!loadedFile().empty() && fileNameLoaded() == fileName()) return;
  if (fileName().empty()) return;
  loadedFile().clear();
  engine::Resources* resources = engine::context().resources;
  std::optional<std::string> text = resources ? resources->text(fileName()) : std::nullopt;
  Logs::debug(std::string("entra: ") + (text ? "True" : "False"));
  if (text) {
    loadedFile() = splitLines(*text);
    // A list of many bad lines would fill the log at every start: the first few are named,
    // the rest only counted.
    constexpr int kNamedFaults = 20;
    int faults = 0;
    for (std::size_t i = 0; i < loadedFile().size(); ++i) {
      std::string fault = lineFault(loadedFile()[i]);
      if (fault.empty()) continue;
      if (++faults <= kNamedFaults)
        assetWarning(fileName() + " line " + std::to_string(i + 1) + ": " + fault + ", skipped");
    }
    if (faults > kNamedFaults)
      assetWarning(fileName() + ": " + std::to_string(faults - kNamedFaults) +
                   " more bad lines skipped");
  }
  productList().index.build(loadedFile(), isValidLine);
  fileNameLoaded() = fileName();
}

std::vector<std::string> ReadFromResources::getItemsCategori(int categori) {
  Load();
  const ListIndex& index = indexed();
  std::vector<std::string> lines;
  for (std::uint32_t r : index.inCategory(categori))
    lines.push_back(loadedFile()[index.records()[r].line]);
  return lines;
}

std::optional<Item> ReadFromResources::drawRandomItem(const std::array<std::string, 10>& premis) {
  int categori = GamePref::getCategory();
  Load();
  const ListIndex& index = indexed();
  // Drawing among the lines not yet played is the same as drawing among all lines and
  // drawing again on a played one, but it ends even when nothing is left. The index counts
  // and finds the unplayed ones without walking the list.
  int pool = categori;
  long left = 0;
  // First the products not met lately: those of this game, and of the games before it as
  // many of the newest as leave a whole game's worth unmet. The category is never left
  // for them.
  std::vector<std::string> avoid(premis.begin(), premis.end());
  const std::size_t size = index.inCategory(categori).size();
  const std::size_t earlier =
      std::min(kMaxRemembered, size > kGameProducts ? size - kGameProducts : std::size_t{0});
  const std::vector<std::string> met = metLately(categori);
  std::size_t taken = 0;
  for (auto k = met.rbegin(); k != met.rend() && taken < earlier; ++k) {
    if (std::find(premis.begin(), premis.end(), *k) != premis.end()) continue;
    avoid.push_back(*k);
    ++taken;
  }
  index.pick(pool, avoid, -1, left);
  if (left > 0) {
    const int n = engine::context().random->range(0, static_cast<int>(left));
    const long record = index.pick(pool, avoid, n, left);
    if (record >= 0) return itemFromLine(loadedFile()[index.records()[record].line], categori);
  }
  index.pick(pool, premis, -1, left);
  if (left == 0 && categori != 0) {
    assetWarning("no product left in category " + std::to_string(categori) + " of " + fileName() +
                 ", drawing from all categories");
    pool = 0;
    index.pick(pool, premis, -1, left);
  }
  if (left == 0) {
    assetError("no product left to draw in " + fileName());
    return std::nullopt;
  }
  const int n = engine::context().random->range(0, static_cast<int>(left));
  const long record = index.pick(pool, premis, n, left);
  if (record < 0) return std::nullopt;
  const std::string& line = loadedFile()[index.records()[record].line];
  // A product of the fallback comes from another category: it carries its own name.
  const int shown = pool == categori ? categori : categoryOf(splitAt(line, '\t')[0]);
  return itemFromLine(line, shown);
}

namespace {

std::string metKey(int categori) {
  return std::string(ReadFromResources::kMetKeyPrefix) + ReadFromResources::fileName() + "_" +
         std::to_string(categori);
}

std::vector<std::string> splitKeys(const std::string& text) {
  std::vector<std::string> keys;
  for (std::string_view k : splitAt(text, '\t'))
    if (!k.empty()) keys.emplace_back(k);
  return keys;
}

}  // namespace

std::vector<std::string> ReadFromResources::metLately(int categori) {
  engine::PrefStore* store = engine::hasContext() ? engine::context().prefs : nullptr;
  if (!store) return {};
  setFileName();
  return splitKeys(store->getString(metKey(categori)));
}

void ReadFromResources::rememberMet(const std::string& key) {
  engine::PrefStore* store = engine::hasContext() ? engine::context().prefs : nullptr;
  if (!store || key.empty() || key.find('\t') != std::string::npos) return;
  const int categori = GamePref::getCategory();
  Load();
  const ListIndex& index = indexed();
  // A fallback product of another category is not one of this category's to avoid.
  if (categori != 0 && categoryOf(key.substr(0, key.find('_'))) != categori) return;
  // The games before the current one, and the current one.
  const std::size_t keep =
      std::min(index.inCategory(categori).size(), kMaxRemembered + kGameProducts);
  std::vector<std::string> met = metLately(categori);
  met.erase(std::remove(met.begin(), met.end(), key), met.end());
  met.push_back(key);
  if (met.size() > keep) met.erase(met.begin(), met.end() - static_cast<std::ptrdiff_t>(keep));
  std::string text;
  for (const std::string& k : met) text += (text.empty() ? "" : "\t") + k;
  store->setString(metKey(categori), text);
}

std::optional<Item> ReadFromResources::itemFromLine(const std::string& line, int chosenCategory) {
  if (!isValidLine(line)) return std::nullopt;
  std::vector<std::string_view> fields = splitAt(line, '\t');
  float preu = static_cast<float>(std::stoll(withoutCommas(fields[3]))) / 100.0f;
  std::string moneda = "€";
  if (Idioma::getIdioma() == Idioma::ENGLISH) {
    moneda = "USD";
    preu = toDollars(preu);
  }
  std::string category = Idioma::getText("ic_category" + std::to_string(chosenCategory));
  const std::string key = productKey(line);
  // Languages without a list of their own read the product's title from the titles table.
  std::string titol =
      ProductTitles::title(key, Idioma::getIdioma()).value_or(std::string(fields[2]));
  return Item("", titol, category, categoryOf(fields[0]), "", key, preu, moneda);
}

bool ReadFromResources::isValidLine(const std::string& line) {
  return lineFault(line).empty();
}

std::string ReadFromResources::productKey(const std::string& line) {
  std::vector<std::string_view> fields = splitAt(line, '\t');
  if (fields.size() < 2) return {};
  return std::string(fields[0]) + "_" + std::string(fields[1]);
}

float ReadFromResources::toDollars(float price) {
  // Halves go to the even neighbour, as the shop's own price conversion does.
  const int mode = std::fegetround();
  std::fesetround(FE_TONEAREST);
  double hundredths = std::nearbyint(static_cast<double>(price) * 0.83 * 100.0);
  std::fesetround(mode);
  return static_cast<float>(hundredths / 100.0);
}

std::vector<std::string> ReadFromResources::splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string current;
  bool pending = false;  // a line has started (text, or a break that opened the next one)
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n' || c == '\r') {
      lines.push_back(std::move(current));
      current.clear();
      pending = false;
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      current += c;
      pending = true;
    }
  }
  if (pending) lines.push_back(std::move(current));
  return lines;
}

void ReadFromResources::reset() {
  ProductTitles::reset();
  // The list belongs to a context's session: without a context there is none to forget.
  if (engine::hasContext()) productList() = {};
}

void ReadFromResources::awake() {
  setFileName();
  Load();
}

}  // namespace valomir
