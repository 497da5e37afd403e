#pragma once

#include <optional>
#include <string_view>

#include "model/packed_date.h"

namespace tilivakka {

/// A date as the receipt dialog takes it: "d.m.y" (each number may be signed and have blanks
/// before it; anything after the year is ignored) or six characters ddmmyy without a point,
/// each pair read by character codes. Two-digit years from 80 are 19yy, the others 20yy.
/// Accepted are days 1 to 31, months 1 to 12 and years 1980 to 2030; the day is not checked
/// against the month. "1.2.96", "01.02.1996" and "010296" are 1 February 1996.
std::optional<PackedDate> parseReceiptDate(std::string_view text);

}  // namespace tilivakka
