#pragma once

// The period as the budget sees it: its months, the day the realisation runs to and how much of
// the period has gone by then.

#include <cstdint>
#include <string>
#include <vector>

#include "model/book.h"
#include "model/packed_date.h"
#include "model/refusal.h"
#include "yearend/tasekirja_period.h"

namespace tilivakka::budget {

/// A calendar month of the period: month 1 to 12.
struct BudgetMonth {
  int month = 0;
  int year = 0;

  friend bool operator==(const BudgetMonth&, const BudgetMonth&) = default;
};

/// The book's period as dates, by the receipt dialog's rules; refused under "Talousarvio",
/// naming "Yleistiedot", when its texts are no dates.
Result<PeriodDates> budgetPeriod(const BookInfo& info);

/// The months the period touches, in order: 15.3.2026-31.12.2026 gives 3/2026 to 12/2026.
std::vector<BudgetMonth> periodMonths(PeriodDates period);

/// A month as the budget's CSV file names its column: "1/2026".
std::string monthLabel(BudgetMonth month);

/// The day the realisation runs to unless the user picks another: today when it falls within
/// the period, else the period's end.
PackedDate defaultRealisationDate(PeriodDates period, PackedDate today);

/// How many of months run to date's month, that month included: 0 before the first, all of
/// them after the last.
std::size_t monthsToDate(const std::vector<BudgetMonth>& months, PackedDate date);

/// The days from start to date, both counted; 0 when date is before start.
std::int64_t daysThrough(PackedDate start, PackedDate date);

}  // namespace tilivakka::budget
