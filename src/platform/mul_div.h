#pragma once

#include <cstdint>
#include <limits>

namespace tilivakka::platform {

/// a × b / c rounded to the nearest whole number, halves away from zero, as the window system
/// scales dialog units and font heights: mulDiv(16, 96, 72) is 21, mulDiv(-3, 1, 2) is -2.
/// -1 when c is 0 or the result does not fit an int, as the system's own gives.
constexpr int mulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  std::int64_t numerator = std::int64_t{a} * b;
  std::int64_t denominator = c;
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  const std::int64_t half = denominator / 2;
  const std::int64_t quotient =
      numerator < 0 ? -((-numerator + half) / denominator) : (numerator + half) / denominator;
  if (quotient > std::numeric_limits<int>::max() || quotient < std::numeric_limits<int>::min()) {
    return -1;
  }
  return static_cast<int>(quotient);
}

}  // namespace tilivakka::platform
