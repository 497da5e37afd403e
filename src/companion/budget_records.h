#pragma once

// The board's budget as the companion keeps it beside the book: the amounts the meeting
// approved for this period and the proposal typed for the next one.

#include <cstdint>
#include <vector>

#include "model/money.h"

namespace tilivakka::budget {

/// The most months a period's budget is split into: a first period may run up to 18 months.
inline constexpr std::size_t kLargestBudgetMonths = 24;

/// One income or expense account's amounts in cents, positive as the treasurer types them for
/// income and expenses alike: 150000 budgets 1500,00 of income on an income account and 1500,00
/// of spending on an expense account.
struct AccountBudget {
  std::int16_t account = 0;
  Money amount = 0;           // the period's; the sum of months when there are months
  std::vector<Money> months;  // none, or one for each month of the period in order
  Money proposal = 0;         // the next period's, as typed; 0 for none

  friend bool operator==(const AccountBudget&, const AccountBudget&) = default;
};

/// The whole budget, each account once, in order of number.
struct Budget {
  std::vector<AccountBudget> accounts;

  friend bool operator==(const Budget&, const Budget&) = default;
};

/// The account's entry, or nullptr when it has none.
const AccountBudget* findAccountBudget(const Budget& budget, std::int16_t account);

/// The account's entry, made in its place by number when it has none.
AccountBudget& accountBudget(Budget& budget, std::int16_t account);

}  // namespace tilivakka::budget
