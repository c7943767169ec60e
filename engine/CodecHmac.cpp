// HMAC-SHA256 for the live catalogue's signed requests. OpenSSL is opened on the first
// signature, not at start.
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "engine/Codec.h"
#include "engine/DynamicLibrary.h"

namespace engine {

namespace {

struct Crypto {
  decltype(&::HMAC) hmac = nullptr;
  decltype(&::EVP_sha256) sha256 = nullptr;
  bool ok = false;
};

const Crypto& crypto() {
  static const Crypto api = [] {
    Crypto c;
    DynamicLibrary lib("libcrypto.so.3");
    c.ok = lib.bind(c.hmac, "HMAC") && lib.bind(c.sha256, "EVP_sha256");
    return c;
  }();
  return api;
}

}  // namespace

std::string hmacSha256(std::string_view key, std::string_view message) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // A null key pointer is refused by OpenSSL 3 even with length 0.
  static const unsigned char kEmpty = 0;
  const void* keyData = key.empty() ? &kEmpty : static_cast<const void*>(key.data());
  const unsigned char* data =
      message.empty() ? &kEmpty : reinterpret_cast<const unsigned char*>(message.data());
  const Crypto& api = crypto();
  if (!api.ok) return {};
  if (api.hmac(api.sha256(), keyData, static_cast<int>(key.size()), data, message.size(), digest,
               &length) == nullptr)
    return {};
  return std::string(reinterpret_cast<const char*>(digest), length);
}

}  // namespace engine
