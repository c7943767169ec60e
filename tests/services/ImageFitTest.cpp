// Pictures decoded straight to the size they are shown at: every PNG layout and JPEG comes
// out fitted (shape kept, never enlarged) with the colours where they were, transparent
// pixels do not darken their neighbours, and damaged files give no picture.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <string>

#include "engine/ImageData.h"

namespace {

// Four quadrants: red, green / blue, white, opaque.
void quadrant(int x, int y, int w, int h, std::uint8_t* rgb) {
  // Both seams round down, so with an odd size the right and bottom parts are the larger ones: for
  // w = 999 the seam is at 499, which leaves 499 columns on the left and 500 on the right.
  const bool right = x >= w / 2, bottom = y >= h / 2;
  static const std::uint8_t colours[4][3] = {
      {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  // The row below adds 2 and the column to the right adds 1, so bottom left is entry 2, blue.
  // Palette pictures in writePng store this same number as the pixel, so both colour tables must
  // keep the same order.
  const auto* c = colours[(bottom ? 2 : 0) + (right ? 1 : 0)];
  rgb[0] = c[0], rgb[1] = c[1], rgb[2] = c[2];
}

// How writePng stores the quadrants. colorType is one of libpng's PNG_COLOR_TYPE_ constants and
// decides how many bytes a pixel takes; the depth is 8 bits per channel in every layout.
struct PngLayout {
  const char* name;
  int colorType;
  bool interlaced;
};

// A PNG of the quadrants in the given layout (gray: the quadrants' luma; palette: four
// entries).
std::string writePng(int w, int h, const PngLayout& layout) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports a fatal error by jumping back here, where setjmp then returns non-zero. The
  // caller gets an empty string, which the layout test checks for before it decodes.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        // The encoded bytes arrive in several pieces, in file order. The pointer handed over with
        // the callback comes back through png_get_io_ptr, so each piece is appended to out.
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), n);
      },
      nullptr);
  png_set_IHDR(png, info, w, h, 8, layout.colorType,
               layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  // A palette picture needs its colours in the header, so they must be set before png_write_info
  // writes it.
  if (layout.colorType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette, 4);
  png_write_info(png, info);
  // Seven passes for an interlaced picture, otherwise one. Every pass must be given all the rows
  // at full width; libpng itself picks the pixels that belong to the pass.
  const int passes = png_set_interlace_handling(png);
  // One byte per pixel for gray and palette, three for RGB, four with alpha.
  const int channels = png_get_channels(png, info);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * channels);
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        std::uint8_t rgb[3];
        quadrant(x, y, w, h, rgb);
        std::uint8_t* p = &row[static_cast<std::size_t>(x) * channels];
        switch (layout.colorType) {
          case PNG_COLOR_TYPE_PALETTE:
            // The pixel is an entry number here, not a colour.
            p[0] = static_cast<std::uint8_t>((y >= h / 2 ? 2 : 0) + (x >= w / 2 ? 1 : 0));
            break;
          case PNG_COLOR_TYPE_GRAY:
            // Weights of 3, 6 and 1 tenths in whole numbers: red gives 765 / 10 = 76, green 153,
            // blue 25 and white 255. expectQuadrants repeats this formula and the two must stay
            // alike.
            p[0] = static_cast<std::uint8_t>((rgb[0] * 3 + rgb[1] * 6 + rgb[2]) / 10);
            break;
          default:
            std::copy(rgb, rgb + 3, p);
            if (channels == 4) p[3] = 255;
        }
      }
      png_write_row(png, row.data());
    }
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Paints the quadrants as RGBA, lets SDL_image encode them at quality 90 into memory and returns
// just the bytes written, or an empty string when saving fails.
std::string writeJpeg(int w, int h) {
  engine::ImageData image;
  image.width = w;
  image.height = h;
  image.rgba.resize(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
      quadrant(x, y, w, h, p);
      p[3] = 255;
    }
  // The surface uses the pixels in image.rgba without copying them, so the vector must keep its
  // storage until the surface is freed.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(image.rgba.data(), w, h, 32, w * 4,
                                                      SDL_PIXELFORMAT_RGBA32);
  // A memory stream cannot grow, so the room for the whole file, 8 MiB, is set aside beforehand
  // and cut down at the end.
  std::string out(8u << 20, '\0');
  SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
  // The 0 keeps the stream open after saving: its position, read next, is the length of the file
  // and would be lost once it is closed.
  const int rc = IMG_SaveJPG_RW(s, rw, 0, 90);
  const Sint64 size = SDL_RWtell(rw);
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  if (rc != 0 || size <= 0) return {};
  out.resize(static_cast<std::size_t>(size));
  return out;
}

