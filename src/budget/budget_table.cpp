/*
 * Turns a budget and the book's receipts into rows that set budget, realisation and proposal side
 * by side. Amounts first gather in vectors indexed by account number. BudgetChart puts such a
 * vector on its own copy of the accounts as balances and lets the association statement do the
 * totalling, so columns made from one chart match line by line. budgetRows joins the columns,
 * withoutZeroRows drops empty lines, and the estimates come last, from each row's actual.
 * budgetTable runs these steps in order and stops at once when the realisation is refused.
 */
#include "budget/budget_table.h"

#include <array>

#include "model/windows1252.h"

namespace tilivakka::budget {

namespace {

// Every number an account of the widest chart may carry.
constexpr std::size_t kAccountNumbers = 32768;

bool isIncomeOrExpense(const Tili& account) {
  return account.hasType(AccountType::Income) || account.hasType(AccountType::Expense);
}

// Keeps zero and negative numbers from being used as an index; element 0 of the vectors therefore
// stays 0.
bool counts(std::int16_t number) {
  return number > 0 && static_cast<std::size_t>(number) < kAccountNumbers;
}

// A figure as a balance on the side its account runs on, so that the statement reads it back.
void setBalance(Tili& account, std::int64_t figure) {
  // Spending of 500 becomes debit 500, and income of 500 becomes credit 500. A negative figure
  // changes sides: spending of -200 becomes credit 200. The other side is cleared, so nothing is
  // left from an earlier column.
  const bool expense = account.hasType(AccountType::Expense);
  const std::int64_t debit = expense ? figure : -figure;
  // Figures beyond money are refused before they get here; a budget's are money by its reading.
  const Money amount = static_cast<Money>(debit < 0 ? -debit : debit);
  account.balanceDebit = debit >= 0 ? amount : 0;
  account.balanceCredit = debit >= 0 ? 0 : amount;
}

}  // namespace

Result<AccountFigures> realisationTo(const Book& book, PeriodDates period, PackedDate date) {
  // Gathered by number without asking the chart, in 64 bits so that sums beyond money can be seen
  // and refused below.
  std::vector<std::int64_t> debitLessCredit(kAccountNumbers, 0);
  const bool undatedCount = date >= period.end;
  for (const Kirjaus& receipt : book.receipts.all()) {
    // An undated receipt has date 0, which would pass as earlier than any date, so it is tested
    // apart.
    if (receipt.date == 0 ? !undatedCount : receipt.date > date) continue;
    for (int k = 0; k < kPostingLines; ++k) {
      const PostingLine line = postingLine(receipt, k);
      if (!counts(line.account)) continue;
      // A receipt's lines are money each, and a book holds no more than 32767 of them.
      debitLessCredit[static_cast<std::size_t>(line.account)] +=
          std::int64_t{line.debit} - line.credit;
    }
  }
  AccountFigures figures(kAccountNumbers, 0);
  for (const Tili& account : book.accounts.all()) {
    if (!isIncomeOrExpense(account) || !counts(account.number)) continue;
    const auto at = static_cast<std::size_t>(account.number);
    // Income runs on the credit side, so its sign is turned: debit 100 and credit 600 give 500 for
    // an income account and -500 for an expense account.
    const std::int64_t figure =
        account.hasType(AccountType::Expense) ? debitLessCredit[at] : -debitLessCredit[at];
    // Both signs must fit, because setBalance stores the figure's magnitude on either side.
    if (!fitsMoney(figure) || !fitsMoney(-figure)) {
      return Refusal{"Tilin " + std::to_string(account.number) +
                         std::string(" toteutuma ei mahdu rahamäärän rajoihin."_w),
                     "Talousarvio", MessageIcon::Stop};
    }
    figures[at] = figure;
  }
  return figures;
}

AccountFigures budgetFigures(const Budget& budget, BudgetAmounts which) {
  AccountFigures figures(kAccountNumbers, 0);
  for (const AccountBudget& entry : budget.accounts) {
    if (!counts(entry.account)) continue;
    // Assigned, not added: if an account had two entries, the later one would stand.
    figures[static_cast<std::size_t>(entry.account)] =
        which == BudgetAmounts::Budget ? entry.amount : entry.proposal;
  }
  return figures;
}

std::optional<AccountFigures> budgetToDate(const Budget& budget,
                                           const std::vector<BudgetMonth>& months,
                                           PackedDate date) {
  // Stays empty until an account with months turns up, which is how the caller learns that there
  // is no such column.
  std::optional<AccountFigures> figures;
  const std::size_t gone = monthsToDate(months, date);
  for (const AccountBudget& entry : budget.accounts) {
    if (entry.months.empty() || !counts(entry.account)) continue;
    if (!figures) figures = AccountFigures(kAccountNumbers, 0);
    std::int64_t sum = 0;
    // With months 1/2026 to 12/2026 and a date in March, gone is 3 and the first three amounts are
    // added. A shorter list of months ends the sum early, and a date before the period gives 0.
    for (std::size_t m = 0; m < gone && m < entry.months.size(); ++m) sum += entry.months[m];
    (*figures)[static_cast<std::size_t>(entry.account)] = sum;
  }
  // An account without months has its year's amount in the part of the year too, so that the
  // totals to date compare like with like.
  if (figures) {
    for (const AccountBudget& entry : budget.accounts) {
      if (entry.months.empty() && counts(entry.account)) {
        (*figures)[static_cast<std::size_t>(entry.account)] = entry.amount;
      }
    }
  }
  return figures;
}

// Copies the info and the accounts but no receipts, so figuring a column leaves the book
// untouched. The statement is made once here to fix the lines and which of them are spending.
BudgetChart::BudgetChart(const Book& book) {
  chart_.info = book.info;
  chart_.accounts = book.accounts;
  for (Tili& account : chart_.accounts.all()) {
    account.balanceDebit = 0;
    account.balanceCredit = 0;
  }
  const AssociationStatement statement = associationStatement(
      chart_, nullptr, AssociationStatementKind::IncomeStatement, {ZeroLines::Keep});
  // Whether each open group has held an income account and an expense account so far.
  struct OpenGroup {
    std::size_t heading;
    bool income = false;
    bool expense = false;
  };
  std::vector<OpenGroup> open;
  for (const AssociationLine& line : statement.lines) {
    // figures skips the same lines; the two must agree, or its figures would slip against lines_
    // and spending_.
    if (line.kind == AssociationLineKind::Sign) continue;
    const std::size_t at = lines_.size();
    lines_.push_back(line);
    spending_.push_back(false);
    switch (line.kind) {
      case AssociationLineKind::Heading:
        open.push_back({at});
        break;
      case AssociationLineKind::Account: {
        ++accountLines_;
        const Tili* account = findAccount(chart_, line.number);
        // A number not found in the chart reads as not spending, so it marks its groups as holding
        // income.
        const bool expense = account != nullptr && account->hasType(AccountType::Expense);
        spending_[at] = expense;
        // Marks all the open groups, not just the innermost, so an outer group also knows of the
        // accounts in its subgroups.
        for (OpenGroup& group : open) (expense ? group.expense : group.income) = true;
        break;
      }
      case AssociationLineKind::Total:
        if (!open.empty()) {
          // A group with both kinds, or with no accounts, is not spending. The heading gets its
          // answer only here, when the whole group has been seen.
          const bool spending = open.back().expense && !open.back().income;
          spending_[open.back().heading] = spending;
          spending_[at] = spending;
          open.pop_back();
        }
        break;
      default:
        break;
    }
  }
}

// Overwrites the balances of all income and expense accounts on each call, so columns can be
// figured in any order. amounts must have an element for each account number up to 32767.
std::vector<std::int64_t> BudgetChart::figures(const AccountFigures& amounts) {
  for (Tili& account : chart_.accounts.all()) {
    if (!isIncomeOrExpense(account)) continue;
    setBalance(account,
               counts(account.number) ? amounts[static_cast<std::size_t>(account.number)] : 0);
  }
  const AssociationStatement statement = associationStatement(
      chart_, nullptr, AssociationStatementKind::IncomeStatement, {ZeroLines::Keep});
  std::vector<std::int64_t> figures;
  figures.reserve(lines_.size());
  for (const AssociationLine& line : statement.lines) {
    if (line.kind == AssociationLineKind::Sign) continue;
    const std::int64_t figure = line.current.value_or(0);
    // figures.size() is the index of the line about to be added, so it picks that line's own
    // spending flag.
    figures.push_back(spending_[figures.size()] ? -figure : figure);
  }
  figures.resize(lines_.size(), 0);
  return figures;
}

std::optional<std::int64_t> realisationPercent(std::int64_t actual, std::int64_t budget) {
  if (budget <= 0) return std::nullopt;
  // Both are money, so a hundred times either is far inside 64 bits.
  const std::int64_t scaled = actual * 100;
  const std::int64_t half = budget / 2;
  // Adding half the budget before dividing rounds to the nearest, halves away from zero: 1 of 8 is
  // (100 + 4) / 8 = 13, and -1 of 8 is -13.
  return scaled >= 0 ? (scaled + half) / budget : -((-scaled + half) / budget);
}

std::int64_t straightLineEstimate(std::int64_t actual, PeriodDates period, PackedDate date) {
  if (date >= period.end) return actual;
  const std::int64_t gone = daysThrough(period.start, date);
  // Before the period no days have gone; returning here also avoids dividing by zero.
  if (gone <= 0) return 0;
  const std::int64_t whole = daysThrough(period.start, period.end);
  // Multiplies first so that the division loses less than one unit: 30000 by 31.3.2026 in a
  // calendar year is 30000 * 365 / 90 = 121666, the fraction dropped.
  return actual * whole / gone;
}

std::vector<BudgetRow> budgetRows(const BudgetChart& chart, const BudgetColumns& columns,
                                  ZeroLines zeroLines) {
  std::vector<BudgetRow> rows;
  const std::vector<AssociationLine>& lines = chart.lines();
  rows.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const AssociationLine& line = lines[i];
    // The columns are read by line index, so they must come from this same chart. The estimate is
    // left empty for estimateToPeriodEnd.
    rows.push_back({line.kind, line.depth, line.number, line.text, chart.spending(i),
                    columns.budget[i], columns.actual[i],
                    columns.budgetToDate ? std::optional((*columns.budgetToDate)[i]) : std::nullopt,
                    columns.proposal[i], std::nullopt});
  }
  return zeroLines == ZeroLines::Keep ? rows : withoutZeroRows(std::move(rows));
}

