/*
 * Checks the date rules of a period: how long its books are kept, which pairs of texts make a
 * period, and how a date is written out.
 */
#include "yearend/tasekirja_period.h"

#include <gtest/gtest.h>

#include "model/windows1252.h"

namespace tilivakka {
namespace {

TEST(TasekirjaPeriod, KeptTenYearsFromThePeriodsEnd) {
  const struct Case {
    const char* end;
    const char* keptUntil;
  } cases[] = {
      {"31.12.2026", "31.12.2036"}, {"30.6.2026", "30.6.2036"},
      {"28.2.2027", "28.2.2037"},   {"29.2.2028", "28.2.2038"},  // 2038 has no 29 February
      {"29.2.2030", "29.2.2040"},  // unchecked by the date rules, and 2040 has one
  };
  for (const Case& c : cases) {
    const std::optional<PackedDate> end = parseDate(c.end);
    // Stops the test here, since the next line dereferences the optional.
    ASSERT_TRUE(end) << c.end;
    EXPECT_EQ(keepUntilText(*end), c.keptUntil) << c.end;
  }
}

TEST(TasekirjaPeriod, TheTextsMustBeDatesInOrder) {
  // The refused rows fail for different reasons: a start that is not a date, an empty end, and a
  // start later than the end.
  const struct Case {
    const char* start;
    const char* end;
    bool dates;
  } cases[] = {
      {"1.1.2026", "31.12.2026", true},    {"010726", "30.6.27", true},
      {"kevät 2026", "31.12.2026", false}, {"1.1.2026", "", false},
      {"1.1.2027", "31.12.2026", false},
  };
  for (const Case& c : cases) {
    BookInfo info;
    info.periodStart = c.start;
    info.periodEnd = c.end;
    const Result<PeriodDates> period = tasekirjaPeriod(info);
    // Must stop on a mismatch, because the refusal is read only from a result that has one.
    ASSERT_EQ(period.ok(), c.dates) << c.start << " - " << c.end;
    if (!c.dates) {
      EXPECT_NE(period.refusal().text.find("Yleistiedot"), std::string::npos);
    }
  }
  BookInfo info;
  info.periodStart = "010726";
  info.periodEnd = "30.6.27";
  // The short form 010726 comes out without leading zeros and with the full year.
  EXPECT_EQ(tasekirjaDate(tasekirjaPeriod(info).value().start), "1.7.2026");
}

}  // namespace
}  // namespace tilivakka
