// A 16-megapixel live product picture arriving on the game screen. What the main thread
// does in the frame the download ends: before, it decoded the whole picture there and
// drew it (a texture of every pixel, then a resample to the card); now the request's
// thread has already decoded it reduced to the card's pixels, and the frame only draws
// it. Beside each, the added peak resident memory of that path (VmHWM after the work
// minus VmRSS before it, the peak reset through /proc/self/clear_refs), and the decoding
// alone as the request's thread runs it.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench/SettledScreen.h"
#include "catalogue/LivePicture.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ImageData.h"
#include "engine/Scene.h"

namespace {

using benchsupport::SettledScreen;

constexpr int kWidth = 4608, kHeight = 3456;  // 15.9 megapixels, a camera's 4:3

// A photograph-like JPEG: smooth gradients with fine detail, so the decoder has real work.
const std::string& bigJpeg() {
  static const std::string bytes = [] {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kWidth + x) * 4];
        p[0] = static_cast<std::uint8_t>(x * 255 / kWidth);
        p[1] = static_cast<std::uint8_t>(y * 255 / kHeight);
        p[2] = static_cast<std::uint8_t>(((x / 7) ^ (y / 5)) & 0xff);
        p[3] = 255;
      }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), kWidth, kHeight, 32,
                                                        kWidth * 4, SDL_PIXELFORMAT_RGBA32);
    std::string out(32u << 20, '\0');
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    const int rc = IMG_SaveJPG_RW(s, rw, 0, 85);
    out.resize(rc == 0 ? static_cast<std::size_t>(SDL_RWtell(rw)) : 0);
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
  }();
  return bytes;
}

long statusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
  return -1;
}

// Peak memory added by `work`, in MiB; -1 when the peak cannot be reset.
template <class Work>
double addedPeakMiB(Work&& work) {
  std::ofstream("/proc/self/clear_refs") << "5";
  const long before = statusKb("VmRSS");
  work();
  const long peak = statusKb("VmHWM");
  return before < 0 || peak < 0 ? -1 : (peak - before) / 1024.0;
}

engine::Image* cardOf(SettledScreen& s) {
  engine::GameObject* o = s.engine->scene()->findByName("imageGame");
  return o ? o->getComponent<engine::Image>() : nullptr;
}

// One frame with the picture newly set on the card, drawn in full.
void drawWith(SettledScreen& s, engine::Image& card, engine::SpritePtr sprite) {
  card.setSprite(std::move(sprite));
  s.engine->frame(1.0 / 60);
  s.engine->requestRedraw();
  benchmark::DoNotOptimize(s.renderer->draw(s.engine->scene()));
}

void BM_LivePictureArrivalFrame(benchmark::State& state, bool fitted) {
  const std::string& jpeg = bigJpeg();
  if (jpeg.empty() || jpeg.size() > valomir::LivePicture::kMaxBytes)
    return state.SkipWithError("no 16-megapixel JPEG under the download bound");
  SettledScreen s("GameSceneGame1");
  engine::Image* card = s.ok ? cardOf(s) : nullptr;
  if (!card) return state.SkipWithError("no product card");
  int w = 0, h = 0;
  valomir::LivePicture::shownPixels(card, w, h);
  // What the request's thread hands over now (decoded off the timed frame).
  std::string warning;
  engine::HttpResponse answer;
  answer.ok = true;
  answer.body = jpeg;
  const engine::SpritePtr ready = valomir::LivePicture::decode("big", answer, w, h, warning);
  if (!ready) return state.SkipWithError("the fitted decode failed");
  s.renderer->draw(s.engine->scene());
  double peak = 0;
  for (auto _ : state) {
    peak = std::max(peak, addedPeakMiB([&] {
                      engine::SpritePtr sprite;
                      if (fitted) {
                        // A new sprite each time, so the renderer makes its textures anew as it
                        // would.
                        auto copy = std::make_shared<engine::Sprite>(*ready);
                        sprite = copy;
                      } else {
                        auto whole = std::make_shared<engine::Sprite>();
                        whole->name = "big";
                        whole->image = *engine::decodeImage(jpeg);
                        sprite = whole;
                      }
                      drawWith(s, *card, sprite);
                      card->setSprite(nullptr);
                      s.engine->frame(1.0 / 60);  // the renderer lets the old textures go
                    }));
  }
  state.counters["added_peak_MiB"] = peak;
  state.counters["shown_px"] = w * h;
  state.counters["sprite_px"] = fitted ? ready->width() * ready->height() : kWidth * kHeight;
}
BENCHMARK_CAPTURE(BM_LivePictureArrivalFrame, whole_on_main_thread_before, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_LivePictureArrivalFrame, fitted_on_request_thread_after, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The decoding alone: whole (as the main thread did) and fitted to the card (as the
// request's thread does now), with the added peak memory of each.
void BM_LivePictureDecode(benchmark::State& state, bool fitted) {
  const std::string& jpeg = bigJpeg();
  double peak = 0;
  for (auto _ : state) {
    peak = std::max(peak, addedPeakMiB([&] {
                      if (fitted)
                        benchmark::DoNotOptimize(engine::decodeImageFitting(jpeg, 620, 350));
                      else
                        benchmark::DoNotOptimize(engine::decodeImage(jpeg));
                    }));
  }
  state.counters["added_peak_MiB"] = peak;
  state.counters["jpeg_MiB"] = jpeg.size() / 1048576.0;
}
BENCHMARK_CAPTURE(BM_LivePictureDecode, whole, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_LivePictureDecode, fitted, true)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
