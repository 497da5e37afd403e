/*
 * Tests the chart of accounts report, both the rows it takes from a book and the pages it prints
 * from them. The printing tests run the report on a scripted window and printer, then check the
 * recorded trace, the messages and the yields. chartOf supplies as many plain accounts as a page
 * break needs, and rowPositions finds their rows again in the trace. Unlike the balance sheet,
 * this report lists accounts of every type, sums included, and does not net their debit against
 * their credit.
 */
#include "reports/chart_of_accounts_report.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/script/script_printing.h"
#include "platform/window.h"
#include "print_trace.h"
#include "support/book_builder.h"
#include "support/decimal_separator_scope.h"
#include "support/scripted_ui.h"

namespace tilivakka {
namespace {

using platform::InjectedFailure;
using testing::addAccount;

// Asset accounts 1001 up, one for each row.
Book chartOf(int accounts) {
  Book book;
  testing::setReportBookInfo(book);
  for (int i = 1; i <= accounts; ++i) {
    // The numbers must keep four digits, because rowPositions recognises a row by that length.
    addAccount(book, static_cast<std::int16_t>(1000 + i), AccountType::Asset,
               "Tili " + std::to_string(i));
  }
  book.balancesCalculated = true;
  return book;
}

// The device y of each account row on a page: the number at 20 mm, below the headings.
std::vector<int> rowPositions(const std::vector<std::string>& page) {
  std::vector<int> positions;
  for (const std::string& line : page) {
    const auto traced = testing::tracedText(line);
    // 236 dots are 20 mm at 300 dpi. Other texts may start at the same x, so the text must also be
    // left-aligned and a four-digit number; lines that are not text give no traced value and are
    // skipped.
    if (traced && traced->x == 236 && traced->align == "left" && traced->text.size() == 4 &&
        testing::isNumeral(traced->text)) {
      positions.push_back(traced->y);
    }
  }
  return positions;
}

TEST(ChartOfAccountsReport, PrintsEveryAccountWithBothBalancesOnBothSides) {
  testing::DecimalSeparatorScope comma(',');
  testing::ScriptedUi ui;
  platform::ScriptPrinting printing;
  Book book;
  testing::setReportBookInfo(book);
  Tili& bank = addAccount(book, 1000, AccountType::Asset, "Pankkitili", 50000, 0);
  bank.balanceDebit = 67000;
  addAccount(book, 2000, AccountType::Capital, "Oma pääoma", 0, 50000).balanceCredit = 50000;
  addAccount(book, 2900, AccountType::Result, "Tilikauden tulos").balanceDebit = 17000;
  addAccount(book, 3000, AccountType::Income, "Jäsenmaksut").balanceCredit = 20000;
  addAccount(book, 4000, AccountType::Expense, "Kahvitarjoilu").balanceDebit = 3000;
  // The last two arguments are the range the sum covers, 3000 to 3999. Its balance is written by
  // hand, equal to that of account 3000, the one account in the range.
  Tili& sum = addAccount(book, 9000, AccountType::Sum, "Tulot yhteensä", 0, 0, 3000, 3999);
  sum.balanceCredit = 20000;
  book.balancesCalculated = true;

  platform::passes(ui.mainWindow, printChartOfAccounts(book, printing, ui.mainWindow));
  EXPECT_TRUE(ui.script.messages().empty());
  EXPECT_EQ(ui.script.cursorChanges(), std::vector{platform::CursorShape::Wait});
  // One yield for each of the six accounts, the sum account included.
  EXPECT_EQ(printing.yields(), 6);
  testing::expectGoldenTrace(printing.trace(), "chart_of_accounts_six_accounts");
}

// Row n stands at 42.25 + (n - 1) * 4.25 mm, and another row follows while row n is above height -
// 35. At 287 the limit is 252: row 50 at 250.5 lets row 51 follow, and row 51 at 254.75 ends the
// page. At 260 row 44 stands exactly on the limit of 225, which already ends the page.
TEST(ChartOfAccountsReport, PageTakesRowsWhileTheRowAboveIsAbove35FromTheBottom) {
  struct Case {
    const char* name;
    int height;
    int accounts;
    std::vector<int> rowsPerPage;
  } cases[] = {
      {"one account", 287, 1, {1}},
      {"A4 full, the last row a quarter row past the limit", 287, 51, {51}},
      {"A4 and one more", 287, 52, {51, 1}},
      {"three pages", 287, 103, {51, 51, 1}},
      {"the lowest page", 250, 43, {42, 1}},
      {"the 44th row at 225 mm, the limit on the dot", 260, 45, {44, 1}},
  };
  for (const Case& c : cases) {
    const std::string name = c.name;
    testing::ScriptedUi ui;
    platform::ScriptPrinting printing;
    // The values are width and height in millimetres, then the resolution in both directions. Only
    // the height varies, as it alone moves the limit.
    printing.setCapabilities({200, c.height, 300, 300});
    platform::passes(ui.mainWindow,
                     printChartOfAccounts(chartOf(c.accounts), printing, ui.mainWindow));

    const auto pages = testing::tracePages(printing.trace());
    // Checked before the loop, which uses the page number as an index into rowsPerPage.
    ASSERT_EQ(pages.size(), c.rowsPerPage.size()) << name;
    // Offset of the account expected first on the page. With 103 accounts the pages start at 1001,
    // 1052 and 1103.
    int next = 1;
    for (std::size_t p = 0; p < pages.size(); ++p) {
      const std::string where = name + ", page " + std::to_string(p + 1);
      EXPECT_EQ(pages[p][2], "text 2303 236 right Tilikartta,   sivu " + std::to_string(p + 1))
          << where;
      const std::vector<int> rows = rowPositions(pages[p]);
      // A page without rows must stop the test here, before front() is called on an empty vector.
      ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.rowsPerPage[p])) << where;
      EXPECT_EQ(rows.front(), 499) << where;  // 42.25 mm
      // Rows in table order, none lost or repeated over the break.
      EXPECT_NE(std::find(pages[p].begin(), pages[p].end(),
                          "text 236 499 left " + std::to_string(1000 + next)),
                pages[p].end())
          << where;
      next += c.rowsPerPage[p];
    }
    // A full A4 page ends at 254.75 mm, a quarter of a row past the limit.
    if (c.height == 287 && c.rowsPerPage[0] == 51) {
      EXPECT_EQ(rowPositions(pages[0]).back(), 3008) << name;
    }
    EXPECT_EQ(printing.trace().end()[-2], "enddoc") << name;
    // Yields follow the accounts and not the pages: 103 accounts on three pages still give 103.
    EXPECT_EQ(printing.yields(), c.accounts) << name;
  }
}

