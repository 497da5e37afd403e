#pragma once

#include <cstdint>
#include <vector>

#include "model/book.h"
#include "model/refusal.h"

namespace tilivakka {

/// The test before a calculation: exactly one Result account, and opening debits equal to
/// opening credits over every account that is not a Sum. Done, or why not (under "Tulostili" or
/// "Alkusaldot"); changes nothing.
Result<void> checkOpeningBalances(const Book& book);

/// Posts every receipt line to its account, totals the Sum accounts over their ranges, nets
/// every account to one side and puts the period's result on the first Result account: a profit
/// on its debit side, a loss on its credit side. Sets balancesCalculated when done; the caller
/// then tells the user calculationDoneMessage(). Stops at the first line that names an unknown,
/// Sum or Result account, and wherever a balance, a range total or the result would leave the
/// range of Money: gives why under "Kuittitiedot" and leaves balancesCalculated clear.
Result<void> calculateBalances(Book& book);

/// The period's postings on one account in cents, wide enough that no total can wrap.
struct PeriodMovement {
  std::int64_t debit = 0;
  std::int64_t credit = 0;

  friend bool operator==(const PeriodMovement&, const PeriodMovement&) = default;
};

/// The period's movements by account slot (element s for slot s, 1 to accountCount; element 0
/// is unused): the debits and credits of the posting lines that name the account, found by
/// number as the calculation finds it, and for a Sum account the totals of those over its range
/// by the rule calculateBalances totals its balances with. Lines of numbers the chart lacks count
/// nowhere. Reads the book only, whether its balances are calculated or not.
std::vector<PeriodMovement> periodMovements(const Book& book);

/// The note the user is shown after calculateBalances is done.
Message calculationDoneMessage();

}  // namespace tilivakka
