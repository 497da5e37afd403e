#pragma once

#include <string_view>

namespace tilivakka {

/// The text without the blanks (spaces only) at either end: what a fixed-width field or a typed
/// number holds.
inline std::string_view withoutBlanksAround(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace tilivakka
