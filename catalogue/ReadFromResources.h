// The shipped product lists: "LlistaEN" for English, "LlistaES" for every other language.
// Lines are "<category 1..20> TAB <id> TAB <title> TAB <price x 100>[ TAB ...]"; the product
// key (picture name and identity within a game) is "<category>_<id>". The loaded list is
// class-wide and kept for the whole run; it is reloaded only when the language changes or
// the last load found nothing. Placed in a scene as a component, it loads the list as soon
// as it is created so the first draw does not wait.
//
// The game controller draws its products with
//   static std::optional<Item> ReadFromResources::drawRandomItem(
//       const std::array<std::string, 10>& premis);
// which reads the chosen category and the language itself, never returns a product whose
// key is in `premis`, prefers the products the player has not met in the last games of
// that category and list (rememberMet(), kept in the preference store across runs) while
// the category has any, falls back to all categories (warning) when the chosen one has no
// product left (such a product carries its own category), and returns nullopt (error
// line) when no list line is left at all.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/Item.h"
#include "engine/Component.h"

namespace valomir {

class ReadFromResources : public engine::Component {
 public:
  // Class-wide, kept in the session:
  // Lines of the loaded list in file order (empty lines included).
  static std::vector<std::string>& loadedFile();
  // List resource wanted for the current language.
  static std::string& fileName();
  // List resource last loaded (or last tried).
  static std::string& fileNameLoaded();

  // fileName = "LlistaEN" for language "en", "LlistaES" otherwise.
  static void setFileName();
  // Brings loadedFile up to date with the current language; malformed lines are reported
  // once per load (list name and line number).
  static void Load();
  // Lines of category `categori` (first column compared as text), or every line for 0;
  // malformed lines are never selected.
  static std::vector<std::string> getItemsCategori(int categori);
  // Draws a product of the chosen category whose key is not in `premis`, uniformly among
  // those left that were not met lately, else among all those left (engine random),
  // falling back to all categories, else nullopt.
  static std::optional<Item> drawRandomItem(const std::array<std::string, 10>& premis);

  // Preference key prefix of the products met lately: "<prefix><list>_<category>" holds
  // their keys, oldest first, separated by TABs (which no key holds).
  static constexpr const char* kMetKeyPrefix = "products_met_";
  // The most keys of earlier games a draw avoids (about the last twenty games).
  static constexpr std::size_t kMaxRemembered = 200;
  // Products a game shows; the memory leaves at least that many of a category unmet.
  static constexpr std::size_t kGameProducts = 10;
  // Records that the player met the product `key` in a game of the chosen category with
  // the list of the current language (a product of another category, drawn when the chosen
  // one ran out, is not recorded). The memory keeps the newest keys, up to the category's
  // size and at most kMaxRemembered plus a game's. A draw avoids the current game's
  // products and, of the earlier ones, as many of the newest as leave a whole game's worth
  // of the category unmet (none for a category of ten or fewer), so consecutive games share
  // as few products as the category allows.
  static void rememberMet(const std::string& key);
  // The products met lately in `categori` with the current language's list, oldest first.
  static std::vector<std::string> metLately(int categori);
  // The product of one list line in the current language, with the category text of
  // `chosenCategory`; nullopt for a malformed line.
  static std::optional<Item> itemFromLine(const std::string& line, int chosenCategory);
  // Whether a list line has the four columns the game reads in a readable form.
  static bool isValidLine(const std::string& line);
  // "<column 1>_<column 2>" of a line (empty when the line has fewer than two columns).
  static std::string productKey(const std::string& line);
  // A euro price turned into dollars: x 0.83 in double precision, rounded to hundredths
  // with halves to even, stored as float.
  static float toDollars(float price);
  // Splits text into lines at LF, CR LF or CR; a final line break adds no empty line.
  static std::vector<std::string> splitLines(const std::string& text);
  // Forgets the loaded list (tests).
  static void reset();

  const char* typeName() const override { return "ReadFromResources"; }
  // Loads the list of the current language.
  void awake() override;
};

}  // namespace valomir
