/*
 * Tests the balance sheet at two levels: the rows computed from a book, and the lines a scripted
 * printer records when the report runs. The books are mostly small ones built by hand with their
 * balances filled in; print runs the report on one and returns the trace, where the tests look up
 * amounts, positions and page breaks. One test generates and calculates its books instead, to
 * compare the two totals. Amounts are whole hundredths, so 67000 prints as 670,00, and the tests
 * that read printed amounts set a decimal comma for as long as they run.
 */
#include "reports/balance_sheet_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calc/balance_calculation.h"
#include "platform/script/script_printing.h"
#include "platform/window.h"
#include "print_trace.h"
#include "support/book_builder.h"
#include "support/book_generator.h"
#include "support/decimal_separator_scope.h"
#include "support/scripted_ui.h"

namespace tilivakka {
namespace {

using testing::amountBeside;
using testing::contains;

using testing::addAccount;
using Trace = std::vector<std::string>;

// The worked example as calculated: 500,00 of opening capital in the bank, a profit of 170,00.
Book exampleBook() {
  Book book;
  testing::setReportBookInfo(book);
  // The amounts after the name are the opening debit and credit; the closing balance is set on the
  // account that addAccount returns. 67000 is the opening 50000 plus 20000 of income less 3000 of
  // expense.
  addAccount(book, 1000, AccountType::Asset, "Pankkitili", 50000).balanceDebit = 67000;
  addAccount(book, 2000, AccountType::Capital, "Oma pääoma", 0, 50000).balanceCredit = 50000;
  // A profit stands in debit on the result account: 20000 - 3000 = 17000. The sheet still prints
  // it as a positive 170,00 among the liabilities, the reverse of a capital account, where a debit
  // lowers them.
  addAccount(book, 2900, AccountType::Result, "Tilikauden tulos").balanceDebit = 17000;
  addAccount(book, 3000, AccountType::Income, "Jäsenmaksut").balanceCredit = 20000;
  addAccount(book, 4000, AccountType::Expense, "Kahvitarjoilu").balanceDebit = 3000;
  // The sum account repeats the bank balance for the range 1000 to 1999. It must not become a row,
  // or the assets would come to 1340,00 instead of 670,00.
  addAccount(book, 9000, AccountType::Sum, "Rahat yhteensä", 0, 0, 1000, 1999).balanceDebit = 67000;
  // No calculation runs on this book, so the flag is set by hand along with the balances.
  book.balancesCalculated = true;
  return book;
}

// assets accounts 1001 up with 1,00 each, capital accounts 2001 up with 0,50 each.
Book bookOf(int assets, int capital) {
  // The two sides need not balance here: 30 assets and 19 capital accounts make 30,00 against
  // 9,50. With 1,00 on each asset, the total of the assets is also their count, which the page
  // tests rely on.
  Book book;
  testing::setReportBookInfo(book);
  for (int i = 1; i <= assets; ++i) {
    addAccount(book, static_cast<std::int16_t>(1000 + i), AccountType::Asset,
               "Tili " + std::to_string(i))
        .balanceDebit = 100;
  }
  for (int i = 1; i <= capital; ++i) {
    addAccount(book, static_cast<std::int16_t>(2000 + i), AccountType::Capital,
               "Pääoma " + std::to_string(i))
        .balanceCredit = 50;
  }
  book.balancesCalculated = true;
  return book;
}

// Runs the report once on a fresh scripted window and printer. A message shown during the run
// fails the calling test, so this helper suits successful runs; the failure test sets up its own
// objects.
Trace print(const Book& book, BalanceSheet which) {
  testing::ScriptedUi ui;
  platform::ScriptPrinting printing;
  platform::passes(ui.mainWindow, printBalanceSheet(book, printing, ui.mainWindow, which));
  EXPECT_TRUE(ui.script.messages().empty());
  return printing.trace();
}

TEST(BalanceSheetReport, ExampleAtTheEndOfThePeriod) {
  testing::DecimalSeparatorScope comma(',');
  const Trace trace = print(exampleBook(), BalanceSheet::Closing);
  // Positions are millimetres turned into dots at 300 dpi with the fraction cut off: 42.5 mm * 300
  // / 25.4 = 501.97, which gives 501. Account rows are 4.25 mm apart, as from 63.5 to 67.75 for
  // accounts 2000 and 2900.
  for (const char* line : {
           "startdoc Tilivakka: tase", "text 2303 236 right Tase 31.12.1996,   sivu 1",
           "text 236 451 left VASTAAVAA  ",  // 38.25
           "text 472 501 left 1000",         // 42.5
           "text 1948 501 right 670,00",
           "line 1653 513 1948 513",                     // 43.5
           "text 1653 563 right   VASTAAVAA yhteensä:",  // 47.75
           "text 1948 563 right 670,00",
           "line 1417 587 1948 587",         // 49.75
           "line 1417 599 1948 599",         // 50.75
           "text 236 699 left VASTATTAVAA",  // 59.25
           "text 1948 750 right 500,00",     // 63.5
           "text 472 800 left 2900",         // 67.75
           "text 1948 800 right 170,00",
           "line 1417 885 1948 885",  // 75
           "line 1417 897 1948 897",  // 76
       }) {
    EXPECT_TRUE(contains(trace, line)) << line;
  }
  EXPECT_EQ(amountBeside(trace, "right VASTATTAVAA yhteensä:"), "670,00");
  EXPECT_EQ(testing::tracePages(trace).size(), 1u);
  testing::expectGoldenTrace(trace, "balance_sheet_closing_example");
}

// The same book gives other figures here because the opening amounts are read instead of the
// closing balances. The result account has no opening amount but keeps its row, with 0,00.
TEST(BalanceSheetReport, OpeningSheetShowsTheOpeningBalances) {
  testing::DecimalSeparatorScope comma(',');
  const Trace trace = print(exampleBook(), BalanceSheet::Opening);
  EXPECT_TRUE(contains(trace, "startdoc Tilivakka: tase"));
  EXPECT_TRUE(contains(trace, "text 2303 236 right Avaava tase,   sivu 1"));
  EXPECT_EQ(amountBeside(trace, "left 1000"), "500,00");
  EXPECT_EQ(amountBeside(trace, "left 2000"), "500,00");
  EXPECT_EQ(amountBeside(trace, "left 2900"), "0,00");
  // The label itself begins with two blanks, so together with the one after the alignment the
  // search text needs three.
  EXPECT_EQ(amountBeside(trace, "right   VASTAAVAA yhteensä:"), "500,00");
  EXPECT_EQ(amountBeside(trace, "right VASTATTAVAA yhteensä:"), "500,00");
  testing::expectGoldenTrace(trace, "balance_sheet_opening_example");
}

// A loss stands in credit on the result account and is printed as negative, as is a capital
// account in debit. The liabilities are 500,00 - 30,00 - 30,00 + 0,00 = 440,00, equal to the
// assets.
TEST(BalanceSheetReport, LossAndDebitCapitalLowerTheLiabilities) {
  testing::DecimalSeparatorScope comma(',');
  Book book;
  testing::setReportBookInfo(book);
  addAccount(book, 1000, AccountType::Asset, "Pankkitili").balanceDebit = 44000;
  addAccount(book, 2000, AccountType::Capital, "Oma pääoma").balanceCredit = 50000;
  addAccount(book, 2100, AccountType::Capital, "Lainat").balanceDebit = 3000;
  addAccount(book, 2900, AccountType::Result, "Tilikauden tulos").balanceCredit = 3000;
  addAccount(book, 2950, AccountType::Capital, "Rahastot").balanceCredit = 0;
  book.balancesCalculated = true;

  const Trace trace = print(book, BalanceSheet::Closing);
  EXPECT_EQ(amountBeside(trace, "left 2100"), "-30,00");
  EXPECT_EQ(amountBeside(trace, "left 2900"), "-30,00");
  EXPECT_EQ(amountBeside(trace, "right VASTATTAVAA yhteensä:"), "440,00");
  // The result stands among the capital accounts in table order.
  const auto rows = [&](const std::string& number) {
    // Matching the alignment word together with the number keeps an amount or a longer number from
    // being taken for the row. The iterators point into one trace, so a smaller one means printed
    // earlier.
    return std::find_if(trace.begin(), trace.end(),
                        [&](const std::string& l) { return l.ends_with(" left " + number); });
  };
  EXPECT_LT(rows("2100"), rows("2900"));
  EXPECT_LT(rows("2900"), rows("2950"));
}

TEST(BalanceSheetReport, PagesArePlannedFromTheNumberOfAccounts) {
  struct Case {
    const char* name;
    int assets, capital;
    std::size_t pages;
    int carried;  // bottom "Siirto:" lines, at 273 mm
  } cases[] = {
      {"49 in all together", 30, 19, 1, 0},
      {"51 assets and 2 capital on pages of their own", 51, 2, 2, 0},
      {"54 assets carried forward to page 2", 54, 2, 3, 1},
  };
  // 49 accounts share one page, while 51 + 2 = 53 put the liabilities on a page of their own, so
  // the choice depends on both counts together. 54 assets need a page more, with the sum carried
  // over.
  for (const Case& c : cases) {
    testing::DecimalSeparatorScope comma(',');
    const Trace trace = print(bookOf(c.assets, c.capital), BalanceSheet::Closing);
    const auto pages = testing::tracePages(trace);
    // Stops the test on a wrong page count, since pages.back() below needs at least one page.
    ASSERT_EQ(pages.size(), c.pages) << c.name;
    // The whole line is compared, position included, so the matching line at the top of the next
    // page is not counted.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "text 1653 3224 right Siirto:"), c.carried)
        << c.name;
    // The assets on the first pages, every one of them; the liabilities follow on the last.
    EXPECT_EQ(amountBeside(trace, "right   VASTAAVAA yhteensä:"), std::to_string(c.assets) + ",00")
        << c.name;
    // 451 is 38.25 mm, where the first heading of a page stands. On a shared page the assets take
    // that place and the liabilities heading comes lower, so the check after this one accepts it
    // at any height.
    const bool ownPage = contains(pages.back(), "text 236 451 left VASTATTAVAA");
    EXPECT_EQ(ownPage, c.pages > 1) << c.name;
    EXPECT_TRUE(ownPage ||
                std::any_of(pages.back().begin(), pages.back().end(),
                            [](const std::string& l) { return l.ends_with(" left VASTATTAVAA"); }))
        << c.name;
  }
}

TEST(BalanceSheetReport, CarriedForwardAssetsContinueAtTheTopOfPage2) {
  testing::DecimalSeparatorScope comma(',');
  const Trace trace = print(bookOf(55, 2), BalanceSheet::Closing);
  const auto pages = testing::tracePages(trace);
  ASSERT_EQ(pages.size(), 3u);
  // Row n stands at 42.5 + (n - 1) * 4.25 mm, so the 54th, account 1054, is at 267.75 mm. The 54
  // rows above the carry line add up to the 54,00 it shows.
  EXPECT_EQ(amountBeside(pages[0], "left 1054"), "1,00");
  EXPECT_TRUE(contains(pages[0], "text 472 3162 left 1054"));  // 267.75
  EXPECT_TRUE(contains(pages[0], "text 1948 3224 right 54,00"));
  EXPECT_EQ(pages[1][2], "text 2303 236 right Tase 31.12.1996,   sivu 2");
  // Three neighbouring lines are compared in order, so nothing may come between the carried sum
  // and account 1055. The slice moves if the header or headings print another number of lines.
  EXPECT_EQ(Trace(pages[1].begin() + 9, pages[1].begin() + 12),
            (Trace{"text 1653 451 right Siirto:", "text 1948 451 right 54,00",
                   "text 472 501 left 1055"}));  // 42.5
}

TEST(BalanceSheetReport, CheckedFailuresShowTheReportsMessage) {
  using Call = platform::InjectedFailure::Call;
  // Four runs, both sheets with both calls, expect the same message. Each has its own window and
  // printer, so nothing recorded in one run reaches the next.
  for (const BalanceSheet which : {BalanceSheet::Closing, BalanceSheet::Opening}) {
    for (const Call call : {Call::StartDocument, Call::EndDocument}) {
      const std::string name = std::string(which == BalanceSheet::Opening ? "opening" : "closing") +
                               ", call " + std::to_string(static_cast<int>(call));
      testing::ScriptedUi ui;
      platform::ScriptPrinting printing;
      printing.failAt({call, 1});
      platform::passes(ui.mainWindow,
                       printBalanceSheet(exampleBook(), printing, ui.mainWindow, which));
      testing::expectStoppedAtFailure(ui, printing, "Taseen tulostus epäonnistui.", name);
    }
  }
}

// After a successful calculation both sides balance, at the start and at the end of the period.
TEST(BalanceSheetReport, BothTotalsAreEqualOnCalculatedBooks) {
  testing::DecimalSeparatorScope comma(',');
  // The books grow with the seed, from 22 accounts to 100. The seed in the failure text is enough
  // to generate the same book again.
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    Book book = testing::generateBook(
        {.seed = seed, .accounts = 20 + static_cast<int>(seed) * 2, .receipts = 150});
    // The totals can be compared only after a successful calculation, so a failed one ends the
    // test here.
    ASSERT_TRUE(calculateBalances(book).ok()) << "seed " << seed;
    for (const BalanceSheet which : {BalanceSheet::Closing, BalanceSheet::Opening}) {
      const Trace trace = print(book, which);
      EXPECT_EQ(amountBeside(trace, "right   VASTAAVAA yhteensä:"),
                amountBeside(trace, "right VASTATTAVAA yhteensä:"))
          << "seed " << seed << (which == BalanceSheet::Opening ? ", opening" : ", closing");
    }
  }
}

// Compares the rows without printing, so the amounts stay whole numbers and no decimal separator
// is involved. The sum, income and expense accounts leave no row on either sheet. Texts with
// letters outside ASCII go through ansi to match the encoding of the rows.
TEST(BalanceSheetRows, TheResultStandsAmongTheCapitalOnItsOwnSide) {
  struct Case {
    BalanceSheet which;
    BalanceSheetRows rows;
  } cases[] = {
      {BalanceSheet::Closing,
       {"Tase 31.12.1996",
        {"VASTAAVAA  ",
         {{1000, "Pankkitili", 67000}},
         67000,
         testing::ansi("  VASTAAVAA yhteensä:")},
        {"VASTATTAVAA",
         {{2000, testing::ansi("Oma pääoma"), 50000}, {2900, "Tilikauden tulos", 17000}},
         67000,
         testing::ansi("VASTATTAVAA yhteensä:")}}},
      {BalanceSheet::Opening,
       {"Avaava tase",
        {"VASTAAVAA  ",
         {{1000, "Pankkitili", 50000}},
         50000,
         testing::ansi("  VASTAAVAA yhteensä:")},
        {"VASTATTAVAA",
         {{2000, testing::ansi("Oma pääoma"), 50000}, {2900, "Tilikauden tulos", 0}},
         50000,
         testing::ansi("VASTATTAVAA yhteensä:")}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(balanceSheetRows(exampleBook(), c.which), c.rows) << c.rows.title;
  }
}

}  // namespace
}  // namespace tilivakka
