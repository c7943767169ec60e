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
// key is in `premis`, falls back to all categories (warning) when the chosen one has no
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
  // those left (engine random), falling back to all categories, else nullopt.
  static std::optional<Item> drawRandomItem(const std::array<std::string, 10>& premis);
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
