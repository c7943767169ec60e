// A secret value (an API key) held once: one buffer, never copied, wiped when the last
// holder lets go. Settings own the secrets they read; the log (to mask them) and the
// signer (to sign with them) share that one buffer instead of keeping copies, so the
// process's memory holds each secret in exactly one place.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Secret {
 public:
  // A secret with the bytes of `value`; the caller wipes its own copy (wipe()).
  static std::shared_ptr<const Secret> make(std::string_view value);
  ~Secret();
  Secret(const Secret&) = delete;
  Secret& operator=(const Secret&) = delete;

  // The bytes, valid while this object lives.
  std::string_view view() const { return {data_.get(), size_}; }
  bool empty() const { return size_ == 0; }

  // Overwrites `bytes` so that no copy of a secret is left behind in freed memory (a
  // plain memset may be optimised away).
  static void wipe(void* bytes, std::size_t size);
  static void wipe(std::string& text);

 private:
  Secret() = default;
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
};

using SecretPtr = std::shared_ptr<const Secret>;

}  // namespace engine
