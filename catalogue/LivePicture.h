// Pictures of live products: downloaded from the product's image address on a request
// thread of the engine's HTTP client, and decoded there already reduced to the size the
// picture is shown at, so a picture many times its place on screen neither stalls a frame
// nor holds its whole size in memory.
#pragma once

#include <memory>
#include <string>

#include "engine/Http.h"
#include "engine/Resources.h"

namespace engine {
class Image;
}

namespace valomir {

class LivePicture {
 public:
  // Largest picture accepted, in bytes.
  static constexpr std::size_t kMaxBytes = 8u << 20;

  // A picture on its way; poll done() from the main thread, then take sprite().
  class Pending {
   public:
    // Whether the download and the decoding have ended.
    bool done() const { return request_->done(); }
    // The picture, or null (with a warning) when the download gave none; once done().
    engine::SpritePtr sprite() const;

   private:
    friend class LivePicture;
    struct Result {
      engine::SpritePtr sprite;
      std::string warning;  // why there is none
    };
    std::shared_ptr<engine::PendingHttp> request_;
    std::shared_ptr<Result> result_;
  };

  // Starts downloading `url` (http or https) with explicit time-outs, to be decoded to fit
  // maxWidth x maxHeight pixels.
  static std::shared_ptr<Pending> download(const std::string& url, int maxWidth, int maxHeight);
  // The same, fitted to `image` as it is shown on the current screen (its whole rect).
  static std::shared_ptr<Pending> downloadFor(const std::string& url, const engine::Image* image);
  // The pixels that `image`'s rect covers on the current screen, at least 1 x 1.
  static void shownPixels(const engine::Image* image, int& width, int& height);
  // The sprite of finished download bytes, decoded to fit maxWidth x maxHeight; null with
  // the reason in `warning` when they hold no picture.
  static engine::SpritePtr decode(const std::string& url, const engine::HttpResponse& response,
                                  int maxWidth, int maxHeight, std::string& warning);
};

}  // namespace valomir
