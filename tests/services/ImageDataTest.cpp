// Picture coding: PNG/JPEG only, size guard before decoding, PNG round trip.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/ImageData.h"

namespace {

engine::ImageData gradient(int w, int h) {
  engine::ImageData image;
  image.width = w;
  image.height = h;
  // The cast comes first so that the product is computed in size_t and not in int.
  image.rgba.resize(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      auto* p = &image.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
      // Scales the column to 0..255: with a width of 37, x = 18 gives 18 * 255 / 36 = 127.
      // std::max avoids a division by zero for a picture one pixel wide.
      p[0] = static_cast<std::uint8_t>(x * 255 / std::max(1, w - 1));
      p[1] = static_cast<std::uint8_t>(y * 255 / std::max(1, h - 1));
      p[2] = static_cast<std::uint8_t>((x + y) & 0xff);
      // Alternating full and partial alpha makes the round trip fail if alpha is lost or
      // multiplied into the colours.
      p[3] = static_cast<std::uint8_t>(x % 2 ? 255 : 64);
    }
  }
  return image;
}

// Saves a picture through SDL in another container (BMP, JPEG) for the tests.
std::string saveAs(const engine::ImageData& image, const char* format) {
  // The surface borrows the pixels of image instead of copying them, so image must outlive it. SDL
  // wants a non-const pointer, but saving only reads.
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                         image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  // A memory stream cannot grow, so the buffer starts at 1 MiB and is cut below to the bytes
  // written.
  std::string out(1 << 20, '\0');
  SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
  int rc = std::string(format) == "BMP" ? SDL_SaveBMP_RW(s, rw, 0) : IMG_SaveJPG_RW(s, rw, 0, 90);
  // The position marks the end of the written data and must be read before the stream is closed.
  const Sint64 size = SDL_RWtell(rw);
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  if (rc != 0 || size <= 0) return {};
  out.resize(static_cast<std::size_t>(size));
  return out;
}

// A PNG whose header claims `w` x `h` (the rest is junk: it must never be decoded).
std::string pngClaiming(std::uint32_t w, std::uint32_t h) {
  // The explicit length is needed because the literal contains zero bytes, at which a plain C
  // string would end.
  std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  // PNG stores numbers with the highest byte first: 100000 becomes 00 01 86 a0.
  for (std::uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xff);
  b += std::string("\x08\x06\0\0\0", 5);
  b += std::string(64, 'x');
  return b;
}

}  // namespace

TEST(ImageData, PngRoundTripKeepsEveryPixel) {
  // Unequal sides reveal a swap of width and height.
  const auto image = gradient(37, 21);
  const std::string png = engine::encodePng(image);
  ASSERT_FALSE(png.empty());
  EXPECT_TRUE(engine::looksLikePngOrJpeg(png));
  const auto back = engine::decodeImage(png);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 37);
  EXPECT_EQ(back->height, 21);
  EXPECT_EQ(back->rgba, image.rgba);
}

TEST(ImageData, DecodesJpeg) {
  const std::string jpeg = saveAs(gradient(40, 30), "JPG");
  ASSERT_FALSE(jpeg.empty());
  EXPECT_TRUE(engine::looksLikePngOrJpeg(jpeg));
  const auto image = engine::decodeImage(jpeg);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 40);
  EXPECT_EQ(image->height, 30);
  EXPECT_EQ(image->rgba.size(), 40u * 30u * 4u);
  EXPECT_EQ(image->rgba[3], 255);  // JPEG has no alpha: opaque
  // The limit counts pixels, not bytes: 40 x 30 is 1200, so 1199 refuses the picture.
  EXPECT_FALSE(engine::decodeImage(jpeg, 40 * 30 - 1));
}

TEST(ImageData, RejectsWhatIsNotAPngOrJpeg) {
  const std::string png = engine::encodePng(gradient(8, 8));
  const std::string bmp = saveAs(gradient(8, 8), "BMP");
  ASSERT_FALSE(bmp.empty());
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The signature alone is not enough: several rows start like a real PNG or JPEG and must fail
  // later. The BMP row shows that the format is checked rather than left to whatever SDL can load.
  const Case cases[] = {
      {"empty", ""},
      {"text", "<html>not found</html>"},
      {"gif", "GIF89a\x01\x00\x01\x00\x00\x00\x00;"},
      {"bmp that SDL could read", bmp},
      {"png cut short", png.substr(0, png.size() / 2)},
      {"png signature only", png.substr(0, 8)},
      {"jpeg signature only", "\xff\xd8\xff"},
      {"jpeg markers without a frame", std::string("\xff\xd8\xff\xd9", 4)},
  };
  for (const auto& c : cases) EXPECT_FALSE(engine::decodeImage(c.bytes)) << c.what;
  EXPECT_FALSE(engine::looksLikePngOrJpeg(bmp));
  EXPECT_FALSE(engine::looksLikePngOrJpeg("GIF89a"));
}

TEST(ImageData, OversizeIsRefusedBeforeDecoding) {
  // 100000 x 100000 is ten thousand million pixels, more than 32 bits can hold, so a product
  // computed in 32 bits would wrap.
  EXPECT_FALSE(engine::decodeImage(pngClaiming(100000, 100000)));
  // Read as a signed 32-bit number this width would be -1, which could slip under a plain upper
  // limit.
  EXPECT_FALSE(engine::decodeImage(pngClaiming(0xffffffffu, 1)));
  EXPECT_FALSE(engine::decodeImage(pngClaiming(0, 10)));
  const std::string png = engine::encodePng(gradient(64, 64));
  // 64 x 64 is 4096 pixels: a limit of 4095 refuses it and a limit of 4096 still accepts it.
  EXPECT_FALSE(engine::decodeImage(png, 64 * 64 - 1));
  EXPECT_TRUE(engine::decodeImage(png, 64 * 64));
}

TEST(ImageData, EncodeRefusesInconsistentImages) {
  engine::ImageData bad = gradient(4, 4);
  // A 4 x 4 picture needs 64 bytes; with 63 left, an encoder that trusted the sizes would read
  // past the end.
  bad.rgba.pop_back();
  EXPECT_TRUE(engine::encodePng(bad).empty());
  EXPECT_TRUE(engine::encodePng(engine::ImageData{}).empty());
}
