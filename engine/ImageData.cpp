// Picture coding with SDL_image. Pictures come from the assets and from the network, so
// the size is read from the file's header and checked before anything is decoded.
#include "engine/ImageData.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <mutex>

namespace engine {

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool isPng(std::string_view b) {
  return b.size() >= 8 && std::memcmp(b.data(), kPngSignature, 8) == 0;
}

bool isJpeg(std::string_view b) {
  return b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xff &&
         static_cast<unsigned char>(b[1]) == 0xd8 && static_cast<unsigned char>(b[2]) == 0xff;
}

std::uint32_t be32(std::string_view b, std::size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data()) + at;
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

std::uint32_t be16(std::string_view b, std::size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data()) + at;
  return (std::uint32_t{p[0]} << 8) | p[1];
}

// Width and height from the IHDR chunk, which a valid PNG carries first.
bool pngSize(std::string_view b, std::int64_t& w, std::int64_t& h) {
  if (b.size() < 24 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) return false;
  w = be32(b, 16);
  h = be32(b, 20);
  return true;
}

// Width and height from the first start-of-frame marker.
bool jpegSize(std::string_view b, std::int64_t& w, std::int64_t& h) {
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    if (static_cast<unsigned char>(b[at]) != 0xff) return false;
    const unsigned marker = static_cast<unsigned char>(b[at + 1]);
    if (marker == 0xff) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {  // markers without a length
      at += 2;
      continue;
    }
    const std::size_t length = be16(b, at + 2);
    if (length < 2) return false;
    const bool startOfFrame =
        marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
    if (startOfFrame) {
      if (at + 9 > b.size()) return false;
      h = be16(b, at + 5);
      w = be16(b, at + 7);
      return true;
    }
    if (marker == 0xd9 || marker == 0xda) return false;  // end of image or scan before a frame
    at += 2 + length;
  }
  return false;
}

// An SDL stream that appends what is written to a string.
SDL_RWops* stringWriter(std::string& out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (rw == nullptr) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  rw->size = [](SDL_RWops* self) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
  };
  rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
    // Only "where am I" is needed by the PNG writer; real seeking is refused.
    const auto size =
        static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    if ((whence == RW_SEEK_CUR || whence == RW_SEEK_END) && offset == 0) return size;
    if (whence == RW_SEEK_SET && offset == size) return size;
    return -1;
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
    static_cast<std::string*>(self->hidden.unknown.data1)
        ->append(static_cast<const char*>(data), size * count);
    return count;
  };
  rw->close = [](SDL_RWops* self) -> int {
    SDL_FreeRW(self);
    return 0;
  };
  return rw;
}

}  // namespace

bool looksLikePngOrJpeg(std::string_view bytes) {
  return isPng(bytes) || isJpeg(bytes);
}

std::optional<ImageData> decodeImage(std::string_view bytes, std::int64_t maxPixels) {
  std::int64_t w = 0, h = 0;
  const bool png = isPng(bytes);
  if (png ? !pngSize(bytes, w, h) : !(isJpeg(bytes) && jpegSize(bytes, w, h))) return std::nullopt;
  if (w <= 0 || h <= 0 || w > maxPixels || h > maxPixels || w * h > maxPixels) return std::nullopt;
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) return std::nullopt;

  // SDL_image readies its decoders on first use, which is not safe from two threads at
  // once; pictures are decoded on several.
  static std::once_flag ready;
  std::call_once(ready, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (rw == nullptr) return std::nullopt;
  // The type is forced so that nothing but the two formats is ever parsed.
  SDL_Surface* loaded = IMG_LoadTyped_RW(rw, 1, png ? "PNG" : "JPG");
  if (loaded == nullptr) return std::nullopt;
  // A picture with an alpha channel already comes in the wanted layout: no second copy.
  SDL_Surface* rgba = loaded;
  if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
    rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
  }
  if (rgba == nullptr) return std::nullopt;

  std::optional<ImageData> out;
  if (rgba->w > 0 && rgba->h > 0 && static_cast<std::int64_t>(rgba->w) * rgba->h <= maxPixels &&
      SDL_LockSurface(rgba) == 0) {
    ImageData image;
    image.width = rgba->w;
    image.height = rgba->h;
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    if (static_cast<std::size_t>(rgba->pitch) == row) {
      // Copied in one go, without first zeroing the buffer.
      image.rgba.assign(src, src + row * static_cast<std::size_t>(rgba->h));
    } else {
      image.rgba.resize(row * static_cast<std::size_t>(rgba->h));
      for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.rgba.data() + row * static_cast<std::size_t>(y),
                    src + static_cast<std::size_t>(rgba->pitch) * static_cast<std::size_t>(y), row);
    }
    SDL_UnlockSurface(rgba);
    out = std::move(image);
  }
  SDL_FreeSurface(rgba);
  return out;
}

std::string encodePng(const ImageData& image) {
  if (image.empty() ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4 ||
      image.width > INT32_MAX / 4)
    return {};
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                         image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return {};
  std::string out;
  SDL_RWops* rw = stringWriter(out);
  const int rc = rw != nullptr ? IMG_SavePNG_RW(surface, rw, 1) : -1;
  SDL_FreeSurface(surface);
  if (rc != 0) return {};
  return out;
}

ImageData scaledImage(const ImageData& image, int width, int height) {
  if (image.empty() || width <= 0 || height <= 0 ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4 ||
      image.width > INT32_MAX / 4 || width > INT32_MAX / 4)
    return {};
  ImageData out;
  out.width = width;
  out.height = height;
  out.rgba.resize(static_cast<std::size_t>(width) * height * 4);
  SDL_Surface* from =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                         image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(out.rgba.data(), width, height, 32,
                                                       width * 4, SDL_PIXELFORMAT_RGBA32);
  const bool ok = from && to && SDL_SoftStretchLinear(from, nullptr, to, nullptr) == 0;
  SDL_FreeSurface(from);
  SDL_FreeSurface(to);
  return ok ? out : ImageData{};
}

}  // namespace engine
