// Decoding a picture straight to the size it is shown at. A product picture from the
// network may be many times the size of its place on screen; decoding it whole costs a
// multiple of its pixels in memory and a long stall. Here a JPEG is decoded at a reduced
// scale by libjpeg itself (its DCT scaling), a PNG row by row by libpng, and the rows are
// averaged into the result as they come, so no whole-size copy of the picture is ever
// held. What these two readers cannot stream (CMYK JPEG, interlaced PNG) goes through the
// whole decode and is then reduced. The browser build has neither library (SDL_image
// decodes there with its built-in loaders) and always takes the whole decode.
#ifndef __EMSCRIPTEN__
// clang-format off
// jpeglib.h needs size_t and FILE declared first.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on
#include <png.h>
#endif

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/ImageData.h"

namespace engine {

namespace {

// Averages RGBA rows of a source of sw x sh pixels into a picture of tw x th (a box
// filter, colour weighted by alpha), fed one source row at a time, top to bottom.
class RowReducer {
 public:
  RowReducer(int sw, int sh, int tw, int th) : sw_(sw), sh_(sh), tw_(tw), th_(th) {
    out_.width = tw;
    out_.height = th;
    out_.rgba.assign(static_cast<std::size_t>(tw) * th * 4, 0);
    sums_.assign(static_cast<std::size_t>(tw) * 5, 0);
    columnOf_.resize(static_cast<std::size_t>(sw));
    for (int x = 0; x < sw; ++x)
      columnOf_[x] = static_cast<int>(static_cast<std::int64_t>(x) * tw / sw);
  }
  // Adds source row `y` (sw RGBA pixels).
  void addRow(int y, const std::uint8_t* rgba) {
    const int ty = static_cast<int>(static_cast<std::int64_t>(y) * th_ / sh_);
    if (ty != row_) flush();
    row_ = ty;
    for (int x = 0; x < sw_; ++x) {
      const std::uint8_t* p = rgba + static_cast<std::size_t>(x) * 4;
      std::uint64_t* s = &sums_[static_cast<std::size_t>(columnOf_[x]) * 5];
      const unsigned a = p[3];
      s[0] += p[0] * a;
      s[1] += p[1] * a;
      s[2] += p[2] * a;
      s[3] += a;
      s[4] += 1;
    }
  }
  ImageData finish() {
    flush();
    return std::move(out_);
  }

 private:
  void flush() {
    if (row_ < 0 || row_ >= th_) return;
    std::uint8_t* o = out_.rgba.data() + static_cast<std::size_t>(row_) * tw_ * 4;
    for (int x = 0; x < tw_; ++x, o += 4) {
      std::uint64_t* s = &sums_[static_cast<std::size_t>(x) * 5];
      if (s[4] == 0) continue;
      if (s[3] > 0)
        for (int k = 0; k < 3; ++k) o[k] = static_cast<std::uint8_t>((s[k] + s[3] / 2) / s[3]);
      o[3] = static_cast<std::uint8_t>((s[3] + s[4] / 2) / s[4]);
      std::fill(s, s + 5, 0);
    }
    row_ = -1;
  }

