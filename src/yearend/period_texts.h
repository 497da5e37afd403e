#pragma once

// The texts that the next period starts from: its dates one year on and its file's name.

#include <string>
#include <string_view>

#include "model/book.h"

namespace tilivakka {

/// A period's start and end texts as the book holds them, Windows-1252: "1.1.2026" and
/// "31.12.2026".
struct PeriodTexts {
  std::string start;
  std::string end;

  friend bool operator==(const PeriodTexts&, const PeriodTexts&) = default;
};

/// A period text one year on when it is a date ("d.m.yyyy" or "d.m.yy", a day the calendar has,
/// blanks around it allowed), written as the old one was ("01.07.2026" gives "01.07.2027"); an
/// empty text otherwise. The last day of February stays the last day of February, so that no
/// day falls between two periods: "28.2.2027" gives "29.2.2028", "29.2.2028" gives "28.2.2029".
std::string dateOneYearOn(std::string_view periodText);

/// The day after a date text, written as style is written ("31.12.2026" in the style of
/// "01.01.2026" gives "01.01.2027"; without digits to spare when style is no date); empty when
/// the text is no date.
std::string dayAfter(std::string_view periodText, std::string_view style);

/// The next period's texts: the end one year on, the start on the day after the old end (so a
/// short first period is followed by a whole year: 15.3.2026-31.12.2026 gives
/// 1.1.2027-31.12.2027), or one year on from the old start when the old end is no date. Empty
/// texts where the old ones are no dates.
PeriodTexts nextPeriodTexts(const BookInfo& old);

/// The name proposed for the next period's file. The years of the old period that the old name
/// holds (as whole four-digit numbers) move on as far as the period did: "kassa-2026.tvk" for
/// 2026 gives "kassa-2027.tvk", "tilit_2026-2027.tvk" gives "tilit_2027-2028.tvk". A name that
/// holds none of them gets the new year: "kassa.tvk" gives "kassa-2027.tvk". Without a year
/// of the new period, "-seuraava" stands in its place; an untitled book (an empty name) is
/// "tilikausi". Never the old name itself. Names are the system's (UTF-8).
std::string suggestedFileName(std::string_view oldFileName, const BookInfo& old,
                              const BookInfo& next);

}  // namespace tilivakka
