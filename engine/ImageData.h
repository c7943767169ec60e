// Decoded pictures: RGBA8 pixels, decoding of PNG/JPEG and encoding of PNG (SDL_image).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A decoded picture, 4 bytes per pixel (R, G, B, A), rows top to bottom.
struct ImageData {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  bool empty() const { return width <= 0 || height <= 0; }
};

// Decodes PNG or JPEG bytes; nullopt for anything else, a malformed file, or a picture
// larger than `maxPixels` (a guard against decompression bombs from outside input).
std::optional<ImageData> decodeImage(std::string_view bytes, std::int64_t maxPixels = 16'000'000);
// Whether `bytes` start with a PNG or JPEG signature (cheap check before decoding).
bool looksLikePngOrJpeg(std::string_view bytes);
// Encodes as PNG; empty on failure.
std::string encodePng(const ImageData& image);
// The picture stretched (or shrunk) to width x height with linear filtering; empty on
// failure or for an empty picture.
ImageData scaledImage(const ImageData& image, int width, int height);

}  // namespace engine
