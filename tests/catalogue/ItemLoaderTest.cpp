// The live product loader: results handed over only once the draw has ended, its log lines
// written by the main thread, draws that never overlap, and a dropped loader abandoned
// without blocking.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "catalogue/AmazonWebService.h"
#include "catalogue/ItemLoader.h"
#include "core/GamePref.h"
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

TEST_F(ItemLoaderTest, ADroppedLoaderIsAbandonedAndTheNextDrawWaitsForIt) {
  standIn.setMode("slow", 1, 1200);
  auto first = ItemLoader::start(GamePref::CATEGORI_Music, "es");
  const auto until = std::chrono::steady_clock::now() + 5s;
  while (searches() < 1 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(5ms);
  ASSERT_EQ(searches(), 1);

  const auto dropped = std::chrono::steady_clock::now();
  first.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - dropped, 100ms) << "dropping never blocks";

  auto second = ItemLoader::start(GamePref::CATEGORI_Music, "es");
  std::this_thread::sleep_for(300ms);
  EXPECT_FALSE(second->ended());
  EXPECT_EQ(searches(), 1) << "the next draw waits for the abandoned one";
  ASSERT_TRUE(waitEnded(*second));
  ASSERT_TRUE(second->take());
  EXPECT_EQ(standIn.stats()["maxInFlight"], 1);
  EXPECT_EQ(searches(), 2);
  // The abandoned draw's product was dropped, not recorded as delivered.
  EXPECT_EQ(AmazonWebService::lastASINS.size(), 1u);
}

TEST_F(ItemLoaderTest, AFailedDrawEndsWithNoProduct) {
  settings.set("localPointES", "127.0.0.1:" + std::to_string(test::AmazonStandIn::freePort()));
  auto loader = ItemLoader::start(GamePref::CATEGORI_Books, "es");
  ASSERT_TRUE(waitEnded(*loader));
  EXPECT_FALSE(loader->take());
  EXPECT_TRUE(logHas("intents: 100"));
}

}  // namespace
}  // namespace valomir
