#include "platform/mul_div.h"

#include <gtest/gtest.h>

#include <limits>

namespace tilivakka::platform {
namespace {

TEST(MulDiv, RoundsHalvesAwayFromZeroAndGivesMinusOneWhereThereIsNoAnswer) {
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case {
    int a, b, c, expected;
  } cases[] = {
      {16, 96, 72, 21},   // 21.33: a 16-point font at 96 dpi
      {16, 120, 72, 27},  // 26.67
      {3, 1, 2, 2},       // 1.5 goes up
      {-3, 1, 2, -2},     // -1.5 goes away from zero too
      {3, 1, -2, -2},     // a negative divisor
      {-3, -1, -2, -2},
      {5, 5, 0, -1},             // no divisor
      {kMax, 2, 1, -1},          // beyond an int
      {kMax, kMax, kMax, kMax},  // the product may be wider than an int on the way
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
  }
}

}  // namespace
}  // namespace tilivakka::platform
