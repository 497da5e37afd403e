#pragma once

// The texts the views' cells share, so that an amount or a date reads alike in every window.

#include <cstdint>
#include <string>

#include "model/money.h"
#include "model/packed_date.h"

namespace tilivakka {

/// An amount as the reports print it, blank when it is zero: a column of a few figures among
/// many zeros reads at a glance. "1234,50" for 123450, "" for 0.
inline std::string amountOrBlank(std::int64_t cents) {
  return cents == 0 ? std::string() : formatMoney(cents);
}

/// A date as the reports print it, blank for a receipt without one: "01.03.2026".
inline std::string dateOrBlank(PackedDate date) {
  return date == 0 ? std::string() : formatDate(date);
}

}  // namespace tilivakka