TEST(ChartOfAccountsReport, CheckedFailuresStopTheRunWithTheReportsMessage) {
  using Call = InjectedFailure::Call;
  // The second StartPage and EndPage happen only if there is a second page, hence the 52 accounts
  // below: 51 fill the first page and one goes over. A refused page stops this report, while the
  // general ledger prints on.
  const InjectedFailure failures[] = {
      {Call::StartDocument, 1}, {Call::StartPage, 1}, {Call::EndPage, 1},
      {Call::StartPage, 2},     {Call::EndPage, 2},   {Call::EndDocument, 1},
  };
  for (const InjectedFailure& failure : failures) {
    const std::string name = "call " + std::to_string(static_cast<int>(failure.call)) + " #" +
                             std::to_string(failure.occurrence);
    testing::ScriptedUi ui;
    platform::ScriptPrinting printing;
    printing.failAt(failure);
    platform::passes(ui.mainWindow, printChartOfAccounts(chartOf(52), printing, ui.mainWindow));
    testing::expectStoppedAtFailure(ui, printing, "Tilikartan tulostus epäonnistui.", name);
  }
}

TEST(ChartOfAccountsReport, NoDocumentWhenTheDialogIsCancelledOrThePaperTooSmall) {
  {
    testing::ScriptedUi ui;
    platform::ScriptPrinting printing;
    // Cancelling is the user's choice and not an error, so the run leaves neither a trace nor a
    // message.
    printing.cancelNextDialog();
    platform::passes(ui.mainWindow, printChartOfAccounts(chartOf(2), printing, ui.mainWindow));
    EXPECT_EQ(printing.dialogsShown(), 1);
    EXPECT_TRUE(printing.trace().empty());
    EXPECT_TRUE(ui.script.messages().empty());
  }
  {
    testing::ScriptedUi ui;
    platform::ScriptPrinting printing;
    // The width is what is refused: the page test prints on paper 250 mm high, lower than the 280
    // here, but 200 mm wide. The printer is asked for its capabilities and released without a
    // document being started, and the message names the size found.
    printing.setCapabilities({179, 280, 300, 300});
    platform::passes(ui.mainWindow, printChartOfAccounts(chartOf(2), printing, ui.mainWindow));
    EXPECT_EQ(printing.trace(),
              (std::vector<std::string>{"capabilities 179 280 300 300", "released"}));
    EXPECT_EQ(ui.messageTexts(), std::vector<std::string>{"Paperikoko:  179mm x 280mm"});
  }
}

TEST(ChartOfAccountsRows, EveryAccountInTableOrderWithFourFiguresOfItsOwn) {
  Book book;
  // The accounts are added out of number order, so rows sorted by number would fail.
  addAccount(book, 2000, AccountType::Capital, "Oma pääoma", 0, 50000).balanceCredit = 50000;
  // Both sides carry an amount, at the opening and at the close, to show that neither pair is
  // netted: 67000 and 3 stay two figures and do not become 66997. The sum account below does the
  // same for the sign of a negative balance.
  Tili& bank = addAccount(book, 1000, AccountType::Asset, "Pankkitili", 50000, 7);
  bank.balanceDebit = 67000;
  bank.balanceCredit = 3;
  addAccount(book, 9000, AccountType::Sum, "Rahat yhteensä", 0, 0, 1000, 1999).balanceDebit =
      -67000;
  const std::vector<ChartOfAccountsRow> expected = {
      {2000, testing::ansi("Oma pääoma"), 0, 50000, 0, 50000},
      {1000, "Pankkitili", 50000, 7, 67000, 3},
      {9000, testing::ansi("Rahat yhteensä"), 0, 0, -67000, 0},
  };
  const std::vector<ChartOfAccountsRow> rows = chartOfAccountsRows(book);
  // Equal sizes are required first, because the loop indexes expected by the rows returned.
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], expected[i]) << "row " << i;
}

}  // namespace
}  // namespace tilivakka
