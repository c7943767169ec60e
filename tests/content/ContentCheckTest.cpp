// Checks the game's data assets the way the game reads them: the two offline product lists
// and their pictures, the translation table (every tag that a scene or the code asks for),
// and the screen pictures, sounds and fonts. A failure names the file, line or tag at fault.
//
// Sections: reading helpers; product lists; translations; screen assets; source list.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/ReadFromResources.h"

namespace fs = std::filesystem;

namespace {

// ---- reading helpers ----------------------------------------------------------------------

const fs::path& assetsDir() {
  // The path comes from the build, so the checks read the source assets whatever the working
  // directory is.
  static const fs::path dir{VALOMIR_SOURCE_ASSETS_DIR};
  return dir;
}

// The project root: the folder that holds assets/.
fs::path sourceDir() {
  // parent_path() drops the last path component, so the configured folder must not end in a slash;
  // with one, this would return the assets folder itself.
  return assetsDir().parent_path();
}

// Reads in binary mode so that CR bytes reach the line-end check and picture files can be compared
// byte for byte. A file that cannot be opened gives nullopt, while an empty file gives an empty
// string, so callers can tell the two apart.
std::optional<std::string> readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Lines as the game splits them: LF, CR LF or CR end a line; the last needs no line end.
// A final line end does not start an extra empty line.
std::vector<std::string> splitLines(const std::string& text) {
  // For example, "a\r\nb" gives "a" and "b", "a\n\nb" gives "a", "" and "b", and "a\n" gives just
  // "a". Empty lines in the middle are kept, so an index plus one is the line number in the file.
  std::vector<std::string> lines;
  std::string current;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(current);
      current.clear();
      // Steps over the LF of a CR LF pair; otherwise the pair would count as two line ends and add
      // an empty line.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      current += c;
    }
  }
  if (!current.empty()) lines.push_back(current);
  return lines;
}

// Keeps empty fields, so "a\t\tb" gives "a", "" and "b" and columns stay in their places. The
// result has at least one field even for an empty line, which lets callers read fields[0] without
// a check.
std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const auto tab = line.find('\t', start);
    // When no further tab exists, tab is npos and the length is still larger than what remains, so
    // substr takes the rest of the line.
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

// Empty text counts as blank, because all_of is true for an empty range. The lambda takes unsigned
// char since isspace is undefined for negative values, which the bytes of accented letters can be
// in a plain char.
bool isBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

// The explicit empty test is needed because all_of alone would accept "". Signs, points and blanks
// are refused too, so "-5" and "1.5" are not digits.
bool isDigits(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(const std::string& text) {
  // Each round decodes one character: the lead byte gives the number of continuation bytes and the
  // top bits, and each continuation byte adds six more. For C3 A9, the lead gives 3, and 3 * 64 +
  // 0x29 = 0xE9, the letter é.
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra = 0;
    unsigned long cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      // Reached by a continuation byte without a lead (0x80 to 0xBF) and by bytes from 0xF8 up,
      // which start no character.
      return false;
    }
    // The last byte of the sequence sits at i + extra, so this stops a truncated character at the
    // end of the text before the loop reads past it.
    if (i + extra >= text.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (next & 0x3F);
    }
    // Smallest code point that needs each number of continuation bytes, indexed by extra. C0 AF
    // decodes to 0x2F, which is below 0x80 and would fit in one byte, so it is refused as
    // overlong.
    static constexpr unsigned long kMinimum[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

// Resource names as the loader resolves them: aliases.tsv maps a name to another.
std::map<std::string, std::string> readAliases() {
  // A missing alias file gives an empty map, and names then stand for themselves. Lines that are
  // empty, start with # or have a single column are skipped; if a name occurs twice, the later
  // line wins.
  std::map<std::string, std::string> aliases;
  const auto text = readFile(assetsDir() / "aliases.tsv");
  if (!text) return aliases;
  for (const auto& line : splitLines(*text)) {
    if (line.empty() || line[0] == '#') continue;
    const auto fields = splitTabs(line);
    if (fields.size() >= 2) aliases[fields[0]] = fields[1];
  }
  return aliases;
}

// The file that serves a picture resource, or nullopt.
std::optional<fs::path> pictureFile(const std::string& name,
                                    const std::map<std::string, std::string>& aliases) {
  // Follows one alias step, not a chain. The PNG is tried first, so it is the one checked when
  // both formats exist.
  const auto alias = aliases.find(name);
  const std::string& resolved = alias == aliases.end() ? name : alias->second;
  for (const char* ext : {".png", ".jpg"}) {
    const fs::path file = assetsDir() / (resolved + ext);
    if (fs::is_regular_file(file)) return file;
  }
  return std::nullopt;
}

// Starts as a failure, so a result is good only after a picture has really been loaded. The error
// text is filled only when the load itself fails, not for a picture without area.
struct Decoded {
  bool ok = false;
  int width = 0;
  int height = 0;
  std::string error;
};

// Decodes the whole picture instead of checking that the file exists, so damaged data is noticed.
// The size is copied out before the surface is freed.
Decoded decodePicture(const fs::path& file) {
  Decoded result;
  SDL_Surface* surface = IMG_Load(file.string().c_str());
  if (surface == nullptr) {
    result.error = IMG_GetError();
    return result;
  }
  result.ok = surface->w > 0 && surface->h > 0;
  result.width = surface->w;
  result.height = surface->h;
  SDL_FreeSurface(surface);
  return result;
}

// Decoders are set up once for the whole executable and shut down at its end.
class SdlEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    TTF_Init();
  }
  void TearDown() override {
    TTF_Quit();
    IMG_Quit();
  }
};
// Initialising this constant registers the environment before main runs, which is early enough for
// gtest to call its SetUp before the first test. gtest takes ownership of the object and deletes
// it.
const auto* const kSdlEnvironment = ::testing::AddGlobalTestEnvironment(new SdlEnvironment);

