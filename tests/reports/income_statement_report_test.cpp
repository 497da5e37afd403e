/*
 * Prints income statements from small hand-built or generated books, compares the recorded drawing
 * commands with exact texts and positions, and checks the row data on its own. exampleBook and
 * bookOf write balances in directly; print runs the report on scripted printing and returns the
 * trace, which amountBeside, cents and tracePages take apart. Positions are device units at 300
 * dpi with the fraction dropped, so 42.5 mm becomes 501. Books hold amounts in cents while the
 * trace shows a decimal comma, so tests that read printed amounts set DecimalSeparatorScope before
 * printing.
 */
#include "reports/income_statement_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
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

// The worked example as calculated: 200,00 of income, 30,00 of expenses, a profit of 170,00.
Book exampleBook() {
  Book book;
  testing::setReportBookInfo(book);
  addAccount(book, 1000, AccountType::Asset, "Pankkitili", 50000).balanceDebit = 67000;
  addAccount(book, 2000, AccountType::Capital, "Oma pääoma", 0, 50000).balanceCredit = 50000;
  // A profit stands on the debit side of the result account. No calculation runs here, so 20000 -
  // 3000 = 17000 has to be kept in step by hand, as does the bank's 50000 + 17000 = 67000.
  addAccount(book, 2900, AccountType::Result, "Tilikauden tulos").balanceDebit = 17000;
  addAccount(book, 3000, AccountType::Income, "Jäsenmaksut").balanceCredit = 20000;
  addAccount(book, 4000, AccountType::Expense, "Kahvitarjoilu").balanceDebit = 3000;
  // The sum account repeats the income of 3000 to 3999. Its type keeps it out of the sections: the
  // income total must read 200,00 and not 400,00.
  addAccount(book, 9000, AccountType::Sum, "Tulot yhteensä", 0, 0, 3000, 3999).balanceCredit =
      20000;
  book.balancesCalculated = true;
  return book;
}

// income accounts 3001 up with 1,00 each, expense accounts 4001 up with 0,50 each.
Book bookOf(int income, int expenses) {
  Book book;
  testing::setReportBookInfo(book);
  // The result account stays at zero whatever the two counts are, so a test that wants another
  // printed result has to set it.
  addAccount(book, 2900, AccountType::Result, "Tilikauden tulos");
  // Numbering from 3001 leaves room for 999 income accounts before the numbers run into the
  // expense accounts.
  for (int i = 1; i <= income; ++i) {
    addAccount(book, static_cast<std::int16_t>(3000 + i), AccountType::Income,
               "Tulo " + std::to_string(i))
        .balanceCredit = 100;
  }
  for (int i = 1; i <= expenses; ++i) {
    addAccount(book, static_cast<std::int16_t>(4000 + i), AccountType::Expense,
               "Meno " + std::to_string(i))
        .balanceDebit = 50;
  }
  book.balancesCalculated = true;
  return book;
}

// Runs a print that must succeed, with a new user interface and new printing each time so that no
// earlier commands are in the trace. The caller's DecimalSeparatorScope must still be alive here,
// because the amounts become text during this call.
Trace print(const Book& book) {
  testing::ScriptedUi ui;
  platform::ScriptPrinting printing;
  platform::passes(ui.mainWindow, printIncomeStatement(book, printing, ui.mainWindow));
  EXPECT_TRUE(ui.script.messages().empty());
  return printing.trace();
}

// Cents of a money text printed with a comma: "-1234,56".
std::int64_t cents(const std::string& text) {
  // The sign comes off before the parts are read. In "-0,50" the whole part is "-0", which
  // std::stoll turns into 0, and the loss would come out as a profit.
  const bool negative = text.starts_with('-');
  const std::string digits = text.substr(negative ? 1 : 0);
  const std::size_t comma = digits.find(',');
  // "1234,56" gives 1234 * 100 + 56 = 123456. This relies on a comma followed by exactly two
  // digits; a text without digits makes std::stoll throw.
  const std::int64_t value =
      std::stoll(digits.substr(0, comma)) * 100 + std::stoll(digits.substr(comma + 1));
  return negative ? -value : value;
}

