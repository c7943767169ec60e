// Upper and lower case for UTF-8 text in the scripts of the game's ten languages: ASCII,
// Latin-1, Latin Extended-A, Greek and Cyrillic letters are mapped; everything else
// (including invalid bytes) is copied unchanged. "ß" has no single upper-case letter and
// stays as it is.
#pragma once

#include <string>
#include <string_view>

namespace valomir {

class TextCase {
 public:
  // The text with every mapped letter in upper case.
  static std::string toUpper(std::string_view utf8);
  // The text with every mapped letter in lower case.
  static std::string toLower(std::string_view utf8);
  // Upper case of one code point (unchanged when not mapped).
  static char32_t upper(char32_t c);
  // Lower case of one code point (unchanged when not mapped).
  static char32_t lower(char32_t c);
};

}  // namespace valomir