// ---- product lists ------------------------------------------------------------------------

constexpr int kQuestionsPerGame = 10;
// In pixels, for the longer side of a product picture.
constexpr int kMaxPictureSide = 256;
// Categories the selection screen never offers, in either language.
const std::set<int> kHiddenCategories{1, 10, 11, 14, 19, 20};

// One line of a list, split at tabs. The number counts from 1, so that a failure message matches
// what an editor shows.
struct ProductLine {
  int lineNumber = 0;
  std::vector<std::string> fields;
};

// One product list under test. A product with key "3_12" and prefix "images/en/" has the picture
// resource "images/en/3_12".
struct ListCase {
  const char* resource;       // text resource of the list
  const char* picturePrefix;  // picture resource of a product: prefix + key
};

// gtest prints a parameter through this operator; without it a failure would show the raw bytes of
// the struct.
std::ostream& operator<<(std::ostream& out, const ListCase& c) {
  return out << c.resource;
}

class ProductListTest : public ::testing::TestWithParam<ListCase> {
 protected:
  // A fatal failure here keeps gtest from running the test body, so the tests can rely on at least
  // one line and on raw_ not being empty.
  void SetUp() override {
    const auto text = readFile(assetsDir() / (std::string(GetParam().resource) + ".txt"));
    ASSERT_TRUE(text.has_value()) << GetParam().resource << ".txt is missing";
    raw_ = *text;
    int number = 0;
    for (const auto& line : splitLines(raw_)) lines_.push_back({++number, splitTabs(line)});
    ASSERT_FALSE(lines_.empty()) << GetParam().resource << " is empty";
  }

  // Joins category and id, as in "3_12"; an id needs to be unique only within its category. The
  // line must have at least two fields, which callers check first.
  static std::string key(const ProductLine& line) { return line.fields[0] + "_" + line.fields[1]; }

  std::string where(const ProductLine& line) const {
    return std::string(GetParam().resource) + " line " + std::to_string(line.lineNumber);
  }

  // Kept beside the split lines because splitting hides what the format test looks for: CR
  // characters and doubled line ends.
  std::string raw_;
  std::vector<ProductLine> lines_;
};

// Stricter than splitLines, which would accept CR line ends. The search for two LFs in a row also
// catches an extra empty line at the very end, and the last check covers one at the start, which
// has no LF before it.
TEST_P(ProductListTest, IsUtf8WithPlainLineEndsAndNoEmptyLine) {
  EXPECT_TRUE(isValidUtf8(raw_)) << GetParam().resource << " is not valid UTF-8";
  EXPECT_EQ(raw_.find('\r'), std::string::npos) << GetParam().resource << " has CR line ends";
  // With category 0 any line can be drawn, so an empty line would become a broken product.
  EXPECT_EQ(raw_.find("\n\n"), std::string::npos) << GetParam().resource << " has an empty line";
  EXPECT_NE(raw_.front(), '\n') << GetParam().resource << " starts with an empty line";
}

// Column count and price form are fatal checks because the code after them indexes the columns and
// converts the number. The other checks let the loop go on, so one run can report several bad
// lines.
TEST_P(ProductListTest, EveryLineParsesAsTheGameReadsIt) {
  for (const auto& line : lines_) {
    ASSERT_GE(line.fields.size(), 4u) << where(line) << ": fewer than four TAB columns";
    const std::string& category = line.fields[0];
    // Column 1 is compared as text with the category number, so "01" or " 1" is never drawn.
    EXPECT_TRUE(isDigits(category) && category[0] != '0')
        << where(line) << ": category '" << category << "' is not plain digits";
    if (isDigits(category) && category.size() <= 2) {
      const int number = std::stoi(category);
      EXPECT_TRUE(number >= 1 && number <= 20) << where(line) << ": category " << number;
    }
    EXPECT_FALSE(isBlank(line.fields[1])) << where(line) << ": empty id";
    EXPECT_FALSE(isBlank(line.fields[2])) << where(line) << ": empty title";
    // Commas are allowed as thousands separators, so "1,299" is read as 1299.
    std::string price = line.fields[3];
    price.erase(std::remove(price.begin(), price.end(), ','), price.end());
    // At most nine digits keeps the value at or below 999999999, which fits a long even where that
    // has 32 bits, so stol cannot throw.
    ASSERT_TRUE(isDigits(price) && price.size() <= 9)
        << where(line) << ": price '" << line.fields[3] << "' is not a whole number";
    EXPECT_GT(std::stol(price), 0) << where(line) << ": price must be positive";
  }
}

// Titles and prices play no part here, just category and id. A duplicate key would also make two
// products ask for one picture resource.
TEST_P(ProductListTest, KeysAreUnique) {
  std::map<std::string, int> firstLine;
  for (const auto& line : lines_) {
    ASSERT_GE(line.fields.size(), 2u) << where(line);
    // emplace leaves an existing entry alone, so on a duplicate the iterator points to the first
    // line with that key and the message can name both lines.
    const auto [it, inserted] = firstLine.emplace(key(line), line.lineNumber);
    EXPECT_TRUE(inserted) << where(line) << ": key " << key(line) << " already on line "
                          << it->second;
  }
}

