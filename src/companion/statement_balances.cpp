/*
 * Answers two questions about imported bank statements from the companion database, and treats a
 * query that cannot be prepared as having nothing to report: an empty list or a count of 0.
 */
#include "companion/statement_balances.h"

namespace tilivakka {

std::vector<StatementClosing> statementClosings(CompanionStore& store) {
  std::vector<StatementClosing> out;
  CompanionStatement statement = store.prepare(
      "SELECT account, last_date, closing_balance FROM statements "
      "WHERE closing_balance IS NOT NULL ORDER BY id");
  if (!statement.ok()) return out;
  while (statement.step() == CompanionStatement::Step::Row) {
    const std::int64_t account = statement.integer(0);
    // Checked before the cast; such a row is left out and the others still count.
    if (account < 1 || account > 9999) continue;
    out.push_back({static_cast<std::int16_t>(account), statement.text(1), statement.integer(2)});
  }
  return out;
}

int importedReceiptCount(CompanionStore& store) {
  CompanionStatement statement =
      store.prepare("SELECT COUNT(DISTINCT receipt) FROM statement_receipts");
  if (!statement.ok() || statement.step() != CompanionStatement::Step::Row) return 0;
  const std::int64_t count = statement.integer(0);
  // A count outside 0 to 1000000 is answered as 0, which also keeps the cast to int within range.
  return count < 0 || count > 1000000 ? 0 : static_cast<int>(count);
}

}  // namespace tilivakka
