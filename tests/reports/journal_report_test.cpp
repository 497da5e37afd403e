/*
 * Prints journals and checks where receipts land, when a new page starts and how failures end,
 * then tests the rows behind the print through journalEntries. journalBook gives a small chart of
 * accounts, journalOf fills it with uniform receipts, and printed runs the report and returns its
 * commands, which receiptsPerPage reduces to receipt numbers. Page height is the main control: a
 * new page starts once the next receipt would begin 35 mm or less from the bottom. Positions are
 * summed in 32-bit floating point and cut to whole units, so several expected values depend on
 * rounding.
 */
#include "reports/journal_report.h"

#include <gtest/gtest.h>

#include <limits>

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
using testing::addReceipt;

Book journalBook() {
  Book book;
  testing::setReportBookInfo(book);
  addAccount(book, 1910, AccountType::Asset, "Pankkitili");
  addAccount(book, 3000, AccountType::Income, "Jäsenmaksut");
  addAccount(book, 4000, AccountType::Expense, "Kahvitarjoilu");
  book.balancesCalculated = true;
  return book;
}

// receipts receipts of lines posting lines each, 1910 against 3000.
Book journalOf(int receipts, int lines) {
  Book book = journalBook();
  for (int i = 0; i < receipts; ++i) {
    // The remainder keeps the day between 1 and 28, so any number of receipts gets a valid March
    // date.
    Kirjaus& receipt =
        addReceipt(book, {}, "Kuitti " + std::to_string(i + 1), packDate(1 + i % 28, 3, 1996));
    for (int k = 0; k < lines; ++k) {
      // Even lines debit 1910 and odd lines credit 3000 with 10,00 each. An odd number of lines
      // therefore leaves the receipt out of balance, which the one-line layout case makes use of.
      receipt.account[k] = k % 2 == 0 ? 1910 : 3000;
      (k % 2 == 0 ? receipt.debit : receipt.credit)[k] = 1000;
    }
  }
  return book;
}

// The receipt numbers on each page, from the heading rows at 20 mm.
std::vector<std::vector<int>> receiptsPerPage(const std::vector<std::string>& trace) {
  std::vector<std::vector<int>> result;
  for (const auto& page : testing::tracePages(trace)) {
    // Each page gets its own list before its lines are read, so a page without receipts shows up
    // as an empty list instead of vanishing.
    std::vector<int>& numbers = result.emplace_back();
    for (const std::string& line : page) {
      // 236 units are 20 mm. Position and alignment alone could match other text at the left
      // margin, so the text must be a number as well before std::stoi reads it.
      const auto traced = testing::tracedText(line);
      if (traced && traced->x == 236 && traced->align == "left" &&
          testing::isNumeral(traced->text)) {
        numbers.push_back(std::stoi(traced->text));
      }
    }
  }
  return result;
}

std::vector<std::string> printed(const Book& book, int pageHeightMm = 287) {
  testing::DecimalSeparatorScope comma(',');
  testing::ScriptedUi ui;
  platform::ScriptPrinting printing;
  // The paper is 200 mm wide at 300 dpi, and the height decides where pages break. It must be set
  // before printing, since the report reads the capabilities first.
  printing.setCapabilities({200, pageHeightMm, 300, 300});
  platform::passes(ui.mainWindow, printJournal(book, printing, ui.mainWindow));
  EXPECT_TRUE(ui.script.messages().empty());
  // The wait cursor is set exactly once for the whole run, and the report yields once per receipt,
  // however many lines or pages there are.
  EXPECT_EQ(ui.script.cursorChanges(), std::vector{platform::CursorShape::Wait});
  EXPECT_EQ(printing.yields(), book.receiptCount());
  return printing.trace();
}

TEST(JournalReport, ReceiptRowsStepDownFromTheHeadingToTheTotal) {
  Book book = journalBook();
  addReceipt(book, {{1910, 2000, 0}, {3000, 0, 2000}}, "Jäsenmaksu, Virtanen",
             packDate(15, 1, 1996));
  // Heading at 42.25 mm, lines at 46.5 and 50.75, the rule at 51.75 and the total at 55.8.
  testing::expectGoldenTrace(printed(book), "journal_one_receipt");
}