// Works in one pass: a heading is added at once, and taken back at its total if no account line
// was kept inside.
std::vector<BudgetRow> withoutZeroRows(std::vector<BudgetRow> all) {
  std::vector<BudgetRow> rows;
  std::vector<std::size_t> openGroups;  // where each open group's heading stands in rows
  std::vector<bool> groupHolds;         // whether it keeps a line
  for (BudgetRow& row : all) {
    switch (row.kind) {
      case AssociationLineKind::Heading:
        openGroups.push_back(rows.size());
        groupHolds.push_back(false);
        rows.push_back(std::move(row));
        break;
      case AssociationLineKind::Account:
        // A single non-zero column keeps the line, so an account that has only a proposal still
        // shows.
        if (row.budget == 0 && row.actual == 0 && row.budgetToDate.value_or(0) == 0 &&
            row.proposal == 0) {
          break;
        }
        if (!groupHolds.empty()) groupHolds.back() = true;
        rows.push_back(std::move(row));
        break;
      case AssociationLineKind::Total: {
        if (openGroups.empty()) {
          rows.push_back(std::move(row));
          break;
        }
        const bool held = groupHolds.back();
        if (held) {
          rows.push_back(std::move(row));
        } else {
          // Cuts the rows back to where the heading stood, which removes the heading and whatever
          // followed it; the total is not added.
          rows.resize(openGroups.back());
        }
        openGroups.pop_back();
        groupHolds.pop_back();
        // A subgroup that kept a line also keeps the group around it.
        if (held && !groupHolds.empty()) groupHolds.back() = true;
        break;
      }
      default:
        rows.push_back(std::move(row));
        break;
    }
  }
  return rows;
}