// Indexing the map with a category that has no lines yields 0, so a category that is wholly absent
// fails as well. Six of the twenty are hidden, which leaves fourteen that need ten products each.
TEST_P(ProductListTest, EveryOfferedCategoryHoldsAFullGame) {
  std::map<std::string, int> perCategory;
  for (const auto& line : lines_) ++perCategory[line.fields[0]];
  for (int category = 1; category <= 20; ++category) {
    if (kHiddenCategories.count(category)) continue;
    EXPECT_GE(perCategory[std::to_string(category)], kQuestionsPerGame)
        << GetParam().resource << ": category " << category
        << " cannot fill a game without repeating a product";
  }
}

// The longer side counts: 256x180 passes, 300x100 does not. A missing picture is recorded and the
// loop goes on, so one run lists every gap. When decoding fails the size is 0x0, so the size check
// adds no second failure.
TEST_P(ProductListTest, EveryProductHasASmallDecodablePicture) {
  const auto aliases = readAliases();
  for (const auto& line : lines_) {
    if (line.fields.size() < 2) continue;
    const std::string name = GetParam().picturePrefix + key(line);
    const auto file = pictureFile(name, aliases);
    if (!file) {
      ADD_FAILURE() << where(line) << ": no picture " << name;
      continue;
    }
    const Decoded picture = decodePicture(*file);
    EXPECT_TRUE(picture.ok) << name << " (" << file->string() << ") does not decode "
                            << picture.error;
    EXPECT_LE(std::max(picture.width, picture.height), kMaxPictureSide)
        << name << " is " << picture.width << "x" << picture.height;
  }
}

// Two products with the same picture look like one product at two prices.
TEST_P(ProductListTest, NoTwoProductsShareAPicture) {
  // Uses the whole file content as the map key, so both a copied file and two names aliased to the
  // same file are found.
  const auto aliases = readAliases();
  std::map<std::string, std::string> owner;  // file content -> first product key
  for (const auto& line : lines_) {
    if (line.fields.size() < 2) continue;
    const auto file = pictureFile(GetParam().picturePrefix + key(line), aliases);
    if (!file) continue;  // reported by the picture check
    const auto bytes = readFile(*file);
    if (!bytes) continue;
    const auto [it, inserted] = owner.emplace(*bytes, key(line));
    EXPECT_TRUE(inserted) << key(line) << " has the same picture as " << it->second;
  }
}

// The resource becomes part of the test name, where gtest accepts just letters, digits and
// underscores; a new list needs a resource name of that form.
INSTANTIATE_TEST_SUITE_P(Lists, ProductListTest,
                         ::testing::Values(ListCase{"LlistaES", "images/"},
                                           ListCase{"LlistaEN", "images/en/"}),
                         [](const auto& info) { return std::string(info.param.resource); });

// The catalogue's sixth column is the price a US shop asks; the English list's column 4 must
// be written so that the game's own conversion shows exactly that price.
TEST(CatalogueTest, EnglishListShowsTheUsShelfPriceWhereOneIsGiven) {
  // Products are matched by key between the two files, not by position, so their order may differ.
  const auto catalogue = readFile(sourceDir() / "tools" / "catalogue.tsv");
  const auto english = readFile(assetsDir() / "LlistaEN.txt");
  ASSERT_TRUE(catalogue && english);
  std::map<std::string, std::string> listPrice;
  for (const auto& line : splitLines(*english)) {
    const auto fields = splitTabs(line);
    if (fields.size() >= 4) listPrice[fields[0] + "_" + fields[1]] = fields[3];
  }
  int checked = 0;
  for (const auto& line : splitLines(*catalogue)) {
    if (line.empty() || line[0] == '#') continue;
    const auto fields = splitTabs(line);
    // A line without exactly six columns carries no US price and is passed over.
    if (fields.size() != 6) continue;
    const std::string key = fields[0] + "_" + fields[1];
    ASSERT_TRUE(listPrice.count(key)) << key << " is not in LlistaEN";
    // The list price is in hundredths: 1999 becomes 19.99 before the conversion. The result is
    // scaled back and rounded to whole cents, because float arithmetic may end just beside the
    // exact cent and truncation would then be one off.
    const float euros = static_cast<float>(std::stoll(listPrice[key])) / 100.0f;
    const long shown = std::lround(valomir::ReadFromResources::toDollars(euros) * 100.0);
    EXPECT_EQ(shown, std::stol(fields[5])) << key << ": LlistaEN says " << listPrice[key];
    ++checked;
  }
  // Without this the test would pass with nothing compared, for example if the price column were
  // dropped from the catalogue.
  EXPECT_GT(checked, 0) << "no product carries a US price";
}

// ---- product titles in further languages ---------------------------------------------------

const std::vector<std::string> kTitleLanguages{"fr", "pt", "it", "de", "ca", "hu", "ru", "nl"};

// Cell 0 of a row is the key itself, so an index means the same column in the header and in each
// row.
struct TitlesTable {
  std::vector<std::string> header;
  std::map<std::string, std::vector<std::string>> rows;  // key -> cells, header order
};

// Read once and shared by the title tests. A missing or empty file gives an empty header, which is
// left to the tests to report.
const TitlesTable& titlesTable() {
  static const TitlesTable table = [] {
    TitlesTable t;
    const auto text = readFile(assetsDir() / "ProductTitles.txt");
    if (!text) return t;
    const auto lines = splitLines(*text);
    if (lines.empty()) return t;
    t.header = splitTabs(lines[0]);
    for (std::size_t i = 1; i < lines.size(); ++i) {
      if (lines[i].empty()) continue;
      const auto fields = splitTabs(lines[i]);
      t.rows[fields[0]] = fields;
    }
    return t;
  }();
  return table;
}

