/*
 * Fetches a product picture and turns it into a sprite no larger than the screen needs. The wanted
 * pixel size is worked out first, then the request's thread downloads and decodes into a result
 * block shared with the caller. A failure leaves a null sprite and a warning text, which is logged
 * only when the sprite is asked for.
 */
#include "catalogue/LivePicture.h"

#include <algorithm>
#include <cmath>

#include "core/Logs.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ImageData.h"
#include "engine/Screen.h"

namespace valomir {

engine::SpritePtr LivePicture::Pending::sprite() const {
  if (!result_->warning.empty()) Logs::warn("LivePicture: " + result_->warning);
  return result_->sprite;
}

std::shared_ptr<LivePicture::Pending> LivePicture::download(const std::string& url, int maxWidth,
                                                            int maxHeight) {
  engine::HttpOptions options;
  options.connectTimeoutMs = 5000;
  options.totalTimeoutMs = 15000;
  options.maxBytes = kMaxBytes;
  auto pending = std::shared_ptr<Pending>(new Pending());
  // Created before the request starts because the callback captures it; shared ownership keeps it
  // alive for whichever side finishes last.
  pending->result_ = std::make_shared<Pending::Result>();
  // The request's thread decodes; the main thread reads the result only after done().
  pending->request_ = engine::PendingHttp::start(
      *engine::context().http, url, options,
      [result = pending->result_, url, maxWidth, maxHeight](engine::HttpResponse& response) {
        result->sprite = decode(url, response, maxWidth, maxHeight, result->warning);
        // The bytes are done with; the request may outlive the picture's screen.
        std::string().swap(response.body);
      });
  return pending;
}

void LivePicture::shownPixels(const engine::Image* image, int& width, int& height) {
  float scale = 1;
  if (engine::hasContext() && engine::context().screen) {
    const engine::Screen& screen = *engine::context().screen;
    // The smaller ratio fits the whole canvas on the screen: at 2 times the width and 1.5 times
    // the height, the scale is 1.5.
    scale = std::min(screen.width() / engine::Engine::kCanvasWidth,
                     screen.height() / engine::Engine::kCanvasHeight);
  }
  // Without an image the picture is sized for the full canvas.
  engine::Vec2 size{engine::Engine::kCanvasWidth, engine::Engine::kCanvasHeight};
  if (image) {
    const engine::RectTransform& t = image->gameObject().transform();
    // A mirrored image has a negative scale, hence the absolute values.
    size = {t.size.x * std::fabs(t.scale.x), t.size.y * std::fabs(t.scale.y)};
  }
  // Rounding up avoids a picture slightly too small (100.2 becomes 101), and a zero-sized image
  // still asks for 1 pixel.
  width = std::max(1, static_cast<int>(std::ceil(size.x * scale)));
  height = std::max(1, static_cast<int>(std::ceil(size.y * scale)));
}

std::shared_ptr<LivePicture::Pending> LivePicture::downloadFor(const std::string& url,
                                                               const engine::Image* image) {
  int width = 0, height = 0;
  shownPixels(image, width, height);
  return download(url, width, height);
}

engine::SpritePtr LivePicture::decode(const std::string& url, const engine::HttpResponse& response,
                                      int maxWidth, int maxHeight, std::string& warning) {
  if (!response.ok) {
    warning = "no picture for the product (" + response.error + ")";
    return nullptr;
  }
  std::optional<engine::ImageData> image =
      engine::decodeImageFitting(response.body, maxWidth, maxHeight);
  if (!image) {
    warning = "the product's picture is not a PNG or JPEG image";
    return nullptr;
  }
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = url;
  sprite->image = std::move(*image);
  return sprite;
}

}  // namespace valomir
