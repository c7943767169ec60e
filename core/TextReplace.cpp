/*
 * Substitutes substrings in place by repeated search; the by-value variant runs that on its own
 * copy.
 */
#include "core/TextReplace.h"

namespace valomir {

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  // Searching resumes past the inserted text, so "a" to "aa" ends: "aa" becomes "aaaa".
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

std::string replaced(std::string text, std::string_view from, std::string_view to) {
  replaceAll(text, from, to);
  return text;
}

}  // namespace valomir