// The RGBA bytes of the pixel at a fraction of the width and height: 0.75 of 400 columns is column
// 300. Both fractions must stay below 1, and the pointer holds only while the picture's pixels are
// left alone.
const std::uint8_t* at(const engine::ImageData& image, double fx, double fy) {
  const int x = static_cast<int>(fx * image.width), y = static_cast<int>(fy * image.height);
  return &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
}

// The colours of the four quadrants, sampled away from the seams; gray pictures compare
// against the quadrants' luma.
void expectQuadrants(const engine::ImageData& image, bool gray, const std::string& what) {
  const double points[4][2] = {{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}};
  for (int q = 0; q < 4; ++q) {
    std::uint8_t want[3];
    // A 4 x 4 picture has its seams at 2, so 1 and 3 fall on either side: q = 2 asks for (1, 3),
    // bottom left, blue.
    quadrant(q % 2 ? 3 : 1, q / 2 ? 3 : 1, 4, 4, want);
    if (gray) want[0] = want[1] = want[2] = (want[0] * 3 + want[1] * 6 + want[2]) / 10;
    const std::uint8_t* got = at(image, points[q][0], points[q][1]);
    // Colours may be off by 12 levels, since JPEG and scaling are not exact. Alpha may not: every
    // source is opaque, so it must stay 255.
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(got[k], want[k], 12) << what << " quadrant " << q << " channel " << k;
    EXPECT_EQ(got[3], 255) << what << " quadrant " << q;
  }
}

}  // namespace

// The tighter side decides the scale. 4000x3000 in 400x400 shrinks by 10 to 400x300, and 600x900
// in 390x390 is held by its height, 390 / 900, which gives a width of 260. A picture smaller than
// its box keeps its size.
TEST(ImageFit, EveryLayoutComesOutFittedWithItsColours) {
  struct Case {
    std::string what;
    std::string bytes;
    bool gray;
    int maxW, maxH;
    int wantW, wantH;
  };
  const PngLayout rgba{"rgba", PNG_COLOR_TYPE_RGB_ALPHA, false};
  const PngLayout rgb{"rgb", PNG_COLOR_TYPE_RGB, false};
  const PngLayout gray{"gray", PNG_COLOR_TYPE_GRAY, false};
  const PngLayout palette{"palette", PNG_COLOR_TYPE_PALETTE, false};
  const PngLayout interlaced{"interlaced", PNG_COLOR_TYPE_RGB, true};
  const std::vector<Case> cases = {
      {"jpeg 4000x3000 in 400x400", writeJpeg(4000, 3000), false, 400, 400, 400, 300},
      {"jpeg 600x900 in 390x390", writeJpeg(600, 900), false, 390, 390, 260, 390},
      {"jpeg 64x48 is not enlarged", writeJpeg(64, 48), false, 400, 400, 64, 48},
      {"png rgba 1000x500 in 100x100", writePng(1000, 500, rgba), false, 100, 100, 100, 50},
      {"png rgb 3000x2000 in 300x300", writePng(3000, 2000, rgb), false, 300, 300, 300, 200},
      {"png gray 800x800 in 333x500", writePng(800, 800, gray), true, 333, 500, 333, 333},
      {"png palette 999x333 in 111x111", writePng(999, 333, palette), false, 111, 111, 111, 37},
      {"png interlaced 640x480 in 64x64", writePng(640, 480, interlaced), false, 64, 64, 64, 48},
      {"png rgb 40x30 is not enlarged", writePng(40, 30, rgb), false, 400, 400, 40, 30},
  };
  for (const Case& c : cases) {
    // Stops when the encoder failed, so that a missing source is not taken for a decoding error.
    ASSERT_FALSE(c.bytes.empty()) << c.what;
    std::optional<engine::ImageData> image = engine::decodeImageFitting(c.bytes, c.maxW, c.maxH);
    ASSERT_TRUE(image) << c.what;
    EXPECT_EQ(image->width, c.wantW) << c.what;
    EXPECT_EQ(image->height, c.wantH) << c.what;
    // Must stop the test on a mismatch: at() works out offsets from width and height and would
    // read past a shorter buffer.
    ASSERT_EQ(image->rgba.size(), static_cast<std::size_t>(image->width) * image->height * 4);
    expectQuadrants(*image, c.gray, c.what);
  }
}

