#pragma once

// What the budget's table dialog edits: the budget and the proposal typed line by line, the
// realisation to the date at the top, and the table's figures after each amount. The window
// draws rows() and forwards what is typed.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "budget/budget_table.h"
#include "companion/budget_records.h"
#include "model/book.h"
#include "model/refusal.h"

namespace tilivakka::budget {

/// The amounts a line of the table takes.
enum class BudgetColumn { Budget, Proposal };

class BudgetEditor {
 public:
  /// The table of book's chart with budget, the realisation to date. Refused as realisationTo
  /// refuses.
  static Result<BudgetEditor> open(const Book& book, Budget budget, PeriodDates period,
                                   PackedDate date);

  /// Every line of the chart's income statement, zero lines kept.
  const std::vector<BudgetRow>& rows() const { return rows_; }
  PeriodDates period() const { return period_; }
  PackedDate date() const { return date_; }
  const Budget& budget() const { return budget_; }
  /// True once an amount was typed that differs from the one kept.
  bool changed() const { return changed_; }

  /// The day the realisation runs to, as the receipt dialog takes a date; refused under
  /// "Talousarvio" for a text that is no date, the date as it was.
  Result<> setDate(std::string_view text);

  /// True for an account line's amount; a budget split into months takes its months from its
  /// file only, so that they keep adding up to the amount.
  bool editable(std::size_t row, BudgetColumn column) const;
  /// The amount of the line as typed, "1500,00"; empty for none.
  std::string amountText(std::size_t row, BudgetColumn column) const;
  /// Takes the amount typed on the line as the receipt dialog reads an amount ("1500" or
  /// "1500,5"; empty is none), positive for income and spending alike, and figures the table
  /// again. Refused, nothing changed, for a line that takes none or an amount beyond money.
  Result<> setAmount(std::size_t row, BudgetColumn column, std::string_view typed);

 private:
  BudgetEditor(const Book& book, Budget budget, PeriodDates period, PackedDate date,
               AccountFigures actual);
  void figureAll();

  const Book* book_;
  Budget budget_;
  PeriodDates period_;
  PackedDate date_;
  BudgetChart chart_;
  AccountFigures budgetAmounts_;
  AccountFigures proposals_;
  BudgetColumns columns_;
  std::vector<BudgetRow> rows_;
  bool changed_ = false;
};

}  // namespace tilivakka::budget
