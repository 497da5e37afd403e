/*
 * Tests the balances view: the figures balancesOf() works out, the table that shows them and the
 * sentence that sums them up. The figures are checked against a small worked example with amounts
 * in cents, and for generated books against calculateBalances() and the balance sheet report.
 * Refusals are compared with those the calculation gives on a copy. BookState is taken before and
 * after to show that a view leaves the book alone. The table and summary tests set the decimal
 * separator first where they compare formatted amounts.
 */
#include "views/balances.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <map>
#include <vector>

#include "calc/balance_calculation.h"
#include "reports/balance_sheet_report.h"
#include "support/ansi.h"
#include "support/book_builder.h"
#include "support/book_generator.h"
#include "support/decimal_separator_scope.h"

namespace tilivakka {
namespace {

using testing::addAccount;
using testing::addReceipt;
using testing::ansi;
using testing::calculationWorkedExample;

// What a view must leave as it was: every figure of every account, and the flags.
struct BookState {
  // One entry per account in the book's order: opening debit, opening credit, balance debit,
  // balance credit. A changed figure or a changed number of accounts makes two states unequal.
  std::vector<std::array<Money, 4>> figures;
  bool modified, calculated;
  friend bool operator==(const BookState&, const BookState&) = default;
};

BookState stateOf(const Book& book) {
  BookState state{{}, book.modified, book.balancesCalculated};
  for (const Tili& a : book.accounts.all()) {
    state.figures.push_back({a.openingDebit, a.openingCredit, a.balanceDebit, a.balanceCredit});
  }
  return state;
}

TEST(Balances, WorkedExampleGivesEveryRowTheResultAndABalancedSheet) {
  Book book = calculationWorkedExample();
  // Set to true so that a view which cleared the flag would be caught by the comparison at the
  // end.
  book.modified = true;
  book.accounts[1].balanceDebit = 4;  // a stale figure of an earlier calculation stays
  const BookState before = stateOf(book);

  const Result<Balances> balances = balancesOf(book);
  ASSERT_TRUE(balances.ok());
  // After the slot, number, name, type and range come three pairs of debit and credit: opening,
  // movements and closing. Account 1000 goes 50000 + 20000 - 3000 = 67000. Account 2900 has no
  // movements; its 17000 is the result, 20000 of income less 3000 of costs. Account 9000 sums the
  // numbers 3000 to 4999, so it repeats those movements and closes 17000 in credit.
  const std::vector<BalanceRow> expected = {
      {1, 1000, "Kassa", 2, 0, 0, 50000, 0, 20000, 3000, 67000, 0},
      {2, 2000, ansi("Oma pääoma"), 3, 0, 0, 0, 50000, 0, 0, 0, 50000},
      {3, 2900, "Tilikauden tulos", 4, 0, 0, 0, 0, 0, 0, 17000, 0},
      {4, 3000, "Tuotot", 0, 0, 0, 0, 0, 0, 20000, 0, 20000},
      {5, 4000, "Kulut", 1, 0, 0, 0, 0, 3000, 0, 3000, 0},
      {6, 9000, ansi("Tulos yhteensä"), 5, 3000, 4999, 0, 0, 3000, 20000, 0, 17000},
  };
  ASSERT_EQ(balances.value().rows.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(balances.value().rows[i], expected[i]) << expected[i].number;
  }
  EXPECT_EQ(balances.value().result, 17000);
  EXPECT_EQ(balances.value().resultAccount, 2900);
  EXPECT_EQ(balances.value().assets, 67000);
  // The equity of 50000 plus the result of 17000, which is what makes the two sides meet.
  EXPECT_EQ(balances.value().liabilities, 67000);
  EXPECT_TRUE(balances.value().balances());
  EXPECT_EQ(stateOf(book), before);
}

TEST(Balances, RefusalsComeBackAsTheCalculationGivesThemAndTheBookStaysAsItWas) {
  // Builds a fresh worked example for each case, so that one broken book does not carry over into
  // the next.
  const auto changed = [](auto change) {
    Book book = calculationWorkedExample();
    change(book);
    return book;
  };
  const struct Case {
    const char* name;
    Book book;
  } cases[] = {
      {"no result account", changed([](Book& b) {
         b.accounts[3].type = static_cast<std::int16_t>(AccountType::Capital);
       })},
      {"two result accounts", changed([](Book& b) { addAccount(b, 2901, AccountType::Result); })},
      {"openings out of balance", changed([](Book& b) { b.accounts[2].openingCredit = 45000; })},
      {"a balance beyond money", changed([](Book& b) {
         addReceipt(b, {{1000, std::numeric_limits<Money>::max(), 0}, {3000, 0, 1}});
       })},
      {"an unknown account", changed([](Book& b) {
         addReceipt(b, {{1234, 100, 0}}, "Outo");
       })},
      {"a line on the sum account", changed([](Book& b) {
         addReceipt(b, {{9000, 100, 0}}, "Summalle");
       })},
  };
  for (const Case& c : cases) {
    Book book = c.book;
    book.modified = true;
    book.balancesCalculated = true;  // as a calculation before the last change left it
    const BookState before = stateOf(book);
    const Result<Balances> balances = balancesOf(book);
    // Asserted and not just expected, because the refusal read below exists only when there is no
    // value.
    ASSERT_FALSE(balances.ok()) << c.name;

    // "Laske" on a copy of its own says the same.
    Book laske = c.book;
    const Result<void> checked = checkOpeningBalances(laske);
    // The opening check comes first and the calculation runs only if it passes, so the expected
    // refusal is that of the first step to fail. With openings of 50000 against 45000, for
    // example, the calculation is not reached.
    const Refusal expected = checked ? calculateBalances(laske).refusal() : checked.refusal();
    EXPECT_EQ(balances.refusal(), expected) << c.name;
    EXPECT_EQ(stateOf(book), before) << c.name;
  }
}

// For books the generator makes, the rows hold the calculation's own figures, the movements add
// up from the opening to the closing balance, sum accounts included, and the sheet balances as
// the balance sheet report totals it.
TEST(Balances, GeneratedBooksGiveTheCalculationsFiguresAndTheBalanceSheetsTotals) {
  // The seed fixes the generated book, and the messages name it, so a failing book can be made
  // again from its number.
  for (std::uint32_t seed = 1; seed <= 5; ++seed) {
    const Book book =
        testing::generateBook({.seed = seed, .accounts = 50, .sumAccounts = 8, .receipts = 400});
    const Result<Balances> balances = balancesOf(book);
    ASSERT_TRUE(balances.ok()) << seed;
    // The calculation writes its balances into the book it is given. It gets a copy, and the rows
    // of the untouched book are compared with that.
    Book calculated = book;
    ASSERT_TRUE(calculateBalances(calculated));
    const BalanceSheetRows sheet = balanceSheetRows(calculated, BalanceSheet::Closing);
    EXPECT_EQ(balances.value().assets, sheet.assets.total) << seed;
    EXPECT_EQ(balances.value().liabilities, sheet.liabilities.total) << seed;
    EXPECT_TRUE(balances.value().balances()) << seed;

    ASSERT_EQ(balances.value().rows.size(), static_cast<std::size_t>(book.accountCount()));
    for (const BalanceRow& row : balances.value().rows) {
      // A row's slot is the account's index in the book, so the pairing does not rest on the order
      // of the rows.
      const Tili& account = calculated.accounts[row.slot];
      EXPECT_EQ(row.number, account.number);
      EXPECT_EQ(row.openingDebit, account.openingDebit) << seed << " " << row.number;
      EXPECT_EQ(row.openingCredit, account.openingCredit) << seed << " " << row.number;
      EXPECT_EQ(row.closingDebit, account.balanceDebit) << seed << " " << row.number;
      EXPECT_EQ(row.closingCredit, account.balanceCredit) << seed << " " << row.number;
      // The result account closes with the year's result though no line was booked on it, so
      // opening plus movements does not give its closing balance. Its debit less credit is checked
      // against the result instead: positive for a profit, negative for a loss.
      if (account.hasType(AccountType::Result)) {
        EXPECT_EQ(balances.value().result, row.closingDebit - row.closingCredit);
        continue;
      }
      EXPECT_EQ(row.openingDebit - row.openingCredit + row.debit - row.credit,
                row.closingDebit - row.closingCredit)
          << seed << " " << row.number;
    }
  }
}

TEST(BalancesTable, CellsShowTheTypeOrRangeAndLeaveZerosBlank) {
  // Held to the end of the test, as the cells are formatted with the separator in force: 50000
  // cents read "500,00".
  const testing::DecimalSeparatorScope comma(',');
  const Result<Balances> balances = balancesOf(calculationWorkedExample());
  ASSERT_TRUE(balances.ok());
  const BalancesTable table(balances.value());
  ASSERT_EQ(table.columns().size(), 9u);
  EXPECT_EQ(table.columns()[0].title, "Tili");
  EXPECT_EQ(table.columns()[8].title, "Loppu kredit");
  EXPECT_EQ(table.columns()[3].alignment, CellAlignment::Right);
  ASSERT_EQ(table.rowCount(), 6);
  const struct Case {
    int row;
    std::vector<std::string> cells;
    bool group;
  } cases[] = {
      {0, {"1000", "Kassa", "Omaisuustili", "500,00", "", "200,00", "30,00", "670,00", ""}, false},
      {2, {"2900", "Tilikauden tulos", "Tulostili", "", "", "", "", "170,00", ""}, false},
      {5,
       {"9000", ansi("Tulos yhteensä"), "3000-4999", "", "", "30,00", "200,00", "", "170,00"},
       true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> cells;
    for (int column = 0; column < 9; ++column) cells.push_back(table.cell(c.row, column));
    EXPECT_EQ(cells, c.cells) << c.row;
    EXPECT_EQ(table.isGroup(c.row), c.group) << c.row;
  }
}

// A group that holds the result account totals only its opening figures, and says so; the
// groups beside it keep their names.
TEST(BalancesTable, AGroupThatHoldsTheResultAccountSaysItTotalsWithoutIt) {
  Book book = calculationWorkedExample();
  // The two ranges differ in whether they take in the result account 2900: 2000 to 2999 does and
  // 2000 to 2899 does not. Only the first name may get the addition.
  testing::addAccount(book, 2999, AccountType::Sum, "Vastattavaa", 0, 0, 2000, 2999);
  testing::addAccount(book, 2899, AccountType::Sum, "Oma pääoma", 0, 0, 2000, 2899);
  const Result<Balances> balances = balancesOf(book);
  ASSERT_TRUE(balances.ok());
  const BalancesTable table(balances.value());
  std::map<std::string, std::string> names;
  // Keyed by the account number as shown, so the test does not depend on where the added accounts
  // are placed. A number missing from the table would give an empty name and fail below.
  for (int row = 0; row < table.rowCount(); ++row) names[table.cell(row, 0)] = table.cell(row, 1);
  EXPECT_EQ(names["2999"], "Vastattavaa (ilman tilikauden tulosta)");
  EXPECT_EQ(names["2899"], ansi("Oma pääoma"));
  EXPECT_EQ(names["9000"], ansi("Tulos yhteensä"));
  EXPECT_EQ(names["2900"], "Tilikauden tulos");
}

TEST(BalancesSummary, StatesTheResultAndWhetherTheSheetBalances) {
  const testing::DecimalSeparatorScope comma(',');
  const struct Case {
    std::int64_t result, assets, liabilities;
    std::int16_t resultAccount;
    const char* summary;
  } cases[] = {
      {17000, 67000, 67000, 2090, "Tilikauden tulos: 170,00 tilillä 2090. Tase täsmää."},
      {-50, 0, 0, 2900, "Tilikauden tulos: -0,50 tilillä 2900. Tase täsmää."},
      {0, 101, 100, 2900,
       "Tilikauden tulos: 0,00 tilillä 2900. Tase ei täsmää: vastaavaa on 0,01 enemmän kuin "
       "vastattavaa."},
      {0, 100, 250, 2900,
       "Tilikauden tulos: 0,00 tilillä 2900. Tase ei täsmää: vastaavaa on 1,50 vähemmän kuin "
       "vastattavaa."},
      {0, 0, 0, 0, "Tilikauden tulos: 0,00. Tase täsmää."},
  };
  for (const Case& c : cases) {
    // The rows stay empty; the sentence is made from the four totals set here.
    Balances balances;
    balances.result = c.result;
    balances.resultAccount = c.resultAccount;
    balances.assets = c.assets;
    balances.liabilities = c.liabilities;
    EXPECT_EQ(balancesSummary(balances), ansi(c.summary)) << c.summary;
  }
}

}  // namespace
}  // namespace tilivakka
