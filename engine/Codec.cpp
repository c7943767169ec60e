// Base64, percent-escaping and HMAC-SHA256 for signed requests and share links. OpenSSL
// (for the HMAC) is opened on the first signature, not at start.
#include "engine/Codec.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cstdint>

#include "engine/DynamicLibrary.h"

namespace engine {

namespace {

// Turns bytes into Base64 or percent-escaped text, decodes Base64, and signs messages with
// HMAC-SHA256. The text codings are plain loops over the two tables below and need no library.
// Only hmacSha256() goes through crypto(), which binds OpenSSL's functions on first use. Bad input
// or a failed signature is reported in the return value: nullopt from the decoder, an empty string
// from the signer.
constexpr char kHex[] = "0123456789ABCDEF";
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

struct Crypto {
  decltype(&::HMAC) hmac = nullptr;
  decltype(&::EVP_sha256) sha256 = nullptr;
  bool ok = false;
};

// The static is filled once, so a failed load is remembered too and every later call sees ok as
// false.
const Crypto& crypto() {
  static const Crypto api = [] {
    Crypto c;
    DynamicLibrary lib("libcrypto.so.3");
    c.ok = lib.bind(c.hmac, "HMAC") && lib.bind(c.sha256, "EVP_sha256");
    return c;
  }();
  return api;
}

int base64Value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool isSpace(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

}  // namespace

std::string base64Encode(std::string_view bytes) {
  std::string out;
  // Rounds up to whole groups of three: 4 bytes reserve 8 characters.
  out.reserve(4 * ((bytes.size() + 2) / 3));
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 3; ++k)
      group = (group << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    // n bytes fill n + 1 digits and '=' takes the rest. The single byte 0x4D gives digits 19 and
    // 16, hence "TQ==".
    for (std::size_t k = 0; k < 4; ++k) out += k <= n ? kBase64[(group >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
  // By hand: OpenSSL's decoder accepts a few malformed inputs and pads its output.
  std::string digits;
  digits.reserve(text.size());
  std::size_t padding = 0;
  for (unsigned char c : text) {
    if (isSpace(c)) continue;
    if (c == '=') {
      ++padding;
      continue;
    }
    if (padding > 0 || base64Value(c) < 0) return std::nullopt;  // data after '=' or a stray byte
    digits += static_cast<char>(c);
  }
  // A single leftover digit carries 6 bits, too few for a byte.
  if (padding > 2 || digits.size() % 4 == 1) return std::nullopt;
  // Padding may be missing, but if present it must complete the group: "TQ" and "TQ==" pass, "TQ="
  // does not.
  if (padding > 0 && (digits.size() + padding) % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(digits.size() * 3 / 4);
  std::uint32_t buffer = 0;
  int bits = 0;
  for (unsigned char c : digits) {
    buffer = (buffer << 6) | static_cast<std::uint32_t>(base64Value(c));
    bits += 6;
    // bits counts the bits not yet written. For "TQ" it reaches 12, the top 8 give 0x4D, and the
    // last 4 are dropped. Older bits left in buffer are masked off.
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((buffer >> bits) & 0xff);
    }
  }
  return out;
}

std::string percentEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Read as unsigned so that c >> 4 stays within 0 to 15 for bytes above 127: 0xC3 becomes "%C3".
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string hmacSha256(std::string_view key, std::string_view message) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // A null key pointer is refused by OpenSSL 3 even with length 0.
  static const unsigned char kEmpty = 0;
  const void* keyData = key.empty() ? &kEmpty : static_cast<const void*>(key.data());
  const unsigned char* data =
      message.empty() ? &kEmpty : reinterpret_cast<const unsigned char*>(message.data());
  const Crypto& api = crypto();
  // Empty means failure; a real digest has 32 bytes, so the two cannot be confused.
  if (!api.ok) return {};
  if (api.hmac(api.sha256(), keyData, static_cast<int>(key.size()), data, message.size(), digest,
               &length) == nullptr)
    return {};
  return std::string(reinterpret_cast<const char*>(digest), length);
}

}  // namespace engine
