/*
 * Checks the functions that turn a statement's raw text into tidy Windows-1252, whole cents and
 * calendar dates. The tests run literals through one function at a time. An amount or date that
 * cannot be read gives nullopt, whereas text is still converted, with a question mark for a
 * character or byte that cannot be kept.
 */
#include "bankimport/statement.h"

#include <gtest/gtest.h>

#include "support/ansi.h"

namespace tilivakka {
namespace {

using testing::ansi;

TEST(StatementText, KeepsWhatTheCodePageHoldsAndReplacesTheRestSoundly) {
  // A hex escape takes in all the hex digits after it, so \xAF and 000 stand in separate literals;
  // joined, they would be one number too large for a char.
  const struct Case {
    const char* utf8;
    std::string expected;  // Windows-1252
  } cases[] = {
      {"", ""},
      {"  \t\n ", ""},
      {"Matti  Meikäläinen\r\nHelsinki ", ansi("Matti Meikäläinen Helsinki")},
      {"Šiškin Œuvre €", ansi("Šiškin Œuvre €")},          // held in the code page's 0x80s
      {"Łódź Wałęsa", ansi("Lódz Walesa")},                // Polish letters to their plain ones
      {"Győr Müller Őrs Űr", ansi("Györ Müller Örs Ür")},  // the double acute as the diaeresis
      {"Ștefan Țara", "Stefan Tara"},
      {"a\xCC\x88iti A\xCC\x8A"
       "s",
       ansi("äiti Ås")},     // a combining accent joins its letter
      {"x\xCC\xA3y", "xy"},  // one the code page cannot join is dropped
      {"1\xE2\x80\xAF"
       "000\xC2\xA0"
       "€",
       ansi("1 000 €")},  // narrow and no-break spaces
      {"A\xE2\x80\x90"
       "B\xE2\x88\x92"
       "C",
       "A-B-C"},  // hyphen and minus sign
      {"zero\xE2\x80\x8Bwidth\xEF\xBB\xBF", "zerowidth"},
      {"日本 Oy", "?? Oy"},
      {"bad \xFF byte", "bad ? byte"},
      {"cut \xC3", "cut ?"},
  };
  for (const Case& c : cases) EXPECT_EQ(statementText(c.utf8), c.expected) << c.utf8;
}

TEST(StatementText, AWindows1252TextIsOnlyTidied) {
  // The no-break space is the single byte A0 in the code page and counts as white space: it goes
  // at the end, and a pair becomes one space.
  EXPECT_EQ(statementTextFromWindows1252(ansi(" Sähkö\tOy\xC2\xA0")), ansi("Sähkö Oy"));
  EXPECT_EQ(statementTextFromWindows1252("a\xA0\xA0"
                                         "b\r\n"),
            "a b");
}

TEST(StatementAmount, ReadsTheFormsBanksWrite) {
  // The caller names the decimal mark, so 12.50 is refused when a comma is expected. Fifteen whole
  // digits still pass, giving 99999999999999900 cents, and sixteen do not.
  const struct Case {
    const char* text;
    char decimal;
    std::optional<std::int64_t> cents;
  } cases[] = {
      {"0", ',', 0},
      {"12", ',', 1200},
      {"12,5", ',', 1250},
      {"-12,50", ',', -1250},
      {"+12,05", ',', 1205},
      {"- 7,00", ',', -700},
      {"1 234,56", ',', 123456},
      {"1\xC2\xA0"
       "234,56",
       ',', 123456},
      {"1\xA0"
       "234,56",
       ',', 123456},
      {"1\xE2\x80\xAF"
       "234 567.89",
       '.', 123456789},
      {" 25.00 ", '.', 2500},
      {"999999999999999", '.', 99999999999999900},
      {"", ',', std::nullopt},
      {"-", ',', std::nullopt},
      {"12.50", ',', std::nullopt},  // the other mark
      {"12,", ',', std::nullopt},
      {"12,505", ',', std::nullopt},  // no cents beyond the cent
      {"1  234", ',', std::nullopt},
      {"1 234 ,00", ',', std::nullopt},
      {",50", ',', std::nullopt},
      {"12 EUR", ',', std::nullopt},
      {"1000000000000000", '.', std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parseStatementAmount(c.text, c.decimal), c.cents) << c.text;
  }
}

TEST(StatementDate, ReadsIsoAndFinnishDatesOfTheCalendar) {
  // An ISO date needs two-digit months and days and may carry a time, which is dropped. The
  // Finnish form takes one or two digits but a four-digit year.
  const struct Case {
    const char* text;
    std::optional<CalendarDate> date;
  } cases[] = {
      {"2026-01-05", CalendarDate{2026, 1, 5}},
      {"2026-01-05T10:15:00+02:00", CalendarDate{2026, 1, 5}},
      {"5.1.2026", CalendarDate{2026, 1, 5}},
      {"05.01.2026", CalendarDate{2026, 1, 5}},
      {" 29.2.2028 ", CalendarDate{2028, 2, 29}},
      {"2031-12-31", CalendarDate{2031, 12, 31}},  // the calendar's; the book decides later
      {"29.2.2027", std::nullopt},
      {"31.4.2026", std::nullopt},
      {"2026-1-5", std::nullopt},
      {"5.1.26", std::nullopt},
      {"2026-01-05x", std::nullopt},
      {"1/5/2026", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parseStatementDate(c.text), c.date) << c.text;
  EXPECT_EQ(formatCalendarDate({2026, 1, 5}), "5.1.2026");
}

}  // namespace
}  // namespace tilivakka