// Pairs of product key and title in list order. They serve both as the list of known products and
// as the text that translations are compared with. A missing list gives no pairs, which the
// callers' checks turn into a failure.
std::vector<std::pair<std::string, std::string>> spanishTitles() {
  std::vector<std::pair<std::string, std::string>> titles;
  const auto text = readFile(assetsDir() / "LlistaES.txt");
  for (const auto& line : splitLines(text.value_or(""))) {
    const auto fields = splitTabs(line);
    if (fields.size() >= 3) titles.emplace_back(fields[0] + "_" + fields[1], fields[2]);
  }
  return titles;
}

// Works in both directions: each product needs a complete row, and each row must belong to a
// product, so leftovers of a removed product are found too.
TEST(ProductTitlesTest, EveryProductHasATitleInEveryLanguageWithoutAListOfItsOwn) {
  const auto& table = titlesTable();
  ASSERT_FALSE(table.header.empty()) << "ProductTitles.txt is missing or empty";
  // The extra column is the key. The check is fatal because the loop below reads header[i + 1] for
  // each language.
  ASSERT_EQ(table.header.size(), kTitleLanguages.size() + 1);
  for (std::size_t i = 0; i < kTitleLanguages.size(); ++i)
    EXPECT_EQ(table.header[i + 1], kTitleLanguages[i]);
  const auto products = spanishTitles();
  ASSERT_FALSE(products.empty());
  std::set<std::string> keys;
  for (const auto& [key, spanish] : products) {
    keys.insert(key);
    const auto row = table.rows.find(key);
    if (row == table.rows.end()) {
      ADD_FAILURE() << key << " has no row in ProductTitles";
      continue;
    }
    // Fatal because the loop below runs over the cells and uses the same index in the header for
    // its message.
    ASSERT_EQ(row->second.size(), table.header.size()) << key;
    for (std::size_t i = 1; i < row->second.size(); ++i)
      EXPECT_FALSE(isBlank(row->second[i])) << key << " has no " << table.header[i] << " title";
  }
  for (const auto& [key, cells] : table.rows)
    EXPECT_TRUE(keys.count(key)) << key << " in ProductTitles is no product of the lists";
}

// Brand names and films released under their own title may read the same in Spanish; a whole
// language that copies the Spanish titles is a table left untranslated.
TEST(ProductTitlesTest, NoLanguageIsLeftWithTheSpanishTitles) {
  const auto& table = titlesTable();
  const auto products = spanishTitles();
  for (std::size_t column = 1; column < table.header.size(); ++column) {
    int same = 0;
    for (const auto& [key, spanish] : products) {
      const auto row = table.rows.find(key);
      if (row != table.rows.end() && row->second.size() > column && row->second[column] == spanish)
        ++same;
    }
    // Allows fewer than one title in eight to match, multiplied out to stay in integers. With 160
    // products, 19 equal titles give 152 and pass, while 20 give 160 and fail. An empty product
    // list fails too, since 0 is not less than 0.
    EXPECT_LT(same * 8, static_cast<int>(products.size()))
        << table.header[column] << ": " << same << " titles are the Spanish ones";
  }
}

// The question card shows the title in a 660 x 110 box at 32 px bold, wrapped at blanks and
// shrunk until it fits. A title may shrink a little, not to a size nobody reads.
TEST(ProductTitlesTest, EveryTitleFitsTheQuestionCardAtALegibleSize) {
  constexpr int kBoxWidth = 660, kBoxHeight = 110, kDesignedSize = 32, kSmallestSize = 24;
  // The shipped font is preferred; the system copy is a fallback so that the measurement can still
  // run without it.
  fs::path file = assetsDir() / "fonts" / "DejaVuSans-Bold.ttf";
  if (!fs::exists(file)) file = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  // Closed however the test ends, an assertion's early return included.
  using FontPtr = std::unique_ptr<TTF_Font, decltype(&TTF_CloseFont)>;
  // One font per size, opened up front, since each title may be measured at several sizes. They
  // are local to the test, so they are closed before the environment's TearDown shuts SDL_ttf
  // down.
  std::map<int, FontPtr> fonts;
  for (int size = kSmallestSize; size <= kDesignedSize; ++size) {
    fonts.emplace(size, FontPtr(TTF_OpenFont(file.string().c_str(), size), &TTF_CloseFont));
    ASSERT_NE(fonts.at(size), nullptr) << file << ": " << TTF_GetError();
  }
  // Wraps greedily: a word joins the current line while the result still fits the width, and
  // otherwise starts the next one. This needs the fewest lines possible, so a title refused here
  // cannot be saved by breaking it elsewhere.
  const auto fitsAt = [&](const std::string& text, int size) {
    TTF_Font* font = fonts.at(size).get();
    const auto width = [&](const std::string& s) {
      int w = 0, h = 0;
      TTF_SizeUTF8(font, s.c_str(), &w, &h);
      return w;
    };
    int lines = 0;
    std::string line;
    bool ok = true;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
      const std::string longer = line.empty() ? word : line + " " + word;
      if (width(longer) <= kBoxWidth) {
        line = longer;
        continue;
      }
      // The line is empty here when the very first word is too wide; counting it would add a line
      // that does not exist.
      if (!line.empty()) ++lines;
      line = word;
      // A single word wider than the box cannot be wrapped, so the size is ruled out whatever the
      // number of lines.
      ok = ok && width(word) <= kBoxWidth;
    }
    // The loop counts a line when the next one starts, so the last line has to be added here.
    if (!line.empty()) ++lines;
    // With a line skip of 37 px, for example, two lines take 74 px and fit, while three take 111
    // px and do not.
    return ok && lines * TTF_FontLineSkip(font) <= kBoxHeight;
  };
  // Tries sizes from the designed one downwards, so the first hit is the largest. 0 means that not
  // even the smallest size fits, which is what the final check looks for.
  const auto largestFitting = [&](const std::string& text) {
    for (int size = kDesignedSize; size >= kSmallestSize; --size)
      if (fitsAt(text, size)) return size;
    return 0;
  };
  // The first part is a label for the failure message, the second the title to measure.
  std::vector<std::pair<std::string, std::string>> titles;
  // Spanish and English titles come from their own lists; the other languages are added from the
  // titles table below.
  for (const char* list : {"LlistaES", "LlistaEN"}) {
    const auto text = readFile(assetsDir() / (std::string(list) + ".txt"));
    for (const auto& line : splitLines(text.value_or(""))) {
      const auto fields = splitTabs(line);
      if (fields.size() >= 3) titles.emplace_back(std::string(list) + " " + fields[1], fields[2]);
    }
  }
  const auto& table = titlesTable();
  for (const auto& [key, cells] : table.rows)
    for (std::size_t i = 1; i < cells.size() && i < table.header.size(); ++i)
      titles.emplace_back(table.header[i] + " " + key, cells[i]);
  ASSERT_FALSE(titles.empty());
  for (const auto& [where, title] : titles)
    EXPECT_GT(largestFitting(title), 0)
        << where << ": \"" << title << "\" needs less than " << kSmallestSize << " px on the card";
}

