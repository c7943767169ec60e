// The live product loader: results handed over only once the draw has ended, its log lines
// written by the main thread and bounded, draws that never overlap, and a dropped loader
// stopped at once, its request in flight aborted.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "catalogue/AmazonWebService.h"
#include "catalogue/ItemLoader.h"
#include "core/GamePref.h"
#include "engine/Http.h"
#include "tests/catalogue/AmazonStandIn.h"
#include "tests/game/GameBaseFixture.h"

namespace valomir {
namespace {

using namespace std::chrono_literals;

class ItemLoaderTest : public test::GameBaseFixture {
 protected:
  void SetUp() override {
    GameBaseFixture::SetUp();
    AmazonWebService::reset();
    wallClock.micros = engine::SystemWallClock().utcMicros();
    ctx.http = &http;
    const nlohmann::json values = standIn.gameSettings();
    for (auto it = values.begin(); it != values.end(); ++it) settings.set(it.key(), it.value());
  }
  void TearDown() override {
    EXPECT_TRUE(ItemLoader::waitIdle(10s));
    AmazonWebService::reset();
    GameBaseFixture::TearDown();
  }
  bool waitEnded(ItemLoader& loader, std::chrono::milliseconds limit = 10s) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!loader.ended() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(5ms);
    return loader.ended();
  }
  long searches() { return standIn.stats()["searches"].get<long>(); }
  engine::CurlHttp http;
  test::AmazonStandIn standIn;
};

TEST_F(ItemLoaderTest, TheProductIsHandedOverOnceTheDrawHasEnded) {
  standIn.setMode("slow", 1, 400);
  auto loader = ItemLoader::start(GamePref::CATEGORI_Books, "es");
  EXPECT_FALSE(loader->ended());
  EXPECT_FALSE(loader->take()) << "nothing before the end";
  EXPECT_EQ(ItemLoader::running(), 1);
  ASSERT_TRUE(waitEnded(*loader));
  std::optional<Item> item = loader->take();
  ASSERT_TRUE(item);
  EXPECT_EQ(item->moneda(), "EUR");
  EXPECT_FALSE(loader->take()) << "handed over once";
  EXPECT_EQ(AmazonWebService::lastASINS, std::vector<std::string>{item->asin()});
  EXPECT_TRUE(ItemLoader::waitIdle(1s));
}

TEST_F(ItemLoaderTest, TheDrawsLogLinesReachTheGameLogWhenTaken) {
  standIn.setMode("empty", 1);
  auto loader = ItemLoader::start(GamePref::CATEGORI_Toys, "es");
  ASSERT_TRUE(waitEnded(*loader));
  EXPECT_FALSE(logHas("ERROR, la pàgina no existeix"));
  ASSERT_TRUE(loader->take());
  EXPECT_TRUE(logHas("ERROR, la pàgina no existeix"));
}

TEST_F(ItemLoaderTest, ADroppedLoaderStopsItsDrawAtOnceAndTheNextDrawGoesOn) {
  standIn.setMode("slow", 1, 8000);
  auto first = ItemLoader::start(GamePref::CATEGORI_Music, "es");
  const auto until = std::chrono::steady_clock::now() + 5s;
  while (standIn.stats()["inFlight"].get<int>() < 1 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(5ms);
  ASSERT_EQ(searches(), 1);

  const auto dropped = std::chrono::steady_clock::now();
  first.reset();
  // The slow answer is not waited for: its request is aborted and the thread is gone.
  EXPECT_LT(std::chrono::steady_clock::now() - dropped, 500ms);
  EXPECT_EQ(ItemLoader::running(), 0);

  auto second = ItemLoader::start(GamePref::CATEGORI_Music, "es");
  ASSERT_TRUE(waitEnded(*second));
  ASSERT_TRUE(second->take());
  EXPECT_EQ(searches(), 2);
  // The stopped draw's product never came, and nothing was recorded for it.
  EXPECT_EQ(AmazonWebService::lastASINS.size(), 1u);
  EXPECT_EQ(AmazonWebService::failedDraws.load(), 0);
}

TEST_F(ItemLoaderTest, AFailedDrawEndsWithNoProductAndLogsItsFirstFailureOnce) {
  settings.set("localPointES", "127.0.0.1:" + std::to_string(test::AmazonStandIn::freePort()));
  auto loader = ItemLoader::start(GamePref::CATEGORI_Books, "es");
  ASSERT_TRUE(waitEnded(*loader));
  EXPECT_FALSE(loader->take());
  EXPECT_EQ(logCount(" intents: 1"), 1);
  EXPECT_EQ(logCount(" intents: "), 1);
  EXPECT_EQ(AmazonWebService::failedDraws.load(), 1);
}

TEST_F(ItemLoaderTest, ADrawSkipsTheProductsItIsToldToAvoid) {
  // Every page of "repeat" holds one product; the draw must not deliver it.
  standIn.setMode("repeat", 2);
  auto loader = ItemLoader::start(GamePref::CATEGORI_Luggage, "es", {"B000REPEAT"});
  ASSERT_TRUE(waitEnded(*loader));
  std::optional<Item> item = loader->take();
  ASSERT_TRUE(item);
  EXPECT_NE(item->asin(), "B000REPEAT");
  EXPECT_EQ(searches(), 3);
}

TEST_F(ItemLoaderTest, TheLinesOfADrawAreBounded) {
  // A draw that keeps starting over writes a few lines per search; the buffer keeps the
  // last kMaxLines of them, each cut at kMaxLineBytes, whatever the answers hold.
  standIn.setMode("unusable");
  auto loader = ItemLoader::start(GamePref::CATEGORI_Books, "en");
  ASSERT_TRUE(waitEnded(*loader, 30s));
  const std::size_t before = log.all().size();
  EXPECT_FALSE(loader->take());
  const std::size_t written = log.all().size() - before;
  EXPECT_LE(written, ItemLoader::kMaxLines + 1);
  EXPECT_GT(written, 3u);
  for (std::size_t i = before; i < log.all().size(); ++i)
    EXPECT_LE(log.all()[i].size(), ItemLoader::kMaxLineBytes + 100);
}

}  // namespace
}  // namespace valomir
