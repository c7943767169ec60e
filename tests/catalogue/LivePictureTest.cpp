// Live product pictures come to the main thread already decoded and reduced to the pixels
// of the card they are shown on at the current screen size; a download that gives no
// picture comes as none, with its warning.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "catalogue/LivePicture.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ImageData.h"
#include "engine/Screen.h"
#include "tests/game/GameBaseFixture.h"

namespace valomir {
namespace {

using namespace std::chrono_literals;

// Answers each address with the bytes given for it, from the request's thread.
class BytesHttp : public engine::Http {
 public:
  // Filled by a test before it calls fetch(), since get() reads the map with no lock.
  std::map<std::string, engine::HttpResponse> answers;
  engine::HttpResponse get(const std::string& url, const engine::HttpOptions&) override {
    const auto it = answers.find(url);
    if (it != answers.end()) return it->second;
    engine::HttpResponse none;
    // An address with no entry acts as a refused connection, so a test gets that case just by
    // leaving the address out.
    none.connectionFailed = true;
    none.error = "refused";
    return none;
  }
};

// Encodes a flat w by h picture as JPEG bytes in memory, or gives an empty string when encoding
// fails.
std::string jpegOf(int w, int h) {
  engine::ImageData image;
  image.width = w;
  image.height = h;
  image.rgba.assign(static_cast<std::size_t>(w) * h * 4, 200);
  // The surface borrows the pixels of `image` instead of copying them, so `image` has to outlive
  // it.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(image.rgba.data(), w, h, 32, w * 4,
                                                      SDL_PIXELFORMAT_RGBA32);
  // The memory stream cannot grow: the whole JPEG must fit in these 4 MiB.
  std::string out(4u << 20, '\0');
  SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
  // The 0 leaves the stream open after saving, so its position can still be read as the number of
  // bytes written.
  const int rc = IMG_SaveJPG_RW(s, rw, 0, 80);
  out.resize(rc == 0 ? static_cast<std::size_t>(SDL_RWtell(rw)) : 0);
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return out;
}

engine::HttpResponse okWith(std::string body) {
  engine::HttpResponse r;
  r.ok = true;
  r.status = 200;
  r.body = std::move(body);
  return r;
}

class LivePictureTest : public test::GameBaseFixture {
 protected:
  void SetUp() override {
    GameBaseFixture::SetUp();
    ctx.http = &http;
    ctx.screen = &screen;
    // The box, in canvas units, from which the expected sizes below are worked out.
    card.transform().size = {620, 350};
    image = &card.add<engine::Image>();
  }
  // Waits by polling, for 10 seconds at most. A timeout fails the test and gives null, so sprite()
  // is read only once the download is done.
  engine::SpritePtr fetch(const std::string& url) {
    auto pending = LivePicture::downloadFor(url, image);
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!pending->done() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(2ms);
    EXPECT_TRUE(pending->done());
    return pending->done() ? pending->sprite() : nullptr;
  }
  BytesHttp http;
  engine::Screen screen;
  engine::GameObject card{"imageGame"};
  engine::Image* image = nullptr;
};

TEST_F(LivePictureTest, APictureComesFittedToItsCardOnTheScreen) {
  http.answers["https://img.example/big.jpg"] = okWith(jpegOf(4000, 3000));
  http.answers["https://img.example/tall.jpg"] = okWith(jpegOf(300, 1200));
  http.answers["https://img.example/small.png"] =
      okWith(engine::encodePng({64, 48, std::vector<std::uint8_t>(64 * 48 * 4, 255)}));
  // The picture shrinks by the tighter of the two ratios. For 4000x3000 in 620x350 that is
  // 350/3000, against 620/4000, which gives 466.7, rounded to 467, by 350. A 1440x2560 screen
  // doubles the box to 1240x700, hence 933x700. The tall picture gives 300 * 350/1200 = 87.5,
  // rounded to 88.
  const struct {
    const char* url;
    int screenW, screenH;
    int wantW, wantH;
  } cases[] = {
      {"https://img.example/big.jpg", 720, 1280, 467, 350},
      {"https://img.example/big.jpg", 1440, 2560, 933, 700},  // twice the canvas
      {"https://img.example/big.jpg", 1440, 1280, 467, 350},  // wider: height decides
      {"https://img.example/tall.jpg", 720, 1280, 88, 350},
      {"https://img.example/small.png", 1440, 2560, 64, 48},  // never enlarged
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.url) + " at " + std::to_string(c.screenW) + "x" +
                 std::to_string(c.screenH));
    // Set before the download starts, because the target size depends on the screen.
    screen.setSize(c.screenW, c.screenH);
    engine::SpritePtr sprite = fetch(c.url);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->width(), c.wantW);
    EXPECT_EQ(sprite->height(), c.wantH);
    EXPECT_EQ(sprite->name, c.url);
  }
}

TEST_F(LivePictureTest, ADownloadWithoutAPictureGivesNoneAndSaysWhy) {
  // The request itself succeeds here, so it is the decoding that finds no picture.
  http.answers["https://img.example/page.html"] = okWith("<html>not a picture</html>");
  engine::HttpResponse missing;
  missing.status = 404;
  // The warning quotes this text in its brackets, as it does "refused" for the address with no
  // answer.
  missing.error = "HTTP 404";
  http.answers["https://img.example/gone.jpg"] = missing;
  EXPECT_FALSE(fetch("https://img.example/page.html"));
  EXPECT_TRUE(logged("the product's picture is not a PNG or JPEG image"));
  EXPECT_FALSE(fetch("https://img.example/gone.jpg"));
  EXPECT_TRUE(logged("no picture for the product (HTTP 404)"));
  EXPECT_FALSE(fetch("https://img.example/refused.jpg"));
  EXPECT_TRUE(logged("no picture for the product (refused)"));
}

}  // namespace
}  // namespace valomir
