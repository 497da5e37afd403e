/*
 * Checks the balances a bank statement states against those the book gives for the bank account on
 * the same days. One book and one two-row statement serve a table of cases: each pass puts another
 * opening and closing balance into the statement, runs both comparisons, and checks the three
 * Finnish lines made from them. A balance that is not stated gives no comparison, which the loop
 * treats as an empty line. Amounts are whole cents.
 */
#include "bankimport/statement_balances.h"

#include <gtest/gtest.h>

#include "support/ansi.h"
#include "support/book_builder.h"
#include "support/decimal_separator_scope.h"

namespace tilivakka {
namespace {

using testing::addAccount;
using testing::addReceipt;
using testing::ansi;

constexpr std::int16_t kBank = 1910;

// January's bank account: 3411,32 at the start of the period, a rent the day before the statement
// starts, and the fee and a payment inside it.
Book januaryBook() {
  Book book;
  addAccount(book, 1000, AccountType::Asset, "Kassa", 5000);
  // The chart's figure is 3611,32. The 200,00 rent of 31.12.2025 must come off it first, so the
  // balance that January opens with is 341132.
  addAccount(book, kBank, AccountType::Asset, "Pankkitili", 361132);
  addAccount(book, 3000, AccountType::Income, "Jäsenmaksut");
  addAccount(book, 4000, AccountType::Expense, "Vuokrat");
  addReceipt(book, {{kBank, 0, 20000}, {4000, 20000}}, "Vuokra", packDate(31, 12, 2025));
  // From 341132 this adds 2500 and the next receipt takes 60000, which leaves the 283632 expected
  // at the end of 31.1.2026.
  addReceipt(book, {{kBank, 2500}, {3000, 0, 2500}}, "Jäsenmaksu", packDate(1, 1, 2026));
  addReceipt(book, {{kBank, 0, 60000}, {4000, 60000}}, "Vuokra", packDate(31, 1, 2026));
  // Dated a day after the statement's last row. Were it counted, the closing balance would be
  // 2823,82 instead of 2836,32.
  addReceipt(book, {{kBank, 0, 1250}, {4000, 1250}}, "Helmikuun vuokra", packDate(1, 2, 2026));
  // Moves cash only, so a comparison that summed all receipts rather than the bank account's lines
  // would be 10,00 off.
  addReceipt(book, {{1000, 1000}, {3000, 0, 1000}}, "Kassaan", packDate(5, 1, 2026));
  return book;
}

TEST(StatementBalances, AreComparedWithTheBankAccountOnTheirDays) {
  // The expected lines have decimal commas, so the scope has to live until the last comparison.
  const testing::DecimalSeparatorScope comma{','};
  const Book book = januaryBook();
  Statement statement;
  statement.rows = {{1, 2, {2026, 1, 1}, 2500, "EUR", "A", "", ""},
                    {2, 3, {2026, 1, 31}, -60000, "EUR", "B", "", ""}};
  // The flag in a StatedBalance tells whether that day's receipts are included. 1.1.2026 with
  // false and 31.12.2025 with true therefore name the same moment, and both give 3411,32.
  const struct Case {
    const char* name;
    std::optional<StatedBalance> opening;
    std::optional<StatedBalance> closing;
    std::string line;
    std::string openingLine;
    std::string closingLine;
  } cases[] = {
      {"booked balances that agree", StatedBalance{341132, CalendarDate{2026, 1, 1}, false},
       StatedBalance{283632, CalendarDate{2026, 1, 31}, true},
       "Tiliotteen alkusaldo 3411,32, loppusaldo 2836,32.",
       ansi("Pankkitilin alkusaldo 1.1.2026 on kirjanpidossa 3411,32: täsmää tiliotteeseen."),
       ansi("Pankkitilin saldo 31.1.2026 on kirjanpidossa 2836,32: täsmää tiliotteeseen.")},
      {"the previous day's closing, and a closing balance that differs",
       StatedBalance{341132, CalendarDate{2025, 12, 31}, true},
       StatedBalance{284882, CalendarDate{2026, 1, 31}, true},
       "Tiliotteen alkusaldo 3411,32, loppusaldo 2848,82.",
       ansi("Pankkitilin alkusaldo 31.12.2025 on kirjanpidossa 3411,32: täsmää tiliotteeseen."),
       "Pankkitilin saldo 31.1.2026 on kirjanpidossa 2836,32, tiliotteessa 2848,82: ero 12,50."},
      {"undated balances take the rows' days; an opening that differs",
       StatedBalance{361132, std::nullopt, false}, StatedBalance{283632, std::nullopt, true},
       "Tiliotteen alkusaldo 3611,32, loppusaldo 2836,32.",
       "Pankkitilin alkusaldo 1.1.2026 on kirjanpidossa 3411,32, tiliotteessa 3611,32: ero 200,00.",
       ansi("Pankkitilin saldo 31.1.2026 on kirjanpidossa 2836,32: täsmää tiliotteeseen.")},
      {"a closing balance only", std::nullopt,
       StatedBalance{283632, CalendarDate{2026, 1, 31}, true}, "Tiliotteen loppusaldo 2836,32.", "",
       ansi("Pankkitilin saldo 31.1.2026 on kirjanpidossa 2836,32: täsmää tiliotteeseen.")},
      {"none", std::nullopt, std::nullopt, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both balances are assigned on every pass, so nothing is left over from the case before.
    statement.opening = c.opening;
    statement.closing = c.closing;
    EXPECT_EQ(statementBalancesLine(statement), c.line);
    const auto opening = compareOpeningBalance(book, statement, kBank);
    EXPECT_EQ(opening ? openingBalanceLine(*opening) : std::string(), c.openingLine);
    const auto closing = compareClosingBalance(book, statement, kBank);
    EXPECT_EQ(closing ? closingBalanceLine(*closing) : std::string(), c.closingLine);
  }
  // No day to compare on: no rows and an undated balance.
  const Statement empty{.account = "",
                        .rows = {},
                        .problems = {},
                        .opening = StatedBalance{1, std::nullopt, false},
                        .closing = {}};
  // An undated opening balance normally borrows the day of the first row. With no row to borrow
  // from, the result is empty rather than a difference against some made-up day.
  EXPECT_FALSE(compareOpeningBalance(book, empty, kBank));
}

}  // namespace
}  // namespace tilivakka