// ---- translations -------------------------------------------------------------------------

const std::vector<std::string> kLanguages{"es", "en", "fr", "pt", "it",
                                          "de", "ca", "hu", "ru", "nl"};

// The translation file as loaded. Loading does not stop at a bad line but notes it in problems, so
// a single test reports the file's format and the others can work with the rest.
struct TranslationTable {
  std::vector<std::string> header;
  // tag -> text per header column (index 0 unused, as in the file)
  std::map<std::string, std::vector<std::string>> rows;
  std::vector<std::string> problems;  // malformed or duplicated lines
};

// Strips blanks and tabs only. Text made of nothing else gives an empty string, and the early
// return keeps npos out of the length calculation.
std::string trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Loaded once for all tests. A row with the wrong number of fields is noted but still stored, so
// code that reads a column must check the row's size first.
const TranslationTable& translations() {
  static const TranslationTable table = [] {
    TranslationTable t;
    const auto text = readFile(assetsDir() / "string.txt");
    if (!text) return t;
    const auto lines = splitLines(*text);
    if (lines.empty()) return t;
    t.header = splitTabs(lines[0]);
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const auto fields = splitTabs(lines[i]);
      const std::string tag = trim(fields[0]);
      if (fields.size() != t.header.size()) {
        t.problems.push_back("line " + std::to_string(i + 1) + " (" + tag + ") has " +
                             std::to_string(fields.size()) + " fields, the header " +
                             std::to_string(t.header.size()));
      }
      // The duplicate is noted before the assignment below replaces the earlier row.
      if (t.rows.count(tag)) t.problems.push_back("tag " + tag + " appears twice");
      t.rows[tag] = fields;
    }
    return t;
  }();
  return table;
}

// Searches from column 1, since column 0 holds the tags. Callers can therefore treat a result
// above 0 as found; -1 means the language has no column.
int languageColumn(const std::string& code) {
  const auto& header = translations().header;
  for (std::size_t i = 1; i < header.size(); ++i) {
    if (header[i] == code) return static_cast<int>(i);
  }
  return -1;
}

// Tags that the game asks for by name.
std::set<std::string> fixedTags() {
  std::set<std::string> tags{
      "valomir",  "no_coins", "compartir_punts", "score_best", "daily_coins",   "OK",
      "download", "close",    "later",           "no_thanks",  "new_free_game", "msg_publicitat",
      "share",    "rate_now", "send_bug",        "my_apps",    "about",         "choose_language"};
  // Families of messages as stem and count: {"bien", 3} stands for bien1, bien2 and bien3. Numbers
  // start at 1, and a new message of a family needs its count raised here to be checked.
  const std::vector<std::pair<std::string, int>> numbered{
      {"muyBien", 6},    {"bien", 3},          {"incorrecto", 3}, {"pasado", 4}, {"regular", 4},
      {"bienJugado", 3}, {"muyBienJugado", 4}, {"poco", 2},       {"mal", 3}};
  for (const auto& [stem, count] : numbered) {
    for (int n = 1; n <= count; ++n) tags.insert(stem + std::to_string(n));
  }
  // Starts at 0, unlike the category check of the product lists, because category 0 has a text
  // too.
  for (int n = 0; n <= 20; ++n) tags.insert("ic_category" + std::to_string(n));
  // What the screens show.
  for (int n = 1; n <= 4; ++n) {
    tags.insert("mode" + std::to_string(n));
    tags.insert("mode" + std::to_string(n) + "_desc");
  }
  for (const char* tag : {"select_category",
                          "play_again",
                          "score",
                          "best",
                          "question",
                          "next",
                          "finish",
                          "right_answers",
                          "wrong_answers",
                          "coins",
                          "loading",
                          "leaderboards",
                          "achievements",
                          "daily_challenge",
                          "statistics",
                          "sound",
                          "sound_on",
                          "sound_off",
                          "back",
                          "help50",
                          "new_question",
                          "true",
                          "false",
                          "more",
                          "less",
                          "which_is_more_expensive",
                          "exit",
                          "high_contrast",
                          "keys_hint_game1",
                          "keys_hint_game2",
                          "keys_hint_game34",
                          "share_copied",
                          "progress_not_saved",
                          "progress_saved_again",
                          "progress_set_aside",
                          "live_unavailable",
                          "saved_games",
                          "save_game",
                          "load_game",
                          "signed_in",
                          "sign_in",
                          "sign_out",
                          "rate_title",
                          "rate_text",
                          "notice"}) {
    tags.insert(tag);
  }
  return tags;
}

