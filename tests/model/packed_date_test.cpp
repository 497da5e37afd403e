/*
 * Checks dates packed into one number, with the year from 1980 in the high bits, then the month in
 * four bits and the day in five. packDate builds the number, and dateDay, dateMonth, dateYear and
 * formatDate take it apart again.
 */
#include "model/packed_date.h"

#include <gtest/gtest.h>

namespace tilivakka {
namespace {

// 15.1.1996 is 16 * 512 + 1 * 32 + 15 = 8239.
TEST(PackedDate, PacksAndShowsDates) {
  struct Case {
    int day, month, year;
    PackedDate packed;
    const char* text;
  } cases[] = {
      {15, 1, 1996, 8239, "15.01.1996"},
      {31, 12, 2030, 26015, "31.12.2030"},
      {1, 1, 1980, 33, "01.01.1980"},
      {29, 2, 2024, 22621, "29.02.2024"},
  };
  for (const auto& c : cases) {
    const PackedDate packed = packDate(c.day, c.month, c.year);
    EXPECT_EQ(packed, c.packed) << c.text;
    EXPECT_EQ(formatDate(packed), c.text);
    EXPECT_EQ(dateDay(packed), c.day);
    EXPECT_EQ(dateMonth(packed), c.month);
    EXPECT_EQ(dateYear(packed), c.year);
  }
  // 0 is the missing date and still has a text, with day and month 0.
  EXPECT_EQ(formatDate(0), "00.00.1980");
}

TEST(PackedDate, ComparesAsNumbersInDateOrder) {
  EXPECT_LT(packDate(31, 12, 1995), packDate(1, 1, 1996));
  EXPECT_LT(packDate(30, 4, 2001), packDate(1, 5, 2001));
  EXPECT_LT(packDate(1, 1, 2030), packDate(31, 12, 2030));
}

// packDate does not refuse impossible dates: month 13 and 31 February fit their bits and come
// through, so isCalendarDay has to catch them. 2000 is a leap year because 400 divides it.
TEST(PackedDate, ACalendarDayIsOneOfItsMonth) {
  const struct Case {
    int day, month, year;
    bool calendarDay;
  } cases[] = {
      {31, 12, 2027, true}, {30, 4, 2027, true},  {31, 4, 2027, false}, {28, 2, 2027, true},
      {29, 2, 2027, false}, {29, 2, 2028, true},  {29, 2, 2000, true},  {31, 2, 2028, false},
      {0, 1, 2027, false},  {1, 13, 2027, false}, {1, 0, 2027, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isCalendarDay(packDate(c.day, c.month, c.year)), c.calendarDay)
        << c.day << "." << c.month << "." << c.year;
  }
}

// 64 years after 1980 give 64 * 512 + 33 = 32801. Read as a signed 16-bit number that is -32735,
// which would sort before all earlier dates, so the value must be kept unsigned.
TEST(PackedDate, YearsFrom2044OnUseTheSixteenthBit) {
  const PackedDate late = packDate(1, 1, 2044);
  EXPECT_EQ(late, 32801);
  EXPECT_LT(static_cast<std::int16_t>(late), 0);
  EXPECT_EQ(formatDate(late), "01.01.2044");
}

}  // namespace
}  // namespace tilivakka
