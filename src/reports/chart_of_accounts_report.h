#pragma once

#include <string>
#include <vector>

#include "model/book.h"
#include "model/refusal.h"
#include "platform/print_device.h"
#include "platform/window.h"

namespace tilivakka {

/// One line of the chart of accounts: an account with its opening and calculated balances, in
/// cents.
struct ChartOfAccountsRow {
  std::int16_t number = 0;
  std::string name;  // Windows-1252
  Money openingDebit = 0;
  Money openingCredit = 0;
  Money balanceDebit = 0;
  Money balanceCredit = 0;

  friend bool operator==(const ChartOfAccountsRow&, const ChartOfAccountsRow&) = default;
};

/// Every account in table order, one row each.
std::vector<ChartOfAccountsRow> chartOfAccountsRows(const Book& book);

/// Prints the chart of accounts ("Tilikartta") on the printer the user picks over owner: the
/// rows of chartOfAccountsRows, debit and credit of both balances. Reads the book only; a
/// failure ends the run and comes back as its refusal.
Result<void> printChartOfAccounts(const Book& book, platform::Printing& printing,
                                  platform::Window& owner);

}  // namespace tilivakka