// Walks the whole JSON tree, so a tag is found at any depth. Matching members are collected and
// then descended into like the others; strings and numbers end the recursion. Empty tag names are
// left out, since they would otherwise be looked up and reported as missing.
void collectSceneTags(const nlohmann::json& node, std::set<std::string>& tags) {
  if (node.is_object()) {
    for (const auto& [name, value] : node.items()) {
      if (name == "tagName" && value.is_string() && !value.get<std::string>().empty()) {
        tags.insert(value.get<std::string>());
      } else if (name == "tagsName" && value.is_array()) {
        for (const auto& tag : value) {
          if (tag.is_string() && !tag.get<std::string>().empty())
            tags.insert(tag.get<std::string>());
        }
      }
      collectSceneTags(value, tags);
    }
  } else if (node.is_array()) {
    for (const auto& item : node) collectSceneTags(item, tags);
  }
}

// Tags named by scenes and templates, and literal tags passed to the lookups in the code.
// Returns the files that could not be read or parsed, so a broken scene is reported too.
std::vector<std::string> collectUsedTags(std::set<std::string>& tags) {
  std::vector<std::string> broken;
  for (const char* folder : {"scenes", "templates"}) {
    const fs::path dir = assetsDir() / folder;
    // The directory iterator throws on a folder that does not exist, so an absent one is skipped.
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      if (entry.path().extension() != ".json") continue;
      const auto text = readFile(entry.path());
      // With exceptions switched off, the parser returns a discarded value for bad input. An
      // unreadable file is parsed as "", which is not valid JSON either, so both cases end in the
      // broken list.
      const auto json = nlohmann::json::parse(text.value_or(""), nullptr, false);
      if (json.is_discarded()) {
        broken.push_back(entry.path().string());
        continue;
      }
      collectSceneTags(json, tags);
    }
  }
  // Only a whole literal counts: getText("ic_category" + n) names no tag of its own.
  static const std::regex literalTag(
      R"re((?:getText|getTextUp|setTagName|readTraduccion)\s*\(\s*"((?:[^"\\]|\\.)*)"\s*\))re");
  // Source folders whose lookups are scanned. A tag used elsewhere is covered only if a scene
  // names it or fixedTags() lists it.
  for (const char* folder : {"game", "catalogue", "coins", "language", "shell", "services"}) {
    const fs::path dir = sourceDir() / folder;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      const auto ext = entry.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      // Held in a named variable because the regex iterator and its matches point into this string
      // while the loop runs.
      const auto text = readFile(entry.path()).value_or("");
      // Group 1 is the text between the quotes, so setTagName("back") adds back.
      for (std::sregex_iterator it(text.begin(), text.end(), literalTag), end; it != end; ++it) {
        if (!(*it)[1].str().empty()) tags.insert((*it)[1].str());
      }
    }
  }
  return broken;
}

// A multiset keeps repeated codes, so a doubled column shows as a count of 2. One of each expected
// code plus a matching total leaves no room for an unknown column.
TEST(TranslationTableTest, HeaderListsTheTenLanguagesOnce) {
  const auto& header = translations().header;
  ASSERT_FALSE(header.empty()) << "string.txt is missing or empty";
  std::multiset<std::string> codes(header.begin() + 1, header.end());
  for (const auto& code : kLanguages) {
    EXPECT_EQ(codes.count(code), 1u) << "language column " << code;
  }
  EXPECT_EQ(codes.size(), kLanguages.size()) << "unexpected extra columns";
}

// The file is read again because the table holds only split cells, while the encoding check needs
// the raw bytes. The line problems were gathered when the table was loaded.
TEST(TranslationTableTest, EveryLineHasAllColumnsAndAUniqueTag) {
  const auto text = readFile(assetsDir() / "string.txt");
  ASSERT_TRUE(text.has_value());
  EXPECT_TRUE(isValidUtf8(*text)) << "string.txt is not valid UTF-8";
  for (const auto& problem : translations().problems) ADD_FAILURE() << "string.txt: " << problem;
}

// The collected tags are not used here; just the list of broken files matters. The tag test below
// ignores that list, so a broken file is reported once and not once per language.
TEST(TranslationTableTest, ScenesAndTemplatesParse) {
  std::set<std::string> tags;
  for (const auto& file : collectUsedTags(tags)) ADD_FAILURE() << file << " is not valid JSON";
}

class TranslationLanguageTest : public ::testing::TestWithParam<std::string> {};

// Runs once per language, so the test name shows which translation is incomplete. Looks up the
// fixed tags together with those found in scenes and code, and records each gap without stopping.
TEST_P(TranslationLanguageTest, EveryUsedTagHasText) {
  const int column = languageColumn(GetParam());
  ASSERT_GT(column, 0) << "no column for " << GetParam();
  std::set<std::string> tags = fixedTags();
  collectUsedTags(tags);
  for (const auto& tag : tags) {
    const auto row = translations().rows.find(tag);
    if (row == translations().rows.end()) {
      ADD_FAILURE() << "tag " << tag << " is missing";
      continue;
    }
    const auto& fields = row->second;
    // The size is tested first, because a short row is still in the table and may not reach this
    // column.
    EXPECT_TRUE(static_cast<int>(fields.size()) > column && !isBlank(fields[column]))
        << "tag " << tag << " has no " << GetParam() << " text";
  }
}

