#include "catalogue/LivePicture.h"

#include "core/Logs.h"
#include "engine/Context.h"
#include "engine/ImageData.h"

namespace valomir {

std::shared_ptr<engine::PendingHttp> LivePicture::download(const std::string& url) {
  engine::HttpOptions options;
  options.connectTimeoutMs = 5000;
  options.totalTimeoutMs = 15000;
  options.maxBytes = kMaxBytes;
  return engine::PendingHttp::start(*engine::context().http, url, options);
}

engine::SpritePtr LivePicture::sprite(const std::string& url,
                                      const engine::HttpResponse& response) {
  if (!response.ok) {
    Logs::warn("LivePicture: no picture for the product (" + response.error + ")");
    return nullptr;
  }
  std::optional<engine::ImageData> image = engine::decodeImage(response.body);
  if (!image) {
    Logs::warn("LivePicture: the product's picture is not a PNG or JPEG image");
    return nullptr;
  }
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = url;
  sprite->image = std::move(*image);
  return sprite;
}

}  // namespace valomir
