// Text codings the game needs: Base64 (RFC 4648), percent-escaping of URI components
// (RFC 3986 unreserved set), HMAC-SHA256 (OpenSSL).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Standard Base64 with padding.
std::string base64Encode(std::string_view bytes);
// Decodes standard Base64 (padding optional, whitespace ignored); nullopt when malformed.
std::optional<std::string> base64Decode(std::string_view text);
// Escapes every byte outside A-Z a-z 0-9 - _ . ~ as %XX (upper-case hex).
std::string percentEscape(std::string_view text);
// HMAC-SHA256 of `message` with `key`, the raw 32 bytes.
std::string hmacSha256(std::string_view key, std::string_view message);

}  // namespace engine
