#pragma once

// The budget beside the realisation, line by line in the association income statement's groups:
// what the table dialog shows, the report prints and the CSV file holds.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "budget/budget_period.h"
#include "companion/budget_records.h"
#include "model/book.h"
#include "model/refusal.h"
#include "reports/association_statement.h"
#include "yearend/tasekirja_period.h"

namespace tilivakka::budget {

/// One amount for every account number (element n for account n, 0 to 32767), positive as the
/// treasurer types it: an income account's income, an expense account's spending.
using AccountFigures = std::vector<std::int64_t>;

/// The accounts' postings from the period's start to date, income accounts credit less debit
/// and expense accounts debit less credit, so that both are positive as expected. A receipt
/// after date counts nowhere; one without a date only when date is the period's end or later,
/// as it may stand anywhere in the period. Refused, naming the account, where a figure leaves
/// the range of money.
Result<AccountFigures> realisationTo(const Book& book, PeriodDates period, PackedDate date);

/// The budget's amounts (or, with Proposal, its proposals) as figures by account number.
enum class BudgetAmounts { Budget, Proposal };
AccountFigures budgetFigures(const Budget& budget, BudgetAmounts which = BudgetAmounts::Budget);

/// The budget of the months up to and including date's month, for the accounts split into
/// months; none when no account is.
std::optional<AccountFigures> budgetToDate(const Budget& budget,
                                           const std::vector<BudgetMonth>& months, PackedDate date);

/// The chart's income statement in the association's groups, figured for any column of amounts
/// by account. Made once for a chart; a column's figures then take one pass of the statement.
class BudgetChart {
 public:
  explicit BudgetChart(const Book& book);

  /// Every line of the statement, zero lines kept and without the surplus or deficit line
  /// (the result says it); the figures in them are of no column.
  const std::vector<AssociationLine>& lines() const { return lines_; }

  /// True for a line that reads as spending: an expense account, or a group of expense
  /// accounts only. Its figures are shown positive when money was spent.
  bool spending(std::size_t line) const { return spending_[line]; }

  /// The figure of every line for the amounts by account, each total as the association
  /// statement totals its group, a spending line positive as spending.
  std::vector<std::int64_t> figures(const AccountFigures& amounts);

  /// The number of income and expense accounts, for a caller that walks only them.
  std::size_t accountLines() const { return accountLines_; }

 private:
  Book chart_;
  std::vector<AssociationLine> lines_;
  std::vector<bool> spending_;
  std::size_t accountLines_ = 0;
};

/// A line's percentage of realisation, actual of budget rounded to a whole percent; none
/// without a positive budget, where a percentage says nothing.
std::optional<std::int64_t> realisationPercent(std::int64_t actual, std::int64_t budget);

/// The figure of a whole period from its figure to date in a straight line: actual times the
/// period's days over the days gone by date; the actual itself from the period's end on.
std::int64_t straightLineEstimate(std::int64_t actual, PeriodDates period, PackedDate date);

/// One line of the table with its columns.
struct BudgetRow {
  AssociationLineKind kind = AssociationLineKind::Account;
  int depth = 0;
  std::int16_t number = 0;  // an account line's, 0 otherwise
  std::string text;         // Windows-1252
  bool spending = false;
  std::int64_t budget = 0;
  std::int64_t actual = 0;
  std::optional<std::int64_t> budgetToDate;  // with months only
  std::int64_t proposal = 0;
  std::optional<std::int64_t> estimate;  // the actual in a straight line to the period's end,
                                         // while the date is before it

  std::int64_t difference() const { return actual - budget; }
  friend bool operator==(const BudgetRow&, const BudgetRow&) = default;
};

/// The columns of a table, each figured by BudgetChart::figures.
struct BudgetColumns {
  std::vector<std::int64_t> budget;
  std::vector<std::int64_t> actual;
  std::optional<std::vector<std::int64_t>> budgetToDate;
  std::vector<std::int64_t> proposal;
};

/// The rows of the chart's lines with these columns. Unless zeroLines keeps them, an account
/// line with nothing in any column is left out, and a group with no line left inside.
std::vector<BudgetRow> budgetRows(const BudgetChart& chart, const BudgetColumns& columns,
                                  ZeroLines zeroLines);

/// The rows without the account lines that have nothing in any column, and without the groups
/// with no line left inside.
std::vector<BudgetRow> withoutZeroRows(std::vector<BudgetRow> rows);

/// Sets each row's estimate in a straight line to the period's end while date is before it;
/// none from the end on.
void estimateToPeriodEnd(std::vector<BudgetRow>& rows, PeriodDates period, PackedDate date);

/// The book's table as of date: the budget, the realisation to date, the budget to date when
/// the budget has months, the proposal, and before the period's end each line's estimate in a
/// straight line (of a total, its own: it may differ by a cent from the sum of its accounts').
/// Refused as realisationTo refuses.
Result<std::vector<BudgetRow>> budgetTable(const Book& book, const Budget& budget,
                                           PeriodDates period, PackedDate date,
                                           ZeroLines zeroLines);

}  // namespace tilivakka::budget
