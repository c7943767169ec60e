/*
 * Takes one picture through rendering, encoding and saving, stopping at the first stage that
 * fails, so an existing `file` is replaced only once a complete PNG is on disk.
 */
#include "engine/Screenshot.h"

#include <fstream>
#include <system_error>

#include "engine/ImageData.h"
#include "engine/Renderer.h"

namespace engine {

bool writeScreenshot(Renderer& renderer, const Scene* scene, const std::filesystem::path& file,
                     std::string& error, int width, int height) {
  auto image = renderer.renderImage(scene, width, height);
  if (!image) {
    error = "the scene could not be drawn";
    return false;
  }
  const std::string png = encodePng(*image);
  if (png.empty()) {
    error = "the picture could not be encoded as PNG";
    return false;
  }
  // Written beside the target and renamed, so a reader never sees half a picture.
  std::filesystem::path partial = file;
  // += adds no separator: shot.png becomes shot.png.part in the same folder, which keeps the
  // rename within one directory.
  partial += ".part";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    // Closing flushes the buffered bytes, so a full disk may show only here; the one test below
    // covers a failed open, write or close.
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(partial, ignored);
      error = "cannot write " + file.string();
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(partial, file, ec);
  if (ec) {
    std::filesystem::remove(partial, ec);
    error = "cannot write " + file.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace engine
