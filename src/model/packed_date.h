#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tilivakka {

/// A date in 16 bits: day in bits 0 to 4, month in bits 5 to 8, year minus 1980 above. 0 is no
/// date. Comparing two packed dates as unsigned numbers compares the dates.
using PackedDate = std::uint16_t;

/// (year - 1980) * 512 + month * 32 + day, kept to 16 bits; the arguments are not checked.
/// 15 January 1996 is 8239.
constexpr PackedDate packDate(int day, int month, int year) {
  return static_cast<PackedDate>(static_cast<unsigned>((year - 1980) * 512 + month * 32 + day));
}

constexpr int dateDay(PackedDate date) {
  return date % 32;
}
constexpr int dateMonth(PackedDate date) {
  return (date % 512) / 32;
}
constexpr int dateYear(PackedDate date) {
  return date / 512 + 1980;
}

/// "dd.mm.yyyy": 8239 is "15.01.1996", 0 is "00.00.1980".
std::string formatDate(PackedDate date);

/// A date as the receipt dialog takes it: "d.m.y" (each number may be signed and have blanks
/// before it; anything after the year is ignored) or six characters ddmmyy without a point,
/// each pair read by character codes. Two-digit years from 80 are 19yy, the others 20yy.
/// Accepted are days 1 to 31, months 1 to 12 and years 1980 to 2030; the day is not checked
/// against the month. "1.2.96", "01.02.1996" and "010296" are 1 February 1996.
std::optional<PackedDate> parseDate(std::string_view text);

/// True when the date is a day the calendar has: 31.4. and 29.2. of a year that is no leap year
/// are not, though parseDate takes them.
bool isCalendarDay(PackedDate date);

}  // namespace tilivakka
