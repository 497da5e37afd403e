/*
 * Reads typed dates into the packed 16-bit form, writes packed dates out and tests them against
 * the calendar. Parsing tries the dotted form first and falls back to six characters; both fill
 * the same three numbers, which then pass one century rule and one range check before they are
 * packed.
 */
#include "model/packed_date.h"

#include <cstdint>
#include <cstdio>

namespace tilivakka {

namespace {

// One %d conversion: blanks, an optional sign, digits. Values far outside any date stop
// growing instead of overflowing.
bool readNumber(std::string_view text, std::size_t& at, std::int64_t& value) {
  while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  const std::size_t digits = at;
  value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    // Digits past the limit are still consumed, so that the position ends behind the number. The
    // value can reach ten digits, which is why it is held in 64 bits.
    if (value < 1'000'000'000) value = value * 10 + (text[at] - '0');
  }
  if (negative) value = -value;
  return at > digits;
}

bool readDottedDate(std::string_view text, std::int64_t (&parts)[3]) {
  std::size_t at = 0;
  for (int i = 0; i < 3; ++i) {
    if (i > 0 && (at >= text.size() || text[at++] != '.')) return false;
    if (!readNumber(text, at, parts[i])) return false;
  }
  return true;
}

std::int64_t pair(std::string_view text, std::size_t at) {
  return 10 * (static_cast<unsigned char>(text[at]) - '0') +
         (static_cast<unsigned char>(text[at + 1]) - '0');
}

}  // namespace

std::optional<PackedDate> parseDate(std::string_view text) {
  std::int64_t parts[3] = {};
  if (!readDottedDate(text, parts)) {
    // A text with a point that failed as a dotted date is refused here instead of being read as
    // pairs.
    if (text.size() != 6 || text.find('.') != std::string_view::npos) return std::nullopt;
    parts[0] = pair(text, 0);
    parts[1] = pair(text, 2);
    parts[2] = pair(text, 4);
  }
  const std::int64_t day = parts[0];
  const std::int64_t month = parts[1];
  std::int64_t year = parts[2];
  if (year < 100) year += year >= 80 ? 1900 : 2000;
  // packDate checks nothing, so the limits must hold before it is called. A typed year 30 becomes
  // 2030 and passes; 31 becomes 2031 and is refused.
  if (day < 1 || day > 31 || month < 1 || month > 12 || year < 1980 || year > 2030) {
    return std::nullopt;
  }
  return packDate(static_cast<int>(day), static_cast<int>(month), static_cast<int>(year));
}

std::string formatDate(PackedDate date) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", dateDay(date), dateMonth(date),
                dateYear(date));
  return text;
}

bool isCalendarDay(PackedDate date) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int day = dateDay(date);
  const int month = dateMonth(date);
  const int year = dateYear(date);
  // The four month bits can also hold 0 and 13 to 15, so the month is checked before it indexes
  // kDays. The value 0, no date, fails here too.
  if (month < 1 || month > 12 || day < 1) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= (month == 2 && leap ? 29 : kDays[month - 1]);
}

}  // namespace tilivakka
