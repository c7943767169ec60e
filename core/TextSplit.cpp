/*
 * Cuts views at each separator without copying: "a\t\tb" gives "a", "" and "b", and an empty text
 * gives one empty part.
 */
#include "core/TextSplit.h"

namespace valomir {

std::vector<std::string_view> splitAt(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

}  // namespace valomir
