#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tilivakka::platform {

/// A field read as a dialog manager reads an unsigned integer: the decimal number it holds
/// (blanks around it allowed), or 0 for anything else (nothing, letters, a sign, a number
/// above 65535). The value is kept in 16 bits, so 40000 reads as -25536.
constexpr std::int16_t readUnsignedField(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return 0;
  unsigned value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (value > 65535) return 0;
  }
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

/// A 16-bit number shown as a dialog manager shows an unsigned integer: -25536 as "40000".
inline std::string unsignedFieldText(std::int16_t value) {
  return std::to_string(static_cast<std::uint16_t>(value));
}

}  // namespace tilivakka::platform
