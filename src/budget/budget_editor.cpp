/*
 * Keeps the table's figures in step with what is typed. The chart turns amounts by account into a
 * column of figures by line, and the rows are made from those columns. Opening and changing the
 * date rebuild all the rows, while a typed amount refigures its own column and writes it into the
 * rows in place. Checks come before any change of state, so a refused date or amount leaves the
 * editor as it was.
 */
#include "budget/budget_editor.h"

#include <utility>

#include "model/money.h"
#include "model/windows1252.h"

namespace tilivakka::budget {

namespace {

Refusal refusal(std::string text) {
  return {std::move(text), "Talousarvio", MessageIcon::Stop};
}

}  // namespace

// The realisation comes first, so an editor never exists without its figures. Only a pointer to
// book is kept, so the book must outlive the editor.
Result<BudgetEditor> BudgetEditor::open(const Book& book, Budget budget, PeriodDates period,
                                        PackedDate date) {
  Result<AccountFigures> actual = realisationTo(book, period, date);
  if (!actual) return actual.refusal();
  return BudgetEditor(book, std::move(budget), period, date, std::move(actual.value()));
}

BudgetEditor::BudgetEditor(const Book& book, Budget budget, PeriodDates period, PackedDate date,
                           AccountFigures actual)
    : book_(&book),
      budget_(std::move(budget)),
      period_(period),
      date_(date),
      chart_(book),
      budgetAmounts_(budgetFigures(budget_)),
      proposals_(budgetFigures(budget_, BudgetAmounts::Proposal)) {
  columns_.actual = chart_.figures(actual);
  figureAll();
}

void BudgetEditor::figureAll() {
  columns_.budget = chart_.figures(budgetAmounts_);
  columns_.proposal = chart_.figures(proposals_);
  // Cleared first because budgetToDate may give nothing, and the figures for an earlier date must
  // not stay.
  columns_.budgetToDate.reset();
  if (const std::optional<AccountFigures> toDate =
          budgetToDate(budget_, periodMonths(period_), date_)) {
    columns_.budgetToDate = chart_.figures(*toDate);
  }
  // setAmount pairs rows_[i] with the chart's line i, so the zero lines have to stay in.
  rows_ = budgetRows(chart_, columns_, ZeroLines::Keep);
}

Result<> BudgetEditor::setDate(std::string_view text) {
  const std::optional<PackedDate> date = parseDate(text);
  if (!date) return refusal(std::string("Päivämäärä on annettava kuten 31.3.2026."_w));
  Result<AccountFigures> actual = realisationTo(*book_, period_, *date);
  if (!actual) return actual.refusal();
  date_ = *date;
  columns_.actual = chart_.figures(actual.value());
  figureAll();
  return {};
}

bool BudgetEditor::editable(std::size_t row, BudgetColumn column) const {
  if (row >= rows_.size() || rows_[row].kind != AssociationLineKind::Account) return false;
  if (column == BudgetColumn::Proposal) return true;
  const AccountBudget* entry = findAccountBudget(budget_, rows_[row].number);
  return entry == nullptr || entry->months.empty();
}

std::string BudgetEditor::amountText(std::size_t row, BudgetColumn column) const {
  if (row >= rows_.size() || rows_[row].kind != AssociationLineKind::Account) return {};
  const AccountBudget* entry = findAccountBudget(budget_, rows_[row].number);
  if (entry == nullptr) return {};
  const Money amount = column == BudgetColumn::Budget ? entry->amount : entry->proposal;
  return amount == 0 ? std::string() : formatMoney(amount);
}

Result<> BudgetEditor::setAmount(std::size_t row, BudgetColumn column, std::string_view typed) {
  // Passing this also proves that row is within rows_, which is indexed below without another
  // check.
  if (!editable(row, column)) {
    return refusal(std::string(
        "Kuukausittain jaettu talousarvio muutetaan talousarviotiedostolla (--set-budget)."_w));
  }
  // Held in 64 bits until the range is checked, so that narrowing to Money cannot change the
  // amount.
  const std::int64_t amount = parseMoney(typed);
  // A figure's sign is turned for the statement, so the most negative amount is none.
  if (amount > kMoneyMax || amount < -kMoneyMax) {
    return refusal(std::string("Summa on liian suuri."));
  }
  const std::int16_t number = rows_[row].number;
  AccountBudget& entry = accountBudget(budget_, number);
  Money& kept = column == BudgetColumn::Budget ? entry.amount : entry.proposal;
  // Typing the same amount again neither marks the budget as changed nor figures the table again.
  if (kept == amount) return {};
  kept = static_cast<Money>(amount);
  changed_ = true;
  AccountFigures& figures = column == BudgetColumn::Budget ? budgetAmounts_ : proposals_;
  figures[static_cast<std::size_t>(number)] = amount;
  // Only the column typed in changes; the others stand as they were figured.
  std::vector<std::int64_t>& lines =
      column == BudgetColumn::Budget ? columns_.budget : columns_.proposal;
  lines = chart_.figures(figures);
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    (column == BudgetColumn::Budget ? rows_[i].budget : rows_[i].proposal) = lines[i];
  }
  return {};
}

}  // namespace tilivakka::budget
