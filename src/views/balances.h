#pragma once

// "Saldot": every account's opening balance, the period's movements and the closing balance,
// calculated for the view over a copy of the book, which stays as it was.

#include <cstdint>
#include <string>
#include <vector>

#include "model/book.h"
#include "model/refusal.h"
#include "views/view_table.h"

namespace tilivakka {

/// One account of the chart, in chart order. Each figure keeps its side, as the reports and the
/// account dialog show it. Amounts in cents, wider than Money so that no total can wrap.
struct BalanceRow {
  int slot = 0;  // the account's slot in the book (1 to accountCount)
  std::int16_t number = 0;
  std::string name;  // Windows-1252
  std::int16_t type = 0;
  std::int16_t rangeStart = 0;  // a Sum account's range; 0 otherwise
  std::int16_t rangeEnd = 0;
  std::int64_t openingDebit = 0;
  std::int64_t openingCredit = 0;
  std::int64_t debit = 0;  // the period's postings; a Sum account totals its range's
  std::int64_t credit = 0;
  std::int64_t closingDebit = 0;  // netted to one side, as the calculation leaves it
  std::int64_t closingCredit = 0;

  bool isSum() const { return type == static_cast<std::int16_t>(AccountType::Sum); }
  friend bool operator==(const BalanceRow&, const BalanceRow&) = default;
};

struct Balances {
  std::vector<BalanceRow> rows;
  /// The period's result as the result account takes it: a profit is positive.
  std::int64_t result = 0;
  /// The number of the account that takes the result; 0 for none.
  std::int16_t resultAccount = 0;
  /// The closing balances as the balance sheet totals them: the asset accounts by debit less
  /// credit, and the capital accounts by credit less debit with the result account's profit (its
  /// debit) added; the balance sheet balances when they are equal.
  std::int64_t assets = 0;
  std::int64_t liabilities = 0;
  bool balances() const { return assets == liabilities; }

  friend bool operator==(const Balances&, const Balances&) = default;
};

/// The book's balances as "Laske" would make them, or the refusal "Laske" would show. The book,
/// its balances and its flags are left as they are.
Result<Balances> balancesOf(const Book& book);

/// The line under the figures, with where the result stands: "Tilikauden tulos: 1234,00 tilillä
/// 2090. Tase täsmää." or "... Tase ei täsmää: vastaavaa on 0,01 enemmän kuin vastattavaa."
/// ("vähemmän" the other way). Windows-1252.
std::string balancesSummary(const Balances& balances);

/// The rows as the window shows them: number, name, type (or a Sum account's range), opening
/// debit and credit, the period's debit and credit, closing debit and credit; a zero amount is
/// blank. A Sum account whose range holds the result account totals only its opening figures, as
/// the calculation does, and its name says so: "Vastattavaa (ilman tilikauden tulosta)".
class BalancesTable final : public ViewTable {
 public:
  explicit BalancesTable(const Balances& balances) : balances_(balances) {}
  std::span<const ViewColumn> columns() const override;
  int rowCount() const override { return static_cast<int>(balances_.rows.size()); }
  std::string cell(int row, int column) const override;
  bool isGroup(int row) const override;

 private:
  const Balances& balances_;
};

}  // namespace tilivakka
