/*
 * Checks the date arithmetic behind the budget: which months a period covers, how many of them
 * have begun by a date, how many days lie between two dates, and which date the realisation starts
 * from. The boundary days are what matters here.
 */
#include "budget/budget_period.h"

#include <gtest/gtest.h>

namespace tilivakka::budget {
namespace {

TEST(BudgetPeriod, MonthsOfShortLongAndYearPeriods) {
  const auto labels = [](PackedDate start, PackedDate end) {
    std::string all;
    for (const BudgetMonth& month : periodMonths({start, end})) all += monthLabel(month) + " ";
    return all;
  };
  // A period that starts in mid-month still gets that whole month.
  EXPECT_EQ(labels(packDate(15, 11, 2026), packDate(31, 12, 2026)), "11/2026 12/2026 ");
  EXPECT_EQ(labels(packDate(1, 7, 2026), packDate(30, 6, 2027)).substr(0, 16), "7/2026 8/2026 9/");
  EXPECT_EQ(periodMonths({packDate(1, 1, 2026), packDate(31, 12, 2026)}).size(), 12u);
  // Six months of 2025 and twelve of 2026, so a long period is not cut to a year.
  EXPECT_EQ(periodMonths({packDate(1, 7, 2025), packDate(31, 12, 2026)}).size(), 18u);
}

TEST(BudgetPeriod, DefaultDateIsTodayWithinThePeriodElseItsEnd) {
  const PeriodDates year{packDate(1, 1, 2026), packDate(31, 12, 2026)};
  EXPECT_EQ(defaultRealisationDate(year, packDate(4, 1, 2026)), packDate(4, 1, 2026));
  EXPECT_EQ(defaultRealisationDate(year, packDate(4, 1, 2027)), year.end);
  // A day before the period also gives its end, not its start.
  EXPECT_EQ(defaultRealisationDate(year, packDate(31, 12, 2025)), year.end);
}

TEST(BudgetPeriod, MonthsToADateAndDaysThrough) {
  const std::vector<BudgetMonth> months =
      periodMonths({packDate(1, 7, 2026), packDate(30, 6, 2027)});
  // The day before the start gives 0, the first day already 1, and a date past the end stops at
  // 12. From July 2026, 15.2.2027 is in the eighth month.
  EXPECT_EQ(monthsToDate(months, packDate(30, 6, 2026)), 0u);
  EXPECT_EQ(monthsToDate(months, packDate(1, 7, 2026)), 1u);
  EXPECT_EQ(monthsToDate(months, packDate(15, 2, 2027)), 8u);
  EXPECT_EQ(monthsToDate(months, packDate(1, 1, 2030)), 12u);
  EXPECT_EQ(daysThrough(packDate(1, 1, 2026), packDate(1, 1, 2026)), 1);
  EXPECT_EQ(daysThrough(packDate(1, 1, 2028), packDate(31, 12, 2028)), 366);
  // Both ends count: 28 days of February and the first of March. Dates in reverse order give 0,
  // not a negative number.
  EXPECT_EQ(daysThrough(packDate(1, 2, 2026), packDate(1, 3, 2026)), 29);
  EXPECT_EQ(daysThrough(packDate(2, 1, 2026), packDate(1, 1, 2026)), 0);
}

TEST(BudgetPeriod, PeriodTextsThatAreNoDatesAreRefusedNamingYleistiedot) {
  BookInfo info;
  // One unreadable date is enough for a refusal, even though the end is valid.
  info.periodStart.assign("kevät");
  info.periodEnd.assign("31.12.2026");
  const Result<PeriodDates> period = budgetPeriod(info);
  ASSERT_FALSE(period);
  EXPECT_NE(period.refusal().text.find("Yleistiedot"), std::string::npos);
  EXPECT_EQ(period.refusal().caption, "Talousarvio");
}

}  // namespace
}  // namespace tilivakka::budget
