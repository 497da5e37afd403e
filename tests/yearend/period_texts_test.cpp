/*
 * Pins the text rules for moving a book to its next period: advancing a date by a year, deriving
 * the next start and end, and proposing a file name. Each test runs a table of inputs through one
 * function and compares the exact text. Dates are free text typed by the user, so unreadable ones
 * are ordinary input and give an empty string rather than an error.
 */
#include "yearend/period_texts.h"

#include <gtest/gtest.h>

namespace tilivakka {

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of PeriodTexts,
// outside the unnamed one. It makes a failed comparison show both texts.
void PrintTo(const PeriodTexts& texts, std::ostream* out) {
  *out << '"' << texts.start << "\" - \"" << texts.end << '"';
}

namespace {

// Stores the texts unchecked, which lets the tables hold periods such as "vuoden loppu".
BookInfo period(std::string_view start, std::string_view end) {
  BookInfo info;
  info.periodStart = start;
  info.periodEnd = end;
  return info;
}

TEST(PeriodTexts, ADateMovesOnOneYearWrittenAsItWas) {
  // Zero padding and the number of year digits are kept, while surrounding spaces are dropped. A
  // two-digit year wraps from 99 to 00, but 9999 has no four-digit successor and gives nothing.
  // 2100 is not a leap year and 2400 is, hence the two century rows.
  const struct Case {
    const char* text;
    const char* next;
  } cases[] = {
      {"", ""},
      {"tilikausi", ""},
      {"1.1.", ""},
      {"32.1.2026", ""},
      {"29.2.2027", ""},  // no such day
      {"1.13.2026", ""},
      {"1.1.2026 alkaen", ""},
      {"1.1.02026", ""},
      {"31.12.9999", ""},
      {"1.1.2026", "1.1.2027"},
      {" 31.12.2026 ", "31.12.2027"},
      {"01.07.2026", "01.07.2027"},
      {"30.6.26", "30.6.27"},
      {"31.12.99", "31.12.00"},
      {"31.12.2030", "31.12.2031"},
      // The last day of February stays the last day of February.
      {"28.2.2027", "29.2.2028"},
      {"29.2.2028", "28.2.2029"},
      {"28.2.2028", "28.2.2029"},
      {"28.2.2099", "28.2.2100"},
      {"28.2.2399", "29.2.2400"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dateOneYearOn(c.text), c.next) << c.text;
  }
}

TEST(PeriodTexts, TheNextPeriodStartsTheDayAfterTheOldOneEnded) {
  // The new start is the day after the old end, and the new end is the old end one year on. A
  // first period of 15.3.2026 to 31.12.2026 is therefore followed by the full year from 1.1.2027.
  // An unreadable start does no harm as long as the end is a date.
  const struct Case {
    const char* start;
    const char* end;
    PeriodTexts next;
  } cases[] = {
      {"1.1.2026", "31.12.2026", {"1.1.2027", "31.12.2027"}},
      {"01.01.2026", "31.12.2026", {"01.01.2027", "31.12.2027"}},
      {"1.10.2026", "30.09.2027", {"1.10.2027", "30.09.2028"}},
      {"15.3.2026", "31.12.2026", {"1.1.2027", "31.12.2027"}},  // a short first period
      {"1.7.2026", "30.6.2027", {"1.7.2027", "30.6.2028"}},
      {"1.3.2027", "29.2.2028", {"1.3.2028", "28.2.2029"}},
      {"1.3.2026", "28.2.2027", {"1.3.2027", "29.2.2028"}},
      {"1.1.26", "31.12.26", {"1.1.27", "31.12.27"}},
      // Without an end date the start moves on by itself.
      {"1.1.2026", "vuoden loppu", {"1.1.2027", ""}},
      {"alusta", "31.12.2026", {"1.1.2027", "31.12.2027"}},
      {"", "", {"", ""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nextPeriodTexts(period(c.start, c.end)), c.next) << c.start << "-" << c.end;
  }
}

TEST(PeriodTexts, TheSuggestedNameMovesTheOldYearsOrAddsTheNewOne) {
  const BookInfo year2026 = period("1.1.2026", "31.12.2026");
  const BookInfo year2027 = period("1.1.2027", "31.12.2027");
  const BookInfo split = period("1.7.2026", "30.6.2027");
  const BookInfo splitNext = period("1.7.2027", "30.6.2028");
  const BookInfo undated = period("", "");
  // Each year is replaced once by its counterpart in the new period: 2026-2027 becomes 2027-2028,
  // not 2028-2028. The new year comes from the new period, so 2026 can jump to 2029. The extension
  // is recognised in either case and written in lower case, but a bare ".tvk" counts as the name
  // itself.
  const struct Case {
    const char* old;
    BookInfo oldPeriod, nextPeriod;
    const char* suggested;
  } cases[] = {
      {"kassa-2026.tvk", year2026, year2027, "kassa-2027.tvk"},
      {"2026 kyläyhdistys.tvk", year2026, year2027, "2027 kyläyhdistys.tvk"},
      {"kassa.tvk", year2026, year2027, "kassa-2027.tvk"},
      {"kassa", year2026, year2027, "kassa-2027.tvk"},
      {"kassa.TVK", year2026, year2027, "kassa-2027.tvk"},
      {"tilit_2026-2027.tvk", split, splitNext, "tilit_2027-2028.tvk"},
      // Numbers that are not the old period's years stay as they are.
      {"seura-12026.tvk", year2026, year2027, "seura-12026-2027.tvk"},
      {"kassa-2019.tvk", year2026, year2027, "kassa-2019-2027.tvk"},
      {"kassa-2026.tvk", year2026, period("1.1.2029", "31.12.2029"), "kassa-2029.tvk"},
      {"kassa-2026.tvk", year2026, period("alku", "31.12.2027"), "kassa-2027.tvk"},
      {"kassa-2026.tvk", year2026, undated, "kassa-2026-seuraava.tvk"},
      {"kassa.tvk", undated, undated, "kassa-seuraava.tvk"},
      // The same period again must not propose the old book's own file.
      {"kassa-2026.tvk", year2026, year2026, "kassa-2026-2026.tvk"},
      {"", year2026, year2027, "tilikausi-2027.tvk"},
      {".tvk", year2026, year2027, ".tvk-2027.tvk"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(suggestedFileName(c.old, c.oldPeriod, c.nextPeriod), c.suggested) << c.old;
  }
}

}  // namespace
}  // namespace tilivakka
