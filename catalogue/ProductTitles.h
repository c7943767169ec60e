// Product titles in the languages that have no product list of their own. The shipped lists
// hold Spanish ("LlistaES") and English ("LlistaEN") titles; the text resource
// "ProductTitles" adds one column per further language, by product key:
//   key TAB fr TAB pt TAB ... (a header line names the languages)
// A product with a title in the player's language shows and speaks it; any other keeps the
// title of its list. The table is optional: without it every product keeps its list title.
#pragma once

#include <optional>
#include <string>

namespace valomir {

class ProductTitles {
 public:
  // Resource name of the table.
  static constexpr const char* kResource = "ProductTitles";

  // The title of product `key` in `language`, or nullopt when the table has none (no table,
  // no column for the language, no row for the key, or a blank cell).
  static std::optional<std::string> title(const std::string& key, const std::string& language);
  // Forgets the loaded column (tests, and a changed resource set).
  static void reset();

 private:
  // Loads the column of `language` (once per language) into the session's table.
  static void load(const std::string& language);
};

}  // namespace valomir
