#include "engine/Secret.h"

#include <string.h>

#include <cstring>

namespace engine {

std::shared_ptr<const Secret> Secret::make(std::string_view value) {
  std::shared_ptr<Secret> secret(new Secret());
  secret->size_ = value.size();
  secret->data_ = std::make_unique<char[]>(value.size() + 1);
  if (!value.empty()) std::memcpy(secret->data_.get(), value.data(), value.size());
  return secret;
}

Secret::~Secret() {
  wipe(data_.get(), size_);
}

void Secret::wipe(void* bytes, std::size_t size) {
  // explicit_bzero is never optimised away, and needs no library opened on use.
  if (bytes && size) explicit_bzero(bytes, size);
}

void Secret::wipe(std::string& text) {
  // The whole capacity: a shorter value may sit in the tail of a longer one written before.
  wipe(text.data(), text.capacity());
  text.clear();
}

}  // namespace engine
