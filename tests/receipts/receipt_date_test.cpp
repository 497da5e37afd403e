/*
 * Runs a table of texts through the receipt date parser and compares each result with the packed
 * date, or with no value where the text is refused. Together the rows pin down a year range of
 * 1980 to 2030 after widening.
 */
#include "receipts/receipt_date.h"

#include <gtest/gtest.h>

namespace tilivakka {
namespace {

TEST(ParseReceiptDate, TakesDottedDatesAndSixCharactersAndWidensShortYears) {
  // The day is not checked against the month, so 31.2.1996 passes. Widening comes before the range
  // check: -20 + 2000 = 1980 is just accepted, while -21 gives 1979 and is refused.
  const struct Case {
    const char* text;
    int day, month, year;  // 0 for a refused text
  } cases[] = {
      {"1.2.96", 1, 2, 1996},
      {"01.02.1996", 1, 2, 1996},
      {"010296", 1, 2, 1996},
      {" 1. 2. 96 jotain", 1, 2, 1996},
      {"+1.+2.+96", 1, 2, 1996},
      {"1.2.80", 1, 2, 1980},
      {"1.2.30", 1, 2, 2030},
      {"31.2.1996", 31, 2, 1996},
      {"1.1.0", 1, 1, 2000},
      {"1/1/96", 9, 9, 1996},  // pairs read by character codes: '1' '/' is 10 - 1 = 9
      {"1.2.31", 0, 0, 0},
      {"1.2.79", 0, 0, 0},
      {"1.2.100", 0, 0, 0},
      {"1.2.-20", 1, 2, 1980},  // negative years widen by 2000 too
      {"1.2.-21", 0, 0, 0},
      {"1.2.-51", 0, 0, 0},
      {"0.1.96", 0, 0, 0},
      {"32.1.96", 0, 0, 0},
      {"1.13.96", 0, 0, 0},
      {"1 .2.96", 0, 0, 0},
      {"1.2", 0, 0, 0},
      {"", 0, 0, 0},
      {"01021", 0, 0, 0},
      {"0102.6", 0, 0, 0},
      {"99999999999999.1.1996", 0, 0, 0},
  };
  for (const auto& c : cases) {
    const auto date = parseReceiptDate(c.text);
    // Day 0 can mark a refused row because the parser accepts no such day.
    if (c.day == 0) {
      EXPECT_FALSE(date.has_value()) << c.text;
    } else {
      ASSERT_TRUE(date.has_value()) << c.text;
      EXPECT_EQ(*date, packDate(c.day, c.month, c.year)) << c.text;
    }
  }
}

}  // namespace
}  // namespace tilivakka