TEST(IncomeStatementReport, ExampleFitsOnePageWithTheResultUnderADoubleRule) {
  testing::DecimalSeparatorScope comma(',');
  testing::ScriptedUi ui;
  platform::ScriptPrinting printing;
  platform::passes(ui.mainWindow, printIncomeStatement(exampleBook(), printing, ui.mainWindow));
  EXPECT_TRUE(ui.script.messages().empty());
  EXPECT_EQ(printing.yields(), 2);

  const Trace& trace = printing.trace();
  // The figures on the right are heights in millimetres. Rows step by 4.25, a rule lies 1 below
  // the last row and the total 4.25 below the rule: 42.5, 43.5, 47.75. The next heading follows
  // 8.5 further down, at 56.25.
  for (const char* line : {
           "startdoc Tilivakka: tuloslaskelma", "text 2303 236 right Tuloslaskelma,   sivu 1",
           "text 236 451 left Tulot:",               // 38.25
           "text 1948 501 right 200,00",             // 42.5
           "line 1653 513 1948 513",                 // 43.5
           "text 1653 563 right Tulot yhteensä:",    // 47.75
           "text 236 664 left Menot:",               // 56.25
           "text 1948 714 right 30,00",              // 60.5
           "text 1653 776 right Menot yhteensä:",    // 65.75
           "line 1417 835 1948 835",                 // 70.75
           "text 1653 885 right TILIKAUDEN TULOS:",  // 75
           "text 1948 885 right 170,00",
           "line 1417 909 1948 909",  // 77
           "line 1417 921 1948 921",  // 78
       }) {
    EXPECT_TRUE(contains(trace, line)) << line;
  }
  EXPECT_EQ(testing::tracePages(trace).size(), 1u);
  testing::expectGoldenTrace(trace, "income_statement_example");
}

TEST(IncomeStatementReport, DebitIncomeAndALossPrintWithAMinusSign) {
  testing::DecimalSeparatorScope comma(',');
  Book book;
  testing::setReportBookInfo(book);
  // A loss is a credit on the result account. Income is 20,00 - 45,50 = -25,50, and less 105,00 of
  // rent that gives -130,50, the 13050 entered here.
  addAccount(book, 2900, AccountType::Result, "Tilikauden tulos").balanceCredit = 13050;
  addAccount(book, 3000, AccountType::Income, "Jäsenmaksut").balanceCredit = 2000;
  addAccount(book, 3100, AccountType::Income, "Myyntitulot").balanceDebit = 4550;
  addAccount(book, 4000, AccountType::Expense, "Vuokra").balanceDebit = 10500;
  book.balancesCalculated = true;

  const Trace trace = print(book);
  EXPECT_EQ(amountBeside(trace, "left 3100"), "-45,50");
  EXPECT_EQ(amountBeside(trace, "right Tulot yhteensä:"), "-25,50");
  EXPECT_EQ(amountBeside(trace, "right TILIKAUDEN TULOS:"), "-130,50");
  testing::expectGoldenTrace(trace, "income_statement_loss");
}

TEST(IncomeStatementReport, NoExpenseAccountsLeaveAnEmptySectionTotalledAtZero) {
  testing::DecimalSeparatorScope comma(',');
  const Trace trace = print(bookOf(1, 0));
  const auto menot = std::find(trace.begin(), trace.end(), "text 236 664 left Menot:");
  // If the heading is missing, std::find returns the end and the distance is 0, so this stops the
  // test before the range below reads past the trace.
  ASSERT_GE(trace.end() - menot, 4);
  // With no rows the rule lies 1 mm under the heading, at 57.25 mm, and the total at 61.5 mm.
  EXPECT_EQ(Trace(menot + 1, menot + 4),
            (Trace{"line 1653 676 1948 676",
                   "text 1653 726 right Menot yhteensä:", "text 1948 726 right 0,00"}));
  // Income is 1,00 and expenses are nothing, yet the result is 0,00: it is read from the untouched
  // result account, not worked out from the two totals.
  EXPECT_EQ(amountBeside(trace, "right TILIKAUDEN TULOS:"), "0,00");
}