// Columns of transparent black between opaque white: the fitted picture is white, half
// covered, not a grey.
TEST(ImageFit, TransparentPixelsDoNotDarkenTheColour) {
  engine::ImageData stripes;
  stripes.width = 200;
  stripes.height = 100;
  stripes.rgba.resize(200 * 100 * 4);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) {
      std::uint8_t* p = &stripes.rgba[(static_cast<std::size_t>(y) * 200 + x) * 4];
      // Even columns are opaque white, odd ones transparent black.
      const bool opaque = x % 2 == 0;
      p[0] = p[1] = p[2] = opaque ? 255 : 0;
      p[3] = opaque ? 255 : 0;
    }
  std::optional<engine::ImageData> image =
      engine::decodeImageFitting(engine::encodePng(stripes), 20, 20);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 20);
  EXPECT_EQ(image->height, 10);
  const std::uint8_t* p = at(*image, 0.5, 0.5);
  // Each fitted pixel covers 10 x 10 source pixels, half of them transparent. A plain average
  // would give a colour near 127; weighted by alpha it stays 255, while alpha itself becomes 255 /
  // 2, about 128.
  EXPECT_EQ(p[0], 255);
  EXPECT_EQ(p[2], 255);
  EXPECT_NEAR(p[3], 128, 1);
}

// Cut short, scrambled, claiming too many pixels, or not a picture: no picture, no crash.
TEST(ImageFit, DamagedFilesGiveNoPicture) {
  const std::string jpeg = writeJpeg(400, 300);
  const std::string png = writePng(400, 300, {"rgb", PNG_COLOR_TYPE_RGB, false});
  std::string scrambledPng = png;
  // The signature and the IHDR chunk take the first 33 bytes, so starting at 40 leaves the size
  // readable and damages what follows.
  for (std::size_t i = 40; i < scrambledPng.size(); i += 7) scrambledPng[i] ^= 0x5a;
  std::string hugePng = png;
  // Bytes 16 and 20 are the highest bytes of the big-endian width and height, so 400 becomes
  // 16777216 + 400.
  hugePng[16] = hugePng[20] = 0x01;  // 16 M x 16 M pixels
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"jpeg cut in half", jpeg.substr(0, jpeg.size() / 2)},
      {"jpeg header only", jpeg.substr(0, 200)},
      {"png cut in half", png.substr(0, png.size() / 2)},
      {"png scrambled", scrambledPng},
      {"png claiming 16M x 16M", hugePng},
      {"text", "not a picture at all"},
      {"empty", ""},
  };
  for (const auto& [what, bytes] : cases) {
    std::optional<engine::ImageData> image = engine::decodeImageFitting(bytes, 100, 100);
    // A JPEG cut short still decodes the part that arrived (libjpeg pads it), whole size.
    if (image) {
      // rfind with position 0 tests for a prefix, so only the cases named "jpeg ..." may give a
      // picture. 400x300 in 100x100 is then 100 wide.
      EXPECT_EQ(what.rfind("jpeg", 0), 0u) << what << " gave a picture";
      EXPECT_EQ(image->width, 100) << what;
    }
  }
  // The undamaged PNG is used here, so the refusal comes from the zero width alone.
  EXPECT_FALSE(engine::decodeImageFitting(png, 0, 100));
}
