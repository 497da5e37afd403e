#pragma once

// Texts more than one report prints the same way.

#include <cstdint>
#include <cstdio>
#include <string>

namespace tilivakka {

/// An account number in four places, as the account columns print it: "1000", " 999".
inline std::string accountNumberText(std::int16_t number) {
  char text[8];
  std::snprintf(text, sizeof text, "%4d", number);
  return text;
}

}  // namespace tilivakka