TEST(IncomeStatementReport, ResultComesFromTheFirstResultAccountOfTheTable) {
  testing::DecimalSeparatorScope comma(',');
  {
    Book book = bookOf(1, 1);
    addAccount(book, 2950, AccountType::Result, "Toinen tulos").balanceDebit = 99900;
    // Slot 1 holds account 2900, the first one bookOf adds. Its 0,50 must win over the 999,00 of
    // the second result account.
    book.accounts[1].balanceDebit = 50;
    EXPECT_EQ(amountBeside(print(book), "right TILIKAUDEN TULOS:"), "0,50");
  }
  {
    // Without a result account the statement has no result line.
    Book book = bookOf(1, 1);
    // Turning 2900 into an asset account removes the only result account and leaves the rest of
    // the book as it was.
    book.accounts[1].type = static_cast<std::int16_t>(AccountType::Asset);
    const Trace trace = print(book);
    EXPECT_FALSE(std::any_of(trace.begin(), trace.end(), [](const std::string& line) {
      return line.find("TILIKAUDEN TULOS") != std::string::npos;
    }));
    // The statement still ends under the expense total.
    ASSERT_GE(trace.size(), 5u);
    // Counted from the back, the expense total comes directly before the last "endpage", so
    // nothing else was drawn under it. The size check above keeps these negative offsets inside
    // the trace.
    EXPECT_EQ(trace.end()[-4], "text 1948 776 right 0,50");
    EXPECT_EQ(trace.end()[-3], "endpage");
  }
}

TEST(IncomeStatementReport, PagesArePlannedFromTheNumberOfAccounts) {
  // Income row n stands at 38.25 + 4.25 * n mm: row 52 at 259.25 and row 54 at 267.75. Only the
  // latter brings a carried-forward line, although 51 rows are already enough to send the expenses
  // to a new page.
  struct Case {
    const char* name;
    int income, expenses;
    std::size_t pages;
    int carried;     // bottom "Siirto:" lines, at 273 mm
    long menotPage;  // the page "Menot:" is on, from 0
  } cases[] = {
      {"49 in all together", 25, 24, 1, 0, 0},
      {"51 income on a page of their own", 51, 1, 2, 0, 1},
      {"52 income may carry forward, the last row above the limit", 52, 1, 2, 0, 1},
      {"the 54th row reaches the limit", 54, 1, 3, 1, 2},
  };
  for (const Case& c : cases) {
    testing::DecimalSeparatorScope comma(',');
    const Trace trace = print(bookOf(c.income, c.expenses));
    const auto pages = testing::tracePages(trace);
    ASSERT_EQ(pages.size(), c.pages) << c.name;
    // The height is part of the text, so the matching "Siirto:" at the top of the following page,
    // at 451, is not counted.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "text 1653 3224 right Siirto:"), c.carried)
        << c.name;
    const auto menot = std::find_if(pages.begin(), pages.end(), [](const Trace& page) {
      return std::any_of(page.begin(), page.end(),
                         [](const std::string& l) { return l.ends_with(" left Menot:"); });
    });
    // If no page has the heading, the difference equals the number of pages, which matches none of
    // the expected values, so a missing section fails here too.
    EXPECT_EQ(menot - pages.begin(), c.menotPage) << c.name;
    // A section of its own starts at the top of its page.
    if (c.menotPage > 0 && menot != pages.end()) {
      EXPECT_TRUE(contains(*menot, "text 236 451 left Menot:")) << c.name;
    }
    // Every row printed once, and the result below the last total.
    EXPECT_EQ(amountBeside(trace, "right Tulot yhteensä:"), std::to_string(c.income) + ",00")
        << c.name;
    EXPECT_TRUE(std::any_of(pages.back().begin(), pages.back().end(), [](const std::string& l) {
      return l.ends_with(" right TILIKAUDEN TULOS:");
    })) << c.name;
  }
}

