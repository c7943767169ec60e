// The notice's parsers of outside input: the service's answer split into fields, and the
// cached picture turned back into a sprite.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/Codec.h"
#include "engine/ImageData.h"
#include "services/DialogNotification.h"
#include "tests/online/OnlineWorld.h"

namespace online {
namespace {

using valomir::DialogNotification;
using Fields = std::vector<std::string>;

// The expected fields fit one plain rule: two characters come off each end and the rest is cut at
// each `","`. `["a","b"]` becomes `a","b` and then a and b. Nothing is checked as JSON, so an HTML
// page still gives one field.
TEST(JSonToArray, SplitsTheServicesAnswer) {
  struct Case {
    std::string answer;
    Fields fields;
  };
  // Four characters are the shortest answer with a field. `[""]` and "abcd" both shrink to an
  // empty text, which counts as one empty field, while "abc", "[]" and "" give no fields.
  const std::vector<Case> cases = {
      {R"(["1","3","com.x","Hi","pic",""])", {"1", "3", "com.x", "Hi", "pic", ""}},
      {R"(["1","5","com.x","Hi","",""])", {"1", "5", "com.x", "Hi", "", ""}},
      {R"(["a","b"])", {"a", "b"}},
      {R"([""])", {""}},
      {R"(["",""])", {"", ""}},
      {R"(["one, two","x"])", {"one, two", "x"}},
      {"[]", {}},
      {"", {}},
      {"abc", {}},
      {"abcd", {""}},
      {"<html>oops</html>", {"tml>oops</htm"}},
      {"[ \"1\", \"2\" ]", {"\"1\", \"2\""}},  // blanks are not the service's format
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(DialogNotification::JSonToArray(c.answer), c.fields);
  }
}

TEST(ReadInt, BigEndianSixteenBits) {
  // The length 5 is needed because the bytes start with a zero, at which a plain C string would
  // end.
  const std::string bytes("\x00\x01\xff\x10\x80", 5);
  EXPECT_EQ(DialogNotification::ReadInt(bytes, 0), 1);
  // 0xff10 is 65296, so the two bytes must be joined as unsigned values, high byte first; a signed
  // 16-bit reading would be negative.
  EXPECT_EQ(DialogNotification::ReadInt(bytes, 2), 0xff10);
  EXPECT_EQ(DialogNotification::ReadInt(bytes, 3), 0x1080);
  EXPECT_EQ(DialogNotification::ReadInt(bytes, 4), 0);  // runs past the end
  EXPECT_EQ(DialogNotification::ReadInt(bytes, 99), 0);
}

// A JPEG of `image` made through SDL.
std::string jpegOf(const engine::ImageData& image) {
  // The surface borrows the pixels of `image`, so `image` must outlive it, and freeing the surface
  // leaves them alone. The row length is width * 4, since each RGBA pixel takes four bytes.
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                         image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  // A memory stream over a buffer cannot grow, so 1 MiB is set aside first and cut down to the
  // written size below.
  std::string out(1 << 20, '\0');
  SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
  // The 0 tells SDL_image to leave the stream open; its position is still needed to learn how many
  // bytes were written.
  int rc = IMG_SaveJPG_RW(s, rw, 0, 90);
  const Sint64 size = SDL_RWtell(rw);
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  // A failed save gives an empty string, which the caller checks before it uses the picture.
  out.resize(rc == 0 && size > 0 ? static_cast<std::size_t>(size) : 0);
  return out;
}

TEST(Base64ToSprite, DecodesOnlyWellFormedPicturesWithinTheBound) {
  const engine::ImageData small = picture(30, 20);
  const std::string png = engine::encodePng(small);
  // JPEG loses detail, so for this picture just the size is compared, not the pixels.
  const std::string jpeg = jpegOf(picture(40, 24));
  ASSERT_FALSE(jpeg.empty());
  struct Case {
    const char* why;
    std::string text;
    int width;  // 0: no sprite
    int height;
  };
  // The size fields of a PNG end at byte 24, so 23 bytes cut off the last byte of the height. 1025
  // x 1024 is 1,049,600 pixels, 1,024 more than 1024 x 1024.
  const std::vector<Case> cases = {
      {"PNG", engine::base64Encode(png), 30, 20},
      {"JPEG", engine::base64Encode(jpeg), 40, 24},
      {"PNG with line breaks", engine::base64Encode(png).insert(20, "\n"), 30, 20},
      {"not Base64", "***not base64***", 0, 0},
      {"empty", "", 0, 0},
      {"shorter than a header", engine::base64Encode(png.substr(0, 23)), 0, 0},
      {"cut PNG", engine::base64Encode(png.substr(0, png.size() / 2)), 0, 0},
      {"text", engine::base64Encode("just some words that are long enough"), 0, 0},
      {"too many pixels", engine::base64Encode(engine::encodePng(picture(1025, 1024))), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::string error;
    engine::SpritePtr sprite = DialogNotification::Base64ToSprite(c.text, &error);
    // A refused picture must give both a null sprite and a reason in `error`.
    if (c.width == 0) {
      EXPECT_EQ(sprite, nullptr);
      EXPECT_FALSE(error.empty());
    } else {
      ASSERT_NE(sprite, nullptr) << error;
      EXPECT_EQ(sprite->width(), c.width);
      EXPECT_EQ(sprite->height(), c.height);
    }
  }
}

TEST(Texture2DToBase64, RoundTripsThroughTheCache) {
  const engine::ImageData image = picture(12, 9);
  const std::string text = DialogNotification::Texture2DToBase64(image);
  ASSERT_FALSE(text.empty());
  engine::SpritePtr back = DialogNotification::Base64ToSprite(text);
  ASSERT_NE(back, nullptr);
  // PNG is lossless, so the pixels must come back byte for byte.
  EXPECT_EQ(back->image.rgba, image.rgba);
  // The header's own size fields, read the way the cache reads them.
  std::string bytes = *engine::base64Decode(text);
  // PNG keeps the width in bytes 16 to 19 and the height in 20 to 23, high byte first. Reading two
  // bytes at 18 and 22 gives the low halves, enough for sizes below 65536.
  EXPECT_EQ(DialogNotification::ReadInt(bytes, 18), 12);
  EXPECT_EQ(DialogNotification::ReadInt(bytes, 22), 9);
  EXPECT_EQ(DialogNotification::Texture2DToBase64(engine::ImageData{}), "");
}

}  // namespace
}  // namespace online