TEST(JournalReport, EmptyLinesLeaveNoGapAndCountForNothing) {
  Book book = journalBook();
  Kirjaus& receipt = addReceipt(book, {}, "Kahvit", packDate(2, 2, 1996));
  // Only the second and fourth lines get an account. The first and third keep account 0, which
  // marks a line as empty even when it holds an amount.
  receipt.account[1] = 4000;
  receipt.debit[1] = 3000;
  receipt.account[3] = 1910;
  receipt.credit[3] = 3000;
  // Amounts left in empty lines are no posting.
  receipt.debit[0] = 99;
  receipt.credit[2] = 99;
  testing::expectGoldenTrace(printed(book), "journal_second_and_fourth_lines");
}

TEST(JournalReport, ReceiptWithoutLinesHasItsRuleAndZeroTotals) {
  Book book = journalBook();
  addReceipt(book, {}, "Mitätöity", packDate(3, 3, 1996));
  testing::expectGoldenTrace(printed(book), "journal_receipt_without_lines");
}

TEST(JournalReport, AccountMissingFromTheChartKeepsItsRowWithoutName) {
  Book book = journalBook();
  addReceipt(book, {{5555, 100, 0}}, "Tuntematon", packDate(4, 4, 1996));
  const auto trace = printed(book);
  EXPECT_NE(std::find(trace.begin(), trace.end(), "text 767 549 left 5555"), trace.end());
  // The name is drawn as an empty text, so the expected command ends in a space after "left". Both
  // commands share the height 549, which is 46.5 mm.
  EXPECT_NE(std::find(trace.begin(), trace.end(), "text 944 549 left "), trace.end());
}

// Ten receipts of two lines end at 240 mm exactly in 32-bit steps.
TEST(JournalReport, NewPageOnceTheNextReceiptWouldStartAt35FromTheBottom) {
  // Receipts start at 38 mm and a two-line one takes 20.2 mm, so the eleventh would start at 38 +
  // 10 * 20.2 = 240, exactly 275 - 35. A change in how the position is summed could move this
  // break.
  testing::expectGoldenTrace(printed(journalOf(11, 2), 275), "journal_page_break_at_limit");
}

TEST(JournalReport, RowsStandWhereThe32BitPositionPutsThem) {
  struct Case {
    const char* name;
    int receipts, lines, pageHeightMm;
    const char* row;
  } cases[] = {
      // Exact sums would put these rows at 285.75 and 304.8 mm, on units 3375 and 3600.
      {"the 16th receipt's line", 16, 1, 320, "text 767 3374 left 1910"},
      {"the 10th receipt's first line", 10, 4, 340, "text 767 3599 left 1910"},
  };
  for (const Case& c : cases) {
    const auto trace = printed(journalOf(c.receipts, c.lines), c.pageHeightMm);
    EXPECT_EQ(testing::tracePages(trace).size(), 1u) << c.name;
    EXPECT_NE(std::find(trace.begin(), trace.end(), c.row), trace.end()) << c.name;
  }
}

TEST(JournalReport, ReceiptsAreNeverSplitAndPagesNumberedWithoutGaps) {
  // The limit applies to where a receipt starts, not where it ends. On 276 mm paper it is 241, so
  // a start at 240 still fits, while on 275 mm the same receipt moves to page 2.
  struct Case {
    const char* name;
    int receipts, lines, pageHeightMm;
    std::vector<std::vector<int>> pages;
  } cases[] = {
      {"all on one page", 3, 2, 287, {{1, 2, 3}}},
      {"started a millimetre above the limit", 11, 2, 276, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}},
      {"started on the limit", 11, 2, 275, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {11}}},
      // Seven receipts of 28.7 mm: the seventh starts at 210.2 and ends far below 215.
      {"three pages of full receipts",
       15,
       4,
       250,
       {{1, 2, 3, 4, 5, 6, 7}, {8, 9, 10, 11, 12, 13, 14}, {15}}},
  };
  for (const Case& c : cases) {
    const auto trace = printed(journalOf(c.receipts, c.lines), c.pageHeightMm);
    EXPECT_EQ(receiptsPerPage(trace), c.pages) << c.name;
    const auto pages = testing::tracePages(trace);
    for (std::size_t p = 0; p < pages.size(); ++p) {
      // The title is the third command of a page. Page numbers start at 1 while p starts at 0.
      EXPECT_EQ(pages[p][2], "text 2303 236 right Päiväkirja,   sivu " + std::to_string(p + 1))
          << c.name;
    }
  }
}