TEST(IncomeStatementReport, CarriedForwardLinesFollowThe54thIncomeRow) {
  testing::DecimalSeparatorScope comma(',');
  const Trace trace = print(bookOf(54, 1));
  const auto row = std::find(trace.begin(), trace.end(), "text 472 3162 left 3054");  // 267.75
  // Covers a row that was not found, where the distance is 0, and keeps the fixed offsets below,
  // up to row + 19, inside the trace.
  ASSERT_GE(trace.end() - row, 22);
  // The skipped entries row + 1 and row + 2 belong to row 3054 itself. The carried sum is 54 rows
  // of 1,00.
  EXPECT_EQ(Trace(row + 3, row + 7),
            (Trace{"line 1653 3174 1948 3174",
                   "text 1653 3224 right Siirto:", "text 1948 3224 right 54,00", "endpage"}));
  EXPECT_EQ(row[9], "text 2303 236 right Tuloslaskelma,   sivu 2");
  // All 54 rows are already printed, so page 2 repeats the 54,00 and goes straight to the income
  // total without another row.
  EXPECT_EQ(Trace(row + 16, row + 20),
            (Trace{"text 1653 451 right Siirto:", "text 1948 451 right 54,00",
                   "line 1653 463 1948 463", "text 1653 513 right Tulot yhteensä:"}));
}

TEST(IncomeStatementReport, CheckedFailuresShowTheReportsMessage) {
  using Call = platform::InjectedFailure::Call;
  for (const Call call : {Call::StartDocument, Call::EndDocument}) {
    const std::string name = "call " + std::to_string(static_cast<int>(call));
    testing::ScriptedUi ui;
    platform::ScriptPrinting printing;
    printing.failAt({call, 1});
    platform::passes(ui.mainWindow, printIncomeStatement(exampleBook(), printing, ui.mainWindow));
    testing::expectStoppedAtFailure(ui, printing, "Tuloslaskelman tulostus epäonnistui.", name);
  }
}

// After a successful calculation the printed result is the income total less the expense total.
TEST(IncomeStatementReport, ResultEqualsIncomeLessExpensesOnCalculatedBooks) {
  testing::DecimalSeparatorScope comma(',');
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    // The books grow with the seed, from 22 accounts to 100. A fixed seed per round lets a failing
    // book be made again from the number in the message.
    Book book = testing::generateBook(
        {.seed = seed, .accounts = 20 + static_cast<int>(seed) * 2, .receipts = 150});
    ASSERT_TRUE(calculateBalances(book).ok()) << "seed " << seed;
    const Trace trace = print(book);
    // The two sides come from different places: the result from the result account that
    // calculateBalances filled, the totals from the income and expense accounts. In the worked
    // example this would be 17000 = 20000 - 3000.
    EXPECT_EQ(cents(amountBeside(trace, "right TILIKAUDEN TULOS:")),
              cents(amountBeside(trace, "right Tulot yhteensä:")) -
                  cents(amountBeside(trace, "right Menot yhteensä:")))
        << "seed " << seed;
  }
}

TEST(IncomeStatementRows, SectionsByTheirOwnSideAndTheResultOfTheFirstResultAccount) {
  Book book = exampleBook();
  // A debit balance on an income account counts against income: 20000 - 4550 = 15450. The result
  // account is left alone, so the result stays 17000 although the sections now differ by 12450.
  addAccount(book, 3100, AccountType::Income, "Myyntitulot").balanceDebit = 4550;
  addAccount(book, 2950, AccountType::Result, "Toinen tulos").balanceCredit = 99900;
  const IncomeStatement statement = incomeStatement(book);
  EXPECT_EQ(statement.income, (StatementSectionRows{"Tulot:",
                                                    {{3000, testing::ansi("Jäsenmaksut"), 20000},
                                                     {3100, "Myyntitulot", -4550}},
                                                    15450,
                                                    testing::ansi("Tulot yhteensä:")}));
  EXPECT_EQ(
      statement.expenses,
      (StatementSectionRows{
          "Menot:", {{4000, "Kahvitarjoilu", 3000}}, 3000, testing::ansi("Menot yhteensä:")}));
  EXPECT_EQ(statement.result, std::optional<std::int64_t>{17000});

  Book withoutResult;
  addAccount(withoutResult, 3000, AccountType::Income, "Jäsenmaksut").balanceCredit = 100;
  EXPECT_EQ(incomeStatement(withoutResult).result, std::nullopt) << "no made-up zero";
}

}  // namespace
}  // namespace tilivakka
