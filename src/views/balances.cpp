/*
 * Calculates a book's balances on a copy and presents them as table rows and a summary line.
 * balancesOf() gathers the account rows, the period's result and the two balance sheet totals into
 * one Balances, or passes on the refusal that stopped it. balancesSummary() and BalancesTable only
 * read that value. The table holds a reference to it, so the Balances must outlive the table.
 */
#include "views/balances.h"

#include <array>
#include <string>
#include <utility>

#include "calc/balance_calculation.h"
#include "model/money.h"
#include "model/windows1252.h"
#include "reports/balance_sheet_report.h"
#include "views/cell_text.h"

namespace tilivakka {
namespace {

// The order here must match the column numbers in BalancesTable::cell().
constexpr std::array<ViewColumn, 9> kColumns = {{
    {"Tili", CellAlignment::Right},
    {"Nimi", CellAlignment::Left},
    {"Tyyppi", CellAlignment::Left},
    {"Alku debet", CellAlignment::Right},
    {"Alku kredit", CellAlignment::Right},
    {"Debet", CellAlignment::Right},
    {"Kredit", CellAlignment::Right},
    {"Loppu debet", CellAlignment::Right},
    {"Loppu kredit", CellAlignment::Right},
}};

}  // namespace

Result<Balances> balancesOf(const Book& book) {
  // The check runs on the book itself, so a refused book is not copied at all.
  if (Result<void> checked = checkOpeningBalances(book); !checked) return checked.refusal();
  // "Laske" works on the book itself; the view must leave the book's figures and flags alone.
  Book calculated = book;
  if (Result<void> done = calculateBalances(calculated); !done) return done.refusal();

  // Movements, rows and sheet totals are all taken from the calculated copy, so they agree with
  // each other even when the book's own balances are out of date.
  const std::vector<PeriodMovement> movements = periodMovements(calculated);
  Balances balances;
  balances.rows.reserve(static_cast<std::size_t>(calculated.accountCount()));
  bool resultFound = false;
  for (int i = 1; i <= calculated.accountCount(); ++i) {
    const Tili& account = calculated.accounts[i];
    // movements is indexed by account slot, which starts at 1, just as accounts is.
    const PeriodMovement& movement = movements[static_cast<std::size_t>(i)];
    const bool sum = account.hasType(AccountType::Sum);
    // The values fill BalanceRow in the order its fields are declared. Neighbouring fields share a
    // type, so a swapped pair would still compile and show debit as credit.
    balances.rows.push_back({i, account.number, account.name.str(), account.type,
                             sum ? account.rangeStart : std::int16_t{0},
                             sum ? account.rangeEnd : std::int16_t{0}, account.openingDebit,
                             account.openingCredit, movement.debit, movement.credit,
                             account.balanceDebit, account.balanceCredit});
    // The calculation puts the result on the first result account; the check allows only one.
    if (!resultFound && account.hasType(AccountType::Result)) {
      resultFound = true;
      // The debit is widened first so that the subtraction is done in 64 bits. A debit of 150000
      // with no credit is a profit of 1500,00; a credit balance gives a negative result, a loss.
      balances.result = std::int64_t{account.balanceDebit} - account.balanceCredit;
      balances.resultAccount = account.number;
    }
  }
  const BalanceSheetRows sheet = balanceSheetRows(calculated, BalanceSheet::Closing);
  balances.assets = sheet.assets.total;
  balances.liabilities = sheet.liabilities.total;
  return balances;
}

std::string balancesSummary(const Balances& balances) {
  std::string summary = "Tilikauden tulos: " + formatMoney(balances.result);
  // Without a result account the number stays 0, and the sentence then names the result alone,
  // which is 0 as well.
  if (balances.resultAccount != 0) {
    summary += std::string(" tilillä "_w) + std::to_string(balances.resultAccount);
  }
  summary += ". ";
  if (balances.balances()) return summary + std::string("Tase täsmää."_w);
  const std::int64_t difference = balances.assets - balances.liabilities;
  // The word carries the sign and the amount is printed without it: assets of 100000 against
  // liabilities of 100001 give a difference of -1, shown as 0,01 with "vähemmän".
  const std::string_view side = difference > 0 ? " enemmän"_w : " vähemmän"_w;
  return summary + std::string("Tase ei täsmää: vastaavaa on "_w) +
         formatMoney(difference > 0 ? difference : -difference) + std::string(side) +
         " kuin vastattavaa.";
}

std::span<const ViewColumn> BalancesTable::columns() const {
  return kColumns;
}

std::string BalancesTable::cell(int row, int column) const {
  // Rows count from 0 and slots from 1, so row 0 is the account in slot 1. The row is not checked
  // here; the caller keeps it below rowCount().
  const BalanceRow& account = balances_.rows[static_cast<std::size_t>(row)];
  switch (column) {
    case 0:
      return std::to_string(account.number);
    // Both ends of the range belong to it: with result account 2090, a group 2000-2090 gets the
    // note and a group 1000-1999 does not.
    case 1:
      // The calculation adds only the result account's opening figures to a range, so a group
      // that holds it would seem to leave the balance sheet uneven.
      if (account.isSum() && balances_.resultAccount != 0 &&
          account.rangeStart <= balances_.resultAccount &&
          balances_.resultAccount <= account.rangeEnd) {
        return account.name + " (ilman tilikauden tulosta)";
      }
      return account.name;
    case 2:
      if (account.isSum()) {
        return std::to_string(account.rangeStart) + "-" + std::to_string(account.rangeEnd);
      }
      return std::string(accountTypeName(account.type));
    case 3:
      return amountOrBlank(account.openingDebit);
    case 4:
      return amountOrBlank(account.openingCredit);
    case 5:
      return amountOrBlank(account.debit);
    case 6:
      return amountOrBlank(account.credit);
    case 7:
      return amountOrBlank(account.closingDebit);
    case 8:
      return amountOrBlank(account.closingCredit);
    default:
      return {};
  }
}

bool BalancesTable::isGroup(int row) const {
  return balances_.rows[static_cast<std::size_t>(row)].isSum();
}

}  // namespace tilivakka