// Every placeholder of a row, counted: #name-style words, {n} and <br>.
std::multiset<std::string> placeholdersOf(const std::string& text) {
  // A multiset compares numbers of uses but not their order, so a translation may move a
  // placeholder but not drop or repeat one. "{n} coins, {n} in all" gives {n} twice.
  static const std::regex placeholder(R"re(#[a-z]+|\{[a-z]+\}|<br>)re");
  std::multiset<std::string> found;
  for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it)
    found.insert(it->str());
  return found;
}

// The English text sets the standard for each tag. A language without a column or a row too short
// for it is skipped here, because the header and column checks report those.
TEST(TranslationTableTest, EveryLanguageKeepsThePlaceholdersOfTheEnglishText) {
  const int english = languageColumn("en");
  ASSERT_GT(english, 0);
  for (const auto& [tag, fields] : translations().rows) {
    if (static_cast<int>(fields.size()) <= english) continue;  // reported by the column check
    const auto expected = placeholdersOf(fields[english]);
    for (const auto& code : kLanguages) {
      const int column = languageColumn(code);
      if (column <= 0 || static_cast<int>(fields.size()) <= column) continue;
      EXPECT_EQ(placeholdersOf(fields[column]), expected) << tag << " in " << code;
    }
  }
}

// A blank before "%" (or, in French, before ! ? ; :) lets a line break there, so the sign
// starts the next line alone. Languages that write that blank use a no-break space.
TEST(TranslationTableTest, NoLineCanBreakBeforeAPercentSignOrFrenchPunctuation) {
  // If there is no French column this is -1, which matches no column, and just the percent check
  // is left.
  const int french = languageColumn("fr");
  for (const auto& [tag, fields] : translations().rows) {
    for (std::size_t column = 1; column < fields.size(); ++column) {
      const std::string& text = fields[column];
      // Searches for an ordinary blank. A no-break space is the two bytes C2 A0 in UTF-8, so text
      // written with one does not match.
      EXPECT_EQ(text.find(" %"), std::string::npos) << tag << " column " << column << ": " << text;
      if (static_cast<int>(column) != french) continue;
      for (const char* mark : {" !", " ?", " ;", " :"})
        EXPECT_EQ(text.find(mark), std::string::npos) << tag << " in fr: " << text;
    }
  }
}

// A tag together with a placeholder that its text must contain.
struct PlaceholderCase {
  const char* tag;
  const char* placeholder;
};

std::ostream& operator<<(std::ostream& out, const PlaceholderCase& c) {
  return out << c.tag;
}

class PlaceholderTest : public ::testing::TestWithParam<PlaceholderCase> {};

// Goes beyond the comparison with English, which would still pass if all languages, English
// included, lost the placeholder. Here the expected placeholder is fixed in the test itself.
TEST_P(PlaceholderTest, EveryLanguageKeepsThePlaceholder) {
  const auto row = translations().rows.find(GetParam().tag);
  ASSERT_NE(row, translations().rows.end()) << GetParam().tag << " is missing";
  for (const auto& code : kLanguages) {
    const int column = languageColumn(code);
    ASSERT_GT(column, 0) << code;
    ASSERT_GT(static_cast<int>(row->second.size()), column) << GetParam().tag << " " << code;
    EXPECT_NE(row->second[column].find(GetParam().placeholder), std::string::npos)
        << GetParam().tag << " in " << code << " lacks " << GetParam().placeholder;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslationLanguageTest, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return info.param; });

INSTANTIATE_TEST_SUITE_P(Tags, PlaceholderTest,
                         ::testing::Values(PlaceholderCase{"compartir_punts", "#appname"},
                                           PlaceholderCase{"msg_publicitat", "#appname"},
                                           PlaceholderCase{"daily_coins", "{n}"}),
                         [](const auto& info) { return std::string(info.param.tag); });

// ---- screen assets ------------------------------------------------------------------------

std::vector<std::string> screenPictures() {
  // Resource names without extension, the form that pictureFile() resolves through the aliases and
  // the .png and .jpg endings. Flags follow kLanguages, so adding a language there also asks for
  // its flag.
  std::vector<std::string> names;
  for (int n = 1; n <= 20; ++n) names.push_back("ui/category" + std::to_string(n));
  for (int n = 1; n <= 4; ++n) names.push_back("ui/mode" + std::to_string(n));
  for (const auto& code : kLanguages) names.push_back("ui/flag_" + code);
  for (const char* name :
       {"ui/thumb_up", "ui/thumb_down", "ui/arrow_up", "ui/arrow_down", "ui/speech_left",
        "ui/speech_right", "ui/coin", "ic_launcher", "ui/bg_main", "ui/bg_game", "ui/button",
        "ui/button_round", "ui/panel", "ui/cross", "ui/check"}) {
    names.emplace_back(name);
  }
  return names;
}

class ScreenPictureTest : public ::testing::TestWithParam<std::string> {};

// The name is resolved through the aliases, so a picture served by another file passes. Unlike
// product pictures, these have no size limit.
TEST_P(ScreenPictureTest, ExistsAndDecodes) {
  const auto file = pictureFile(GetParam(), readAliases());
  ASSERT_TRUE(file.has_value()) << "no picture " << GetParam();
  const Decoded picture = decodePicture(*file);
  EXPECT_TRUE(picture.ok) << GetParam() << " does not decode " << picture.error;
}