  int sw_, sh_, tw_, th_;
  int row_ = -1;
  std::vector<std::uint64_t> sums_;
  std::vector<int> columnOf_;
  ImageData out_;
};

// The size that fits w x h into maxW x maxH with its shape kept; never larger than it is.
void fitted(int w, int h, int maxW, int maxH, int& tw, int& th) {
  const double scale =
      std::min({1.0, static_cast<double>(maxW) / w, static_cast<double>(maxH) / h});
  tw = std::clamp(static_cast<int>(std::lround(w * scale)), 1, w);
  th = std::clamp(static_cast<int>(std::lround(h * scale)), 1, h);
}

ImageData reduceWhole(const ImageData& image, int maxW, int maxH) {
  int tw = 0, th = 0;
  fitted(image.width, image.height, maxW, maxH, tw, th);
  if (tw == image.width && th == image.height) return image;
  RowReducer reducer(image.width, image.height, tw, th);
  for (int y = 0; y < image.height; ++y)
    reducer.addRow(y, image.rgba.data() + static_cast<std::size_t>(y) * image.width * 4);
  return reducer.finish();
}

#ifndef __EMSCRIPTEN__
// --- JPEG -------------------------------------------------------------------------------

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

// Decodes with libjpeg at the smallest of its scales (n/8) that is still at least the
// fitted size, then averages down. False when the file is not one libjpeg streams as RGB.
bool jpegFitted(std::string_view bytes, int maxW, int maxH, std::optional<ImageData>& out) {
  jpeg_decompress_struct cinfo{};
  JpegError error{};
  cinfo.err = jpeg_std_error(&error.mgr);
  error.mgr.error_exit = [](j_common_ptr c) {
    std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1);
  };
  error.mgr.output_message = [](j_common_ptr) {};  // warnings of a damaged file stay quiet
  // Everything below that owns memory is made before the jump point and freed after it.
  std::vector<std::uint8_t> row;
  std::optional<RowReducer> reducer;
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&cinfo);
    out.reset();
    return true;  // a malformed JPEG: no picture
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK ||
      (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  int tw = 0, th = 0;
  fitted(static_cast<int>(cinfo.image_width), static_cast<int>(cinfo.image_height), maxW, maxH, tw,
         th);
  cinfo.out_color_space = JCS_EXT_RGBA;
  cinfo.scale_denom = 8;
  for (unsigned n = 1; n <= 8; ++n) {
    cinfo.scale_num = n;
    jpeg_calc_output_dimensions(&cinfo);
    if (static_cast<int>(cinfo.output_width) >= tw && static_cast<int>(cinfo.output_height) >= th)
      break;
  }
  jpeg_start_decompress(&cinfo);
  const int ow = static_cast<int>(cinfo.output_width), oh = static_cast<int>(cinfo.output_height);
  tw = std::min(tw, ow);
  th = std::min(th, oh);
  row.resize(static_cast<std::size_t>(ow) * 4);
  reducer.emplace(ow, oh, tw, th);
  while (cinfo.output_scanline < cinfo.output_height) {
    const int y = static_cast<int>(cinfo.output_scanline);
    JSAMPROW rows[1] = {row.data()};
    if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) break;
    reducer->addRow(y, row.data());
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  out = reducer->finish();
  return true;
}

// --- PNG --------------------------------------------------------------------------------

struct PngSource {
  std::string_view bytes;
  std::size_t at = 0;
};

// Reads a non-interlaced PNG row by row as RGBA. False when it is interlaced (its rows
// come in passes) so the whole decode has to do.
bool pngFitted(std::string_view bytes, int maxW, int maxH, std::optional<ImageData>& out) {
  // Errors jump back below without a word on stderr; warnings are dropped.
  png_structp png = png_create_read_struct(
      PNG_LIBPNG_VER_STRING, nullptr, [](png_structp p, png_const_charp) { png_longjmp(p, 1); },
      [](png_structp, png_const_charp) {});
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  PngSource source{bytes};
  std::vector<std::uint8_t> row;
  std::optional<RowReducer> reducer;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    out.reset();
    return true;  // a malformed PNG: no picture
  }
  png_set_read_fn(png, &source, [](png_structp p, png_bytep data, png_size_t length) {
    auto* s = static_cast<PngSource*>(png_get_io_ptr(p));
    if (s->bytes.size() - s->at < length) png_error(p, "truncated");
    std::memcpy(data, s->bytes.data() + s->at, length);
    s->at += length;
  });
  png_read_info(png, info);
  if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  const int w = static_cast<int>(png_get_image_width(png, info));
  const int h = static_cast<int>(png_get_image_height(png, info));
  const int type = png_get_color_type(png, info);
  png_set_expand(png);
  png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(w) * 4) png_error(png, "layout");
  int tw = 0, th = 0;
  fitted(w, h, maxW, maxH, tw, th);
  row.resize(static_cast<std::size_t>(w) * 4);
  reducer.emplace(w, h, tw, th);
  for (int y = 0; y < h; ++y) {
    png_read_row(png, row.data(), nullptr);
    reducer->addRow(y, row.data());
  }
  png_destroy_read_struct(&png, &info, nullptr);
  out = reducer->finish();
  return true;
}
#endif  // !__EMSCRIPTEN__

}  // namespace

std::optional<ImageData> decodeImageFitting(std::string_view bytes, int maxWidth, int maxHeight,
                                            std::int64_t maxPixels) {
  if (maxWidth <= 0 || maxHeight <= 0) return std::nullopt;
  // The header check of the whole decode (size bound, signature) comes first.
  std::optional<ImageSize> size = imageSize(bytes);
  if (!size || size->width * size->height > maxPixels || size->width > maxPixels ||
      size->height > maxPixels)
    return std::nullopt;
#ifndef __EMSCRIPTEN__
  std::optional<ImageData> out;
  const bool png = bytes.size() >= 8 && static_cast<unsigned char>(bytes[0]) == 0x89;
  if (png ? pngFitted(bytes, maxWidth, maxHeight, out)
          : jpegFitted(bytes, maxWidth, maxHeight, out))
    return out && !out->empty() ? out : std::nullopt;
#endif
  std::optional<ImageData> whole = decodeImage(bytes, maxPixels);
  if (!whole) return std::nullopt;
  return reduceWhole(*whole, maxWidth, maxHeight);
}

}  // namespace engine
