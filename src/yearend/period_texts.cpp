/*
 * Works out the next period's date texts and a file name from the old ones, keeping the way the
 * user wrote them. A text is parsed into numbers plus the digit counts they were written with,
 * moved on by a day or a year, and written back with those counts. A text that is not a valid date
 * gives an empty string, which callers use to fall back on another source.
 */
#include "yearend/period_texts.h"

#include <optional>
#include <vector>

#include "model/blanks.h"

namespace tilivakka {

namespace {

// A date text as the user wrote it: the numbers and how many digits each was written with.
struct DateText {
  int day = 0;
  int month = 0;
  int year = 0;               // the whole year, also when written with two digits
  std::size_t dayDigits = 1;  // 2: written with a leading zero below 10
  std::size_t monthDigits = 1;
  std::size_t yearDigits = 4;
};

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// 2000 is a leap year, 1900 is not.
bool isLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table; readDate checks that before calling.
int daysInMonth(int month, int year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// The digits at the front of text, taken off it.
std::optional<std::pair<int, std::size_t>> takeNumber(std::string_view& text,
                                                      std::size_t maxDigits) {
  std::size_t digits = 0;
  int value = 0;
  while (digits < text.size() && isDigit(text[digits])) {
    value = value * 10 + (text[digits] - '0');
    // A longer run is refused, not cut: "123" with a limit of 2 is no number. Stopping here also
    // keeps the value small.
    if (++digits > maxDigits) return std::nullopt;
  }
  if (digits == 0) return std::nullopt;
  text.remove_prefix(digits);
  return std::pair{value, digits};
}

std::optional<DateText> readDate(std::string_view text) {
  // Only blanks at the ends are forgiven; one inside the date makes it unreadable.
  text = withoutBlanksAround(text);
  DateText date;
  const auto day = takeNumber(text, 2);
  if (!day || text.empty() || text.front() != '.') return std::nullopt;
  text.remove_prefix(1);
  const auto month = takeNumber(text, 2);
  if (!month || text.empty() || text.front() != '.') return std::nullopt;
  text.remove_prefix(1);
  const auto year = takeNumber(text, 4);
  if (!year || !text.empty() || (year->second != 2 && year->second != 4)) return std::nullopt;
  // A day or month written with a leading zero keeps it; "15" says nothing of "1".
  date.day = day->first;
  date.dayDigits = day->first < 10 ? day->second : 1;
  date.month = month->first;
  date.monthDigits = month->first < 10 ? month->second : 1;
  // Two-digit years read as the receipt dialog reads them: from 80 in the 1900s.
  date.year = year->second == 4 ? year->first : year->first + (year->first >= 80 ? 1900 : 2000);
  // Three-digit years were refused above, so this is 2 or 4. "01.3.25" gives the year 2025 with
  // digit counts 2, 1 and 2.
  date.yearDigits = year->second;
  if (date.month < 1 || date.month > 12 || date.day < 1 ||
      date.day > daysInMonth(date.month, date.year)) {
    return std::nullopt;
  }
  return date;
}

// Pads but never shortens: 12 with one digit asked for stays "12".
std::string padded(int value, std::size_t digits) {
  std::string text = std::to_string(value);
  if (text.size() < digits) text.insert(0, digits - text.size(), '0');
  return text;
}

std::string written(const DateText& date) {
  // Moving on from 9999 would need a fifth digit, which readDate could not read back.
  if (date.year > 9999) return {};
  const int year = date.yearDigits == 2 ? date.year % 100 : date.year;
  return padded(date.day, date.dayDigits) + "." + padded(date.month, date.monthDigits) + "." +
         padded(year, date.yearDigits);
}

std::optional<int> yearOf(std::string_view periodText) {
  const auto date = readDate(periodText);
  if (!date) return std::nullopt;
  return date->year;
}

// The four-digit runs of a name that are whole numbers, not part of a longer one.
std::vector<std::size_t> yearPositions(std::string_view name) {
  std::vector<std::size_t> positions;
  for (std::size_t i = 0; i < name.size();) {
    if (!isDigit(name[i])) {
      ++i;
      continue;
    }
    // Takes the whole run before measuring it, so "20252026" yields no position rather than two.
    std::size_t end = i;
    while (end < name.size() && isDigit(name[end])) ++end;
    if (end - i == 4) positions.push_back(i);
    i = end;
  }
  return positions;
}

}  // namespace

std::string dateOneYearOn(std::string_view periodText) {
  auto date = readDate(periodText);
  if (!date) return {};
  // The end of February stays the end: 28.2.2027 becomes 29.2.2028, and 29.2.2028 becomes
  // 28.2.2029, where keeping the day would give a date that does not exist.
  const bool lastOfFebruary = date->month == 2 && date->day == daysInMonth(2, date->year);
  ++date->year;
  if (lastOfFebruary) date->day = daysInMonth(2, date->year);
  return written(*date);
}

// The style lends only its digit counts: "31.12.2025" in the style of "01.01.2025" gives
// "01.01.2026". An unreadable style gives "1.1.2026", with the year's digits taken from the period
// text.
std::string dayAfter(std::string_view periodText, std::string_view style) {
  auto date = readDate(periodText);
  if (!date) return {};
  if (const auto styled = readDate(style)) {
    date->dayDigits = styled->dayDigits;
    date->monthDigits = styled->monthDigits;
    date->yearDigits = styled->yearDigits;
  } else {
    date->dayDigits = date->monthDigits = 1;
  }
  if (++date->day > daysInMonth(date->month, date->year)) {
    date->day = 1;
    if (++date->month > 12) {
      date->month = 1;
      ++date->year;
    }
  }
  return written(*date);
}

PeriodTexts nextPeriodTexts(const BookInfo& old) {
  PeriodTexts next;
  next.end = dateOneYearOn(old.periodEnd.view());
  next.start = dayAfter(old.periodEnd.view(), old.periodStart.view());
  if (next.start.empty()) next.start = dateOneYearOn(old.periodStart.view());
  return next;
}

std::string suggestedFileName(std::string_view oldFileName, const BookInfo& old,
                              const BookInfo& next) {
  std::string stem(oldFileName.empty() ? std::string_view("tilikausi") : oldFileName);
  // A dot in first place starts the name and is no extension, so cutting there would leave
  // nothing.
  if (const auto dot = stem.find_last_of('.'); dot != std::string::npos && dot > 0) {
    stem.resize(dot);
  }
  const auto oldStart = yearOf(old.periodStart.view());
  const auto oldEnd = yearOf(old.periodEnd.view());
  const auto nextStart = yearOf(next.periodStart.view());
  const auto nextEnd = yearOf(next.periodEnd.view());
  std::optional<int> shift;
  // Starts are compared with starts and ends with ends, so the length of a period does not count
  // as a shift.
  if (oldStart && nextStart) {
    shift = *nextStart - *oldStart;
  } else if (oldEnd && nextEnd) {
    shift = *nextEnd - *oldEnd;
  }

  std::string name = stem;
  bool moved = false;
  if (shift && *shift != 0) {
    // Positions and years are read from the untouched stem while the changes go into the copy.
    // With a shift of 1, "2024-2025" becomes "2025-2026", and the freshly written 2025 is not
    // moved again.
    for (const std::size_t at : yearPositions(stem)) {
      const int year = std::stoi(stem.substr(at, 4));
      if ((oldStart && year == *oldStart) || (oldEnd && year == *oldEnd)) {
        const int movedYear = year + *shift;
        // A replacement of exactly four digits keeps the later positions valid.
        if (movedYear < 1000 || movedYear > 9999) continue;
        name.replace(at, 4, std::to_string(movedYear));
        moved = true;
      }
    }
  }
  // With no year to move, "kirjat" becomes "kirjat-2026.tvk" for a period starting in 2026, or
  // "kirjat-seuraava.tvk" when neither new date can be read.
  if (!moved) {
    const auto year = nextStart ? nextStart : nextEnd;
    name = stem + "-" + (year ? std::to_string(*year) : std::string("seuraava"));
  }
  // Never the old name: a moved year differs, and an added one makes the name longer.
  return name + ".tvk";
}

}  // namespace tilivakka
