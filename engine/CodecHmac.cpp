// HMAC-SHA256 through OpenSSL, for the live catalogue's signed requests.
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "engine/Codec.h"

namespace engine {

std::string hmacSha256(std::string_view key, std::string_view message) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // A null key pointer is refused by OpenSSL 3 even with length 0.
  static const unsigned char kEmpty = 0;
  const void* keyData = key.empty() ? &kEmpty : static_cast<const void*>(key.data());
  const unsigned char* data =
      message.empty() ? &kEmpty : reinterpret_cast<const unsigned char*>(message.data());
  if (HMAC(EVP_sha256(), keyData, static_cast<int>(key.size()), data, message.size(), digest,
           &length) == nullptr)
    return {};
  return std::string(reinterpret_cast<const char*>(digest), length);
}

}  // namespace engine
