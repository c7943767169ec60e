// Pictures of live products: downloaded from the product's image address on a request
// thread of the engine's HTTP client and made into a sprite of the whole image.
#pragma once

#include <memory>
#include <string>

#include "engine/Http.h"
#include "engine/Resources.h"

namespace valomir {

class LivePicture {
 public:
  // Largest picture accepted, in bytes.
  static constexpr std::size_t kMaxBytes = 8u << 20;
  // Starts downloading `url` (http or https) with explicit time-outs; poll done().
  static std::shared_ptr<engine::PendingHttp> download(const std::string& url);
  // The sprite of a finished download, or null (with a warning) when it gave no picture.
  static engine::SpritePtr sprite(const std::string& url, const engine::HttpResponse& response);
};

}  // namespace valomir
