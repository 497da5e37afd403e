#pragma once

#include <string>

#include "model/book.h"
#include "model/refusal.h"
#include "platform/print_device.h"
#include "platform/window.h"
#include "reports/two_section_statement.h"

namespace tilivakka {

/// Which balances a balance sheet shows.
enum class BalanceSheet {
  Closing,  // "Tase" at the end of the period, from the calculated balances
  Opening,  // "Avaava tase", from the opening balances
};

/// A balance sheet as printed: its title, the asset accounts by debit less credit, and the
/// capital accounts by credit less debit with the result account among them, a profit (kept as a
/// debit) adding to the capital.
struct BalanceSheetRows {
  std::string title;  // "Avaava tase", or "Tase " and the end of the period
  StatementSectionRows assets;
  StatementSectionRows liabilities;

  friend bool operator==(const BalanceSheetRows&, const BalanceSheetRows&) = default;
};

BalanceSheetRows balanceSheetRows(const Book& book, BalanceSheet which);

/// Prints the balance sheet on the printer the user picks over owner: the sections of
/// balanceSheetRows, each with its total and a double rule under it. Reads the book only; a
/// failure ends the run and comes back as its refusal.
Result<void> printBalanceSheet(const Book& book, platform::Printing& printing,
                               platform::Window& owner, BalanceSheet which);

}  // namespace tilivakka
