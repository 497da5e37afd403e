#pragma once

#include <cstdint>
#include <optional>

#include "model/book.h"
#include "model/refusal.h"
#include "platform/print_device.h"
#include "platform/window.h"
#include "reports/two_section_statement.h"

namespace tilivakka {

/// The income statement as printed: the income accounts by their credit less debit balance, the
/// expense accounts by their debit less credit, and the period's result as the first Result
/// account keeps it, debit less credit (a profit is positive); no result when the chart has no
/// Result account.
struct IncomeStatement {
  StatementSectionRows income;
  StatementSectionRows expenses;
  std::optional<std::int64_t> result;

  friend bool operator==(const IncomeStatement&, const IncomeStatement&) = default;
};

IncomeStatement incomeStatement(const Book& book);

/// Prints the income statement ("Tuloslaskelma") on the printer the user picks over owner: the
/// sections of incomeStatement, each with its total, and the result under them. Reads the book
/// only; a failure ends the run and comes back as its refusal.
Result<void> printIncomeStatement(const Book& book, platform::Printing& printing,
                                  platform::Window& owner);

}  // namespace tilivakka
