#pragma once

#include <optional>
#include <string_view>

#include "model/packed_date.h"

namespace tilivakka {

/// A date as the receipt dialog takes it, by the rules of parseDate: "1.2.96", "01.02.1996" and
/// "010296" are 1 February 1996.
inline std::optional<PackedDate> parseReceiptDate(std::string_view text) {
  return parseDate(text);
}

}  // namespace tilivakka
