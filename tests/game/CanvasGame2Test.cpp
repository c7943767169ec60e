// The verdict of the two-product game: which button is right for which two prices.
#include <gtest/gtest.h>

#include "game/CanvasGame2.h"

namespace valomir {
namespace {

TEST(CanvasGame2Test, ThePressIsRightWhenThePricesAgreeWithIt) {
  const struct {
    int button;
    float first, second;
    bool right;
  } cases[] = {
      {1, 20.0f, 10.0f, true}, {2, 20.0f, 10.0f, false}, {1, 9.99f, 10.0f, false},
      {2, 9.99f, 10.0f, true}, {1, 5.0f, 5.0f, true},    {2, 5.0f, 5.0f, true},
      {1, 0.0f, 0.01f, false}, {2, 0.0f, 0.01f, true},   {1, 1.0f, 2.0f, false},
      {2, 2.0f, 1.0f, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CanvasGame2::verdict(c.button, c.first, c.second), c.right)
        << "button " << c.button << " on " << c.first << " / " << c.second;
  }
}

}  // namespace
}  // namespace valomir