INSTANTIATE_TEST_SUITE_P(Ui, ScreenPictureTest, ::testing::ValuesIn(screenPictures()),
                         [](const auto& info) {
                           // gtest does not accept a slash in a test name, so "ui/flag_es" becomes
                           // "ui_flag_es".
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '/', '_');
                           return name;
                         });

TEST(ScreenPictureSetTest, ThumbAndCrossAreDifferentPictures) {
  // The wrong-answer cross must not read as a thumb or a check at thumbnail size.
  const auto cross = readFile(assetsDir() / "ui/cross.png");
  // Fatal because the loop dereferences the optional.
  ASSERT_TRUE(cross.has_value());
  for (const char* other : {"ui/thumb_down.png", "ui/thumb_up.png", "ui/check.png"}) {
    // Compares file bytes. If the other picture is missing, the comparison is with an empty
    // string; its absence is reported by ScreenPictureTest.
    EXPECT_NE(*cross, readFile(assetsDir() / other).value_or("")) << other;
  }
}

class SoundTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SoundTest, IsAShortPlayableWave) {
  const fs::path file = assetsDir() / (GetParam() + ".wav");
  ASSERT_TRUE(fs::is_regular_file(file)) << file;
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // On success SDL allocates the buffer and the test owns it until SDL_FreeWAV; on failure the
  // test ends here with nothing to free.
  ASSERT_NE(SDL_LoadWAV(file.string().c_str(), &spec, &buffer, &length), nullptr)
      << GetParam() << ": " << SDL_GetError();
  // At 44100 Hz with two 16-bit channels this is 44100 * 2 * 16 / 8 = 176400 bytes, so a sound of
  // 88200 bytes lasts half a second.
  const int bytesPerSecond = spec.freq * spec.channels * SDL_AUDIO_BITSIZE(spec.format) / 8;
  // Freed before the next checks, so that a fatal one cannot leave the buffer behind. The length
  // is a separate variable and stays valid.
  SDL_FreeWAV(buffer);
  // Must hold before the division below.
  ASSERT_GT(bytesPerSecond, 0);
  EXPECT_GT(length, 0u) << GetParam() << " is silent";
  // Feedback sounds must not outlast the one-second reveal.
  EXPECT_LT(static_cast<double>(length) / bytesPerSecond, 1.0) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Sounds, SoundTest, ::testing::Values("sounds/correct", "sounds/click"),
                         [](const auto& info) {
                           // Keeps the part after the slash, so "sounds/click" gives the test name
                           // click.
                           return info.param.substr(info.param.find('/') + 1);
                         });

class FontTest : public ::testing::TestWithParam<std::string> {};

// Reads the shipped file with no fallback to a system font, so a font absent from the assets fails
// here even where the title test can still measure.
TEST_P(FontTest, OpensAndCoversTheGamesScripts) {
  const fs::path file = assetsDir() / "fonts" / (GetParam() + ".ttf");
  TTF_Font* font = TTF_OpenFont(file.string().c_str(), 24);
  ASSERT_NE(font, nullptr) << file << ": " << TTF_GetError();
  // Accented Latin, Catalan's middle dot, Hungarian's double acute, Cyrillic and the euro sign.
  for (const Uint16 glyph : {0x00E9, 0x00F1, 0x00B7, 0x0151, 0x0416, 0x044F, 0x20AC}) {
    // Not fatal, so that all uncovered characters are listed and the font is still closed after
    // the loop.
    EXPECT_TRUE(TTF_GlyphIsProvided(font, glyph)) << GetParam() << " lacks U+" << std::hex << glyph;
  }
  TTF_CloseFont(font);
}

INSTANTIATE_TEST_SUITE_P(Fonts, FontTest, ::testing::Values("DejaVuSans", "DejaVuSans-Bold"),
                         [](const auto& info) {
                           std::string name = info.param;
                           // A hyphen is not allowed in a test name either, so "DejaVuSans-Bold"
                           // becomes DejaVuSansBold.
                           name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                           return name;
                         });

// ---- source list --------------------------------------------------------------------------

TEST(SourceListTest, EveryShippedPictureSoundAndFontHasASource) {
  // Gathers the names in column 1 of the source list, then walks the whole assets folder and looks
  // each shipped file up. Each row needs three columns, the last two not blank. A row whose file
  // does not exist is not reported.
  const auto text = readFile(assetsDir() / "images" / "SOURCES.tsv");
  ASSERT_TRUE(text.has_value()) << "images/SOURCES.tsv is missing";
  std::set<std::string> listed;
  for (const auto& line : splitLines(*text)) {
    if (line.empty() || line[0] == '#') continue;
    const auto fields = splitTabs(line);
    ASSERT_EQ(fields.size(), 3u) << "SOURCES.tsv: " << line;
    EXPECT_FALSE(isBlank(fields[1]) || isBlank(fields[2])) << "SOURCES.tsv: " << line;
    listed.insert(fields[0]);
  }
  // Other files, such as the text tables and scenes, need no row.
  const std::set<std::string> shipped{".png", ".jpg", ".wav", ".ogg", ".ttf"};
  for (const auto& entry : fs::recursive_directory_iterator(assetsDir())) {
    if (!entry.is_regular_file() || !shipped.count(entry.path().extension().string())) continue;
    fs::path name = fs::relative(entry.path(), assetsDir());
    // Names are relative to the assets folder and carry no extension, so ui/coin.png is listed as
    // ui/coin. generic_string() below keeps forward slashes on every platform, which the list has
    // to use as well.
    name.replace_extension();
    EXPECT_TRUE(listed.count(name.generic_string()))
        << name.generic_string() << " has no source in SOURCES.tsv";
  }
}

}  // namespace
