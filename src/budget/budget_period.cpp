/*
 * Turns a book's period into the dates, months and day counts that a budget is measured by. Both
 * ends of a period count, so a month touched by a single day is a full entry in the list of
 * months.
 */
#include "budget/budget_period.h"

#include "model/windows1252.h"

namespace tilivakka::budget {

namespace {

// Days since 1.3.0000 of the proleptic Gregorian calendar, so that leap days fall at the end
// of a year.
std::int64_t dayNumber(PackedDate date) {
  const int month = dateMonth(date);
  const std::int64_t year = dateYear(date) - (month <= 2 ? 1 : 0);
  // March becomes 0 and February 11, so that (153 * shifted + 2) / 5 gives the days before the
  // month: 31 for April, 61 for May.
  const std::int64_t shifted = (month + 9) % 12;
  return 365 * year + year / 4 - year / 100 + year / 400 + (153 * shifted + 2) / 5 + dateDay(date) -
         1;
}

}  // namespace

Result<PeriodDates> budgetPeriod(const BookInfo& info) {
  Result<PeriodDates> period = tasekirjaPeriod(info);
  if (period) return period;
  return Refusal{period.refusal().text, "Talousarvio", MessageIcon::Stop};
}

std::vector<BudgetMonth> periodMonths(PeriodDates period) {
  std::vector<BudgetMonth> months;
  int month = dateMonth(period.start);
  int year = dateYear(period.start);
  const int lastMonth = dateMonth(period.end);
  const int lastYear = dateYear(period.end);
  while (year < lastYear || (year == lastYear && month <= lastMonth)) {
    months.push_back({month, year});
    if (++month > 12) {
      month = 1;
      ++year;
    }
  }
  return months;
}

std::string monthLabel(BudgetMonth month) {
  return std::to_string(month.month) + "/" + std::to_string(month.year);
}

PackedDate defaultRealisationDate(PeriodDates period, PackedDate today) {
  return today >= period.start && today <= period.end ? today : period.end;
}

std::size_t monthsToDate(const std::vector<BudgetMonth>& months, PackedDate date) {
  std::size_t count = 0;
  const int year = dateYear(date);
  const int month = dateMonth(date);
  for (const BudgetMonth& m : months) {
    // Stopping here relies on the months being in ascending order, as periodMonths gives them.
    if (m.year > year || (m.year == year && m.month > month)) break;
    ++count;
  }
  return count;
}

std::int64_t daysThrough(PackedDate start, PackedDate date) {
  if (date < start) return 0;
  // The added 1 counts the start day itself, so a date equal to start gives 1.
  return dayNumber(date) - dayNumber(start) + 1;
}

}  // namespace tilivakka::budget
