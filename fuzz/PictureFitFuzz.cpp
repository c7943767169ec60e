// Feeds arbitrary bytes to the reduced-size picture decoder, as a live product picture
// from the network: it must never crash or hang, and a picture it gives fits the bounds
// asked for and is no larger than the file says it is.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/ImageData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first two bytes choose the bounds (1 to 256 pixels each way).
  const int maxW = data[0] + 1, maxH = data[1] + 1;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
  const auto image = engine::decodeImageFitting(bytes, maxW, maxH, 4'000'000);
  if (!image) return 0;
  const auto declared = engine::imageSize(bytes);
  if (!declared || image->empty() || image->width > maxW || image->height > maxH ||
      image->width > declared->width || image->height > declared->height ||
      image->rgba.size() != static_cast<std::size_t>(image->width) * image->height * 4)
    std::abort();
  return 0;
}
