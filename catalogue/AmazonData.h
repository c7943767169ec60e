// The fixed catalogue the live product draw works from: for each of the 20 game categories
// and each marketplace (US for "en", Spanish for every other language), the search index
// sent as SearchIndex, a table of browse nodes (id and the description the player sees as
// the product's category), and the sort order to ask for. Constant data; every operation
// is a class-wide lookup that reports "no entry" instead of reading outside a table.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace valomir {

class AmazonData {
 public:
  // The id of a row whose browse node is not known: empty, never sent.
  static constexpr const char* kUnknownId = "";
  // One browse node: its id (decimal digits, sent unchanged) and its description.
  struct Node {
    std::string id;    // browse node id, up to 11 digits; kUnknownId when not known
    std::string desc;  // shown to the player as the category text, up to 55 characters
    bool known() const { return !id.empty(); }
  };
  // A category's browse nodes in one marketplace; a position is an index from 0.
  using NodeTable = std::vector<Node>;

  // Search index per row (category number - 1), US marketplace.
  static const std::array<std::string, 20> categoriesUS;
  // Search index per row (category number - 1), Spanish marketplace.
  static const std::array<std::string, 20> categoriesES;
  // Sort values of the Spanish marketplace (the US one sends an empty sort).
  static const std::vector<std::string> sortES;

  // Node tables of the US marketplace.
  static const NodeTable Nodes_US_Apparel;             // empty: no live apparel in English
  static const NodeTable Nodes_US_Books;               // 31 entries
  static const NodeTable Nodes_US_PCHardware;          // 8
  static const NodeTable Nodes_US_Toys;                // 14
  static const NodeTable Nodes_US_Automotive;          // 13
  static const NodeTable Nodes_US_Baby;                // 14
  static const NodeTable Nodes_US_Beauty;              // 8
  static const NodeTable Nodes_US_Movies;              // 2
  static const NodeTable Nodes_US_Grocery;             // 24
  static const NodeTable Nodes_US_HealthPersonalCare;  // 11
  static const NodeTable Nodes_US_Fashion;             // empty: no live jewelry in English
  static const NodeTable Nodes_US_HomeGarden;          // 10
  static const NodeTable Nodes_US_Lighting;            // 2
  static const NodeTable Nodes_US_Luggage;             // 10
  static const NodeTable Nodes_US_Music;               // 27
  static const NodeTable Nodes_US_MusicalInstruments;  // 14
  static const NodeTable Nodes_US_OfficeProducts;      // 3
  static const NodeTable Nodes_US_SportingGoods;       // 1
  static const NodeTable Nodes_US_Tools;               // 6
  static const NodeTable Nodes_US_Watches;             // empty: no live watches in English

  // Node tables of the Spanish marketplace.
  static const NodeTable Nodes_ES_Apparel;             // 6 entries
  static const NodeTable Nodes_ES_Books;               // 28
  static const NodeTable Nodes_ES_PCHardware;          // 14
  static const NodeTable Nodes_ES_Toys;                // 17
  static const NodeTable Nodes_ES_Automotive;          // 11
  static const NodeTable Nodes_ES_Baby;                // 16
  static const NodeTable Nodes_ES_Beauty;              // 7
  static const NodeTable Nodes_ES_DVD;                 // 2
  static const NodeTable Nodes_ES_Grocery;             // 26
  static const NodeTable Nodes_ES_HealthPersonalCare;  // 11
  static const NodeTable Nodes_ES_Jewelry;             // 5
  static const NodeTable Nodes_ES_Kitchen;             // 14
  static const NodeTable Nodes_ES_Lighting;            // 6
  static const NodeTable Nodes_ES_Luggage;             // 10
  static const NodeTable Nodes_ES_Music;               // 21
  static const NodeTable Nodes_ES_MusicalInstruments;  // 9
  static const NodeTable Nodes_ES_OfficeProducts;      // 8
  static const NodeTable Nodes_ES_SportingGoods;       // 37
  static const NodeTable Nodes_ES_Tools;               // 4
  static const NodeTable Nodes_ES_Watches;             // 4

  // The search index of row `category` (category number - 1) of the marketplace of
  // `idioma`; none for a row outside 0..19.
  static std::optional<std::string> getCategory(const std::string& idioma, int category);
  // The node table of category number `category` (1..20) in the marketplace of `idioma`;
  // null for a number outside 1..20.
  static const NodeTable* getNodeBrowse(const std::string& idioma, int category);
  // The node id at `browseNodePosition` (kUnknownId for a row whose id is not known); none
  // without a table or outside it.
  static std::optional<std::string> getNodeBrowseId(const std::string& idioma, int category,
                                                    int browseNodePosition);
  // The description at `browseNodePosition`; none without a table or outside it.
  static std::optional<std::string> getNodeBrowseDesc(const std::string& idioma, int category,
                                                      int browseNodePosition);
  // "relevancerank" (a draw from sortES) for "es"; an empty text for every other language.
  // The second argument is not used.
  static std::string getSort(const std::string& idioma, int category);
  // Whether `idioma` selects the US marketplace.
  static bool isUS(const std::string& idioma) { return idioma == "en"; }
};

}  // namespace valomir
