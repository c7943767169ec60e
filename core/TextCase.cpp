#include "core/TextCase.h"

namespace valomir {

namespace {

// In the blocks laid out as upper/lower pairs, whether `c` is the upper (true) member.
// `upperEven` says whether upper-case letters sit on even code points in that block.
bool pairIsUpper(char32_t c, bool upperEven) {
  return ((c % 2) == 0) == upperEven;
}

struct PairBlock {
  char32_t first, last;
  bool upperEven;
};

// Blocks where upper and lower case alternate code point by code point.
constexpr PairBlock kPairBlocks[] = {
    {0x0100, 0x0137, true},   // Latin Extended-A: Ā ā ... Ķ ķ
    {0x0139, 0x0148, false},  // Ĺ ĺ ... Ň ň
    {0x014A, 0x0177, true},   // Ŋ ŋ ... Ŷ ŷ (Hungarian ő ű included)
    {0x0179, 0x017E, false},  // Ź ź ... Ž ž
    {0x0460, 0x0481, true},   // Cyrillic historic letters
    {0x048A, 0x04BF, true},   // Cyrillic extended letters
    {0x04C1, 0x04CE, false}, {0x04D0, 0x052F, true},
};

const PairBlock* pairBlockOf(char32_t c) {
  for (const auto& b : kPairBlocks)
    if (c >= b.first && c <= b.last) return &b;
  return nullptr;
}

// Decodes one UTF-8 sequence at `i`; returns false (and leaves `i`) for an invalid one.
bool decode(std::string_view s, std::size_t& i, char32_t& out) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b0 = byte(i);
  int len;
  char32_t cp;
  if (b0 < 0x80) {
    out = b0;
    ++i;
    return true;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    cp = b0 & 0x07;
  } else {
    return false;
  }
  if (i + len > s.size()) return false;
  for (int k = 1; k < len; ++k) {
    unsigned char b = byte(i + k);
    if ((b & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (b & 0x3F);
  }
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  out = cp;
  i += len;
  return true;
}

void encode(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

template <class Map>
std::string mapText(std::string_view s, Map map) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t start = i;
    char32_t cp;
    if (decode(s, i, cp)) {
      char32_t mapped = map(cp);
      if (mapped == cp)
        out.append(s.substr(start, i - start));
      else
        encode(mapped, out);
    } else {
      out += s[i++];  // not UTF-8: keep the byte as it is
    }
  }
  return out;
}

}  // namespace

char32_t TextCase::upper(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 32;
  if (c < 0x80) return c;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;  // à..þ, not ÷
  if (c == 0xFF) return 0x178;                               // ÿ -> Ÿ
  if (c == 0x131) return U'I';                               // dotless ı
  if (c == 0x17F) return U'S';                               // long s
  if (const PairBlock* b = pairBlockOf(c)) return pairIsUpper(c, b->upperEven) ? c : c - 1;
  if (c >= 0x3B1 && c <= 0x3C9) return c == 0x3C2 ? 0x3A3 : c - 0x20;  // Greek, final ς
  if (c == 0x3AC) return 0x386;
  if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
  if (c == 0x3CC) return 0x38C;
  if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;  // а..я
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;  // ѐ..џ
  if (c == 0x4CF) return 0x4C0;
  return c;
}

char32_t TextCase::lower(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c < 0x80) return c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;  // À..Þ, not ×
  if (c == 0x178) return 0xFF;
  if (c == 0x130) return U'i';  // İ
  if (const PairBlock* b = pairBlockOf(c)) return pairIsUpper(c, b->upperEven) ? c + 1 : c;
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return c + 0x25;
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return c + 0x3F;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  if (c == 0x4C0) return 0x4CF;
  return c;
}

std::string TextCase::toUpper(std::string_view utf8) {
  return mapText(utf8, upper);
}

std::string TextCase::toLower(std::string_view utf8) {
  return mapText(utf8, lower);
}

}  // namespace valomir