void estimateToPeriodEnd(std::vector<BudgetRow>& rows, PeriodDates period, PackedDate date) {
  for (BudgetRow& row : rows) {
    // From the period's end on, this also clears an estimate set earlier.
    row.estimate = date < period.end ? std::optional(straightLineEstimate(row.actual, period, date))
                                     : std::nullopt;
  }
}

Result<std::vector<BudgetRow>> budgetTable(const Book& book, const Budget& budget,
                                           PeriodDates period, PackedDate date,
                                           ZeroLines zeroLines) {
  // The one step that can be refused comes first, before any statement is made.
  const Result<AccountFigures> actual = realisationTo(book, period, date);
  if (!actual) return actual.refusal();
  BudgetChart chart(book);
  BudgetColumns columns;
  columns.budget = chart.figures(budgetFigures(budget));
  columns.actual = chart.figures(actual.value());
  if (const std::optional<AccountFigures> toDate =
          budgetToDate(budget, periodMonths(period), date)) {
    columns.budgetToDate = chart.figures(*toDate);
  }
  columns.proposal = chart.figures(budgetFigures(budget, BudgetAmounts::Proposal));
  // Zero rows go before the estimates are set. That loses nothing, since a dropped account has an
  // actual of 0 and its estimate would be 0 too.
  std::vector<BudgetRow> rows = budgetRows(chart, columns, zeroLines);
  estimateToPeriodEnd(rows, period, date);
  return rows;
}

}  // namespace tilivakka::budget
