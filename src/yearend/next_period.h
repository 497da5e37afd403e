#pragma once

// The next fiscal period's book, opened from the closing balances of a calculated one.

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/book.h"
#include "model/refusal.h"

namespace tilivakka {

/// What the user chooses for the next period: its texts (Windows-1252, cut to 13 characters as
/// the general information keeps them) and the capital account that takes the period's result.
struct NextPeriodChoice {
  std::string_view periodStart;
  std::string_view periodEnd;
  std::int16_t resultAccount = 0;  // the chosen capital account's number; 0 for none chosen
};

/// The slots of the capital accounts in chart order: the accounts the result may go to.
std::vector<int> capitalAccountSlots(const Book& book);

/// The next period's book from a calculated one: the same association and chart in the same
/// order under the chosen period texts; asset and capital accounts open with their closing
/// balances, each on its side, the chosen capital account with the result added (a surplus on
/// its credit side, a deficit on its debit side); income, expense, result and unset accounts
/// open at zero and sum accounts keep their ranges; no receipts. The book is untitled and
/// modified, its balances not calculated, and checkOpeningBalances accepts it.
/// Refused, under "Uusi tilikausi", when the balances are not calculated (the reports' guard),
/// when the old book does not pass checkOpeningBalances (its own refusal), when no account or
/// an account that is not a capital account is chosen, when an opening balance would leave the
/// range of Money, and when the openings would not be even (a receipt that does not balance, or
/// an account without a type that holds a balance).
Result<Book> nextPeriodBook(const Book& calculated, const NextPeriodChoice& choice);

}  // namespace tilivakka
