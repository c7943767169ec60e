// Behaviour every preference store shares: typed values, defaults, keys.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>

#include "PrefStoreFactory.h"

namespace {

// Each test runs once per factory and starts with a new, empty store.
class PrefStoreContract : public testing::TestWithParam<StoreFactory> {
 protected:
  void SetUp() override { store_ = GetParam().make(); }
  std::unique_ptr<engine::PrefStore> store_;
};

}  // namespace

TEST_P(PrefStoreContract, RoundTripsEachType) {
  const std::int32_t ints[] = {0,
                               1,
                               -1,
                               250,
                               std::numeric_limits<std::int32_t>::max(),
                               std::numeric_limits<std::int32_t>::min()};
  // All values go to one key, so overwriting is tested too. The default, 7, is not among them, so
  // a value that was lost cannot pass as one read back.
  for (auto v : ints) {
    store_->setInt("game_coins", v);
    EXPECT_EQ(store_->getInt("game_coins", 7), v);
  }
  const float floats[] = {0.0f,
                          -0.0f,
                          1.0f / 3.0f,
                          1.76e9f,
                          12.99f,
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(),
                          -std::numeric_limits<float>::infinity()};
  for (auto v : floats) {
    store_->setFloat("FirtsLaunch", v);
    const float back = store_->getFloat("FirtsLaunch", 7.0f);
    // Compared byte by byte because -0.0f == 0.0f is true: a lost sign would go unnoticed.
    EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << v << " read back as " << back;
  }
  // Text must come back unchanged even if it looks like a number or like SQL. "a\0b" is given its
  // length, 3, as it would otherwise end at the zero.
  const std::string texts[] = {"",
                               "es",
                               "639335808000000000",
                               "ñandú € 日本",
                               std::string("a\0b", 3),
                               "it's; DROP TABLE prefs; --"};
  for (const auto& v : texts) {
    store_->setString("IDIOMA", v);
    EXPECT_EQ(store_->getString("IDIOMA", "def"), v);
  }
}

TEST_P(PrefStoreContract, AbsentOrOtherTypeReadsAsDefault) {
  EXPECT_EQ(store_->getInt("absent", 42), 42);
  EXPECT_EQ(store_->getFloat("absent", 2.5f), 2.5f);
  EXPECT_EQ(store_->getString("absent", "dflt"), "dflt");
  EXPECT_EQ(store_->getInt("absent"), 0);
  EXPECT_EQ(store_->getString("absent"), "");

  // A key holds one value of one type, that of the last set call. Nothing is converted: "12" is no
  // int, and 12 is neither text nor a float.
  store_->setString("mixed", "12");
  EXPECT_EQ(store_->getInt("mixed", -5), -5);
  EXPECT_EQ(store_->getFloat("mixed", -5.0f), -5.0f);
  store_->setInt("mixed", 12);
  EXPECT_EQ(store_->getString("mixed", "d"), "d");
  EXPECT_EQ(store_->getFloat("mixed", -5.0f), -5.0f);
  EXPECT_EQ(store_->getInt("mixed", -5), 12);
  store_->setFloat("mixed", 12.0f);
  EXPECT_EQ(store_->getInt("mixed", -5), -5);
  EXPECT_EQ(store_->getFloat("mixed", -5.0f), 12.0f);
}

TEST_P(PrefStoreContract, HasKeyAndDeleteKey) {
  EXPECT_FALSE(store_->hasKey("dailyCoins"));
  // An empty string is still a stored value, so the key exists.
  store_->setString("dailyCoins", "");
  EXPECT_TRUE(store_->hasKey("dailyCoins"));
  store_->setInt("other", 1);
  store_->deleteKey("dailyCoins");
  EXPECT_FALSE(store_->hasKey("dailyCoins"));
  EXPECT_EQ(store_->getString("dailyCoins", "gone"), "gone");
  EXPECT_TRUE(store_->hasKey("other"));
  // Deleting an absent key is no error. For the SQLite store, writable() also confirms that
  // nothing was logged during the test.
  store_->deleteKey("never-there");
  EXPECT_TRUE(store_->writable());
}

// The store's name becomes the end of the test's name, where GoogleTest accepts only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Stores, PrefStoreContract, testing::ValuesIn(storeFactories()),
                         [](const auto& info) { return info.param.name; });