TEST(JournalReport, CheckedFailuresStopTheRunWithTheReportsMessage) {
  using Call = InjectedFailure::Call;
  // The second StartPage and EndPage are only reached if the journal has two pages, which is why
  // the paper height and the eleven receipts below belong together.
  const InjectedFailure failures[] = {
      {Call::StartDocument, 1}, {Call::StartPage, 1}, {Call::EndPage, 1},
      {Call::StartPage, 2},     {Call::EndPage, 2},   {Call::EndDocument, 1},
  };
  for (const InjectedFailure& failure : failures) {
    const std::string name = "call " + std::to_string(static_cast<int>(failure.call)) + " #" +
                             std::to_string(failure.occurrence);
    testing::ScriptedUi ui;
    platform::ScriptPrinting printing;
    printing.setCapabilities({200, 275, 300, 300});  // two pages
    printing.failAt(failure);
    platform::passes(ui.mainWindow, printJournal(journalOf(11, 2), printing, ui.mainWindow));
    // Entry 0 is the capabilities query, so the document start is entry 1. A failing call is
    // recorded too, with " failed" after it.
    ASSERT_EQ(printing.trace()[1], failure.call == Call::StartDocument
                                       ? "startdoc Tilivakka: päiväkirja failed"
                                       : "startdoc Tilivakka: päiväkirja")
        << name;
    testing::expectStoppedAtFailure(ui, printing, "Päiväkirjan tulostus epäonnistui.", name);
  }
}

TEST(JournalEntries, LinesWithoutTheEmptyOnesAndTotalsWiderThanMoney) {
  constexpr Money most = std::numeric_limits<Money>::max();
  Book book;
  addAccount(book, 1000, AccountType::Asset, "Pankkitili");
  addAccount(book, 3000, AccountType::Income, "Jäsenmaksut");
  // Account 5555 is not in the chart and still counts: the credits are 500 + 19500 = 20000, equal
  // to the debit.
  Kirjaus& fees =
      addReceipt(book, {{1000, 20000, 0}, {5555, 0, 500}, {4000, 999, 999}, {3000, 0, 19500}},
                 "Jäsenmaksut", packDate(15, 1, 1996));
  // An emptied line keeps its amounts in the file; they count for nothing.
  fees.account[2] = 0;
  // Two lines of the largest Money value add up to more than Money can hold, so the total has to
  // be summed in 64 bits.
  addReceipt(book, {{1000, most, 0}, {1000, most, 0}}, "Suuri", packDate(2, 2, 1996));
  addReceipt(book, {}, "Tyhjä");

  const std::vector<JournalEntry> expected = {
      {1,
       packDate(15, 1, 1996),
       testing::ansi("Jäsenmaksut"),
       {{1000, "Pankkitili", 20000, 0},
        {5555, "", 0, 500},
        {3000, testing::ansi("Jäsenmaksut"), 0, 19500}},
       20000,
       20000},
      {2,
       packDate(2, 2, 1996),
       "Suuri",
       {{1000, "Pankkitili", most, 0}, {1000, "Pankkitili", most, 0}},
       2 * std::int64_t{most},
       0},
      {3, 0, testing::ansi("Tyhjä"), {}, 0, 0},
  };
  const std::vector<JournalEntry> entries = journalEntries(book);
  // Stops on a length mismatch, because the loop below indexes both lists with the same i.
  ASSERT_EQ(entries.size(), expected.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i], expected[i]) << "receipt " << i + 1;
  }
}

// The names come from the chart as findAccount reads it: the first of a repeated number, and
// numbers below zero as well as above.
TEST(JournalEntries, NamesAsTheChartsFirstAccountOfTheNumber) {
  Book book;
  addAccount(book, -32768, AccountType::Asset, "Alin");
  addAccount(book, 1000, AccountType::Asset, "Ensimmäinen");
  addAccount(book, 1000, AccountType::Asset, "Toinen");
  addAccount(book, 32767, AccountType::Expense, "Ylin");
  // Account -1 is missing from the chart but is not an empty line: only 0 means empty, so the line
  // stays, with no name. The two extremes are the ends of the 16-bit range.
  addReceipt(book, {{1000, 100, 0}, {-32768, 0, 50}, {32767, 0, 50}, {-1, 1, 1}});

  const std::vector<JournalEntry> entries = journalEntries(book);
  ASSERT_EQ(entries.size(), 1u);
  const std::vector<JournalLine> expected = {{1000, testing::ansi("Ensimmäinen"), 100, 0},
                                             {-32768, "Alin", 0, 50},
                                             {32767, "Ylin", 0, 50},
                                             {-1, "", 1, 1}};
  EXPECT_EQ(entries[0].lines, expected);
}

}  // namespace
}  // namespace tilivakka
