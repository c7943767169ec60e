// Feeds arbitrary text to the cached-picture decoder, both as given and as the Base64 of
// the bytes (so the fuzzer reaches the PNG and JPEG decoders): it must never crash, and a
// sprite it hands out always has pixels for its whole size, within the size bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/Codec.h"
#include "services/DialogNotification.h"

namespace {

void check(std::string_view text) {
  std::string error;
  engine::SpritePtr sprite = valomir::DialogNotification::Base64ToSprite(text, &error);
  if (!sprite) {
    if (error.empty()) std::abort();
    return;
  }
  const engine::ImageData& image = sprite->image;
  const std::int64_t pixels = static_cast<std::int64_t>(image.width) * image.height;
  if (image.width <= 0 || image.height <= 0 ||
      pixels > valomir::DialogNotification::MAX_PICTURE_PIXELS ||
      image.rgba.size() != static_cast<std::size_t>(pixels) * 4)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  check(bytes);
  check(engine::base64Encode(bytes));
  return 0;
}
