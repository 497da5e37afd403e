#include "reports/general_ledger_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "platform/script/script_printing.h"
#include "platform/window.h"
#include "print_trace.h"
#include "support/book_builder.h"
#include "support/decimal_separator_scope.h"
#include "support/scripted_ui.h"

namespace tilivakka {
namespace {

using testing::contains;

using platform::InjectedFailure;
using testing::addAccount;
using testing::addReceipt;

// Every kind of block: two postings, none, two lines of one receipt closing even, a line left on
// a result account, and the accounts that are never printed.
Book ledgerBook() {
  Book book;
  testing::setReportBookInfo(book);
  addAccount(book, 1000, AccountType::Asset, "Pankkitili", 50000, 0);
  addAccount(book, 2000, AccountType::Capital, "Oma pääoma", 0, 50000);
  addAccount(book, 2900, AccountType::Result, "Tilikauden tulos");
  addAccount(book, 3000, AccountType::Income, "Jäsenmaksut");
  addAccount(book, 4000, AccountType::Expense, "Kahvitarjoilu");
  addAccount(book, 5000, AccountType::Unset, "Arpajaiset");
  addAccount(book, 9000, AccountType::Sum, "Tulot yhteensä", 0, 0, 3000, 3999);
  addReceipt(book, {{1000, 20000, 0}, {3000, 0, 20000}}, "Jäsenmaksut", packDate(15, 1, 1996));
  addReceipt(book, {{4000, 3000, 0}, {1000, 0, 3000}}, "Kahvit", packDate(2, 2, 1996));
  addReceipt(book, {{5000, 1500, 0}, {5000, 0, 1500}, {2900, 100, 0}}, "Arpajaiset",
             packDate(3, 3, 1996));
  book.balancesCalculated = true;
  return book;
}

// One account 1000 + i for each count, with that many one-line receipts of its own, in account
// order.
Book blocksOf(std::initializer_list<int> postings) {
  Book book;
  testing::setReportBookInfo(book);
  std::int16_t number = 1000;
  for (int count : postings) {
    ++number;
    addAccount(book, number, AccountType::Asset, "Tili " + std::to_string(number));
    for (int i = 0; i < count; ++i) {
      addReceipt(book, {{number, 100, 0}}, "Kuitti", packDate(1 + i % 28, 1, 1996));
    }
  }
  book.balancesCalculated = true;
  return book;
}

struct Printed {
  std::vector<std::string> trace;
  int yields = 0;
};

Printed printed(const Book& book, int pageHeightMm = 287) {
  testing::DecimalSeparatorScope comma(',');
  testing::ScriptedUi ui;
  platform::ScriptPrinting printing;
  printing.setCapabilities({200, pageHeightMm, 300, 300});
  platform::passes(ui.mainWindow, printGeneralLedger(book, printing, ui.mainWindow));
  EXPECT_TRUE(ui.script.messages().empty());
  EXPECT_EQ(ui.script.cursorChanges(), std::vector{platform::CursorShape::Wait});
  return {printing.trace(), printing.yields()};
}

// What a page holds: the accounts whose account row is on it, its posting rows and total rows.
struct PageContent {
  std::vector<int> accountRows;
  int postingRows = 0;
  int totalRows = 0;
  bool operator==(const PageContent&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PageContent& page) {
  out << "{accounts";
  for (int number : page.accountRows) out << ' ' << number;
  return out << ", " << page.postingRows << " postings, " << page.totalRows << " totals}";
}

// Account rows have their number at 20 mm (device x 236), posting rows the receipt number at
// 37 mm (device x 437).
std::vector<PageContent> pageContents(const std::vector<std::string>& trace) {
  std::vector<PageContent> result;
  for (const auto& page : testing::tracePages(trace)) {
    PageContent& content = result.emplace_back();
    for (const std::string& line : page) {
      if (line.ends_with("right Yhteensä:")) ++content.totalRows;
      const auto traced = testing::tracedText(line);
      if (!traced || traced->align != "left") continue;
      // The account's number stands right-aligned in its field, so it may lead with blanks.
      const std::string number =
          traced->text.substr(std::min(traced->text.find_first_not_of(' '), traced->text.size()));
      if (traced->x == 236 && testing::isNumeral(number))
        content.accountRows.push_back(std::stoi(number));
      if (traced->x == 437 && testing::isNumeral(traced->text)) ++content.postingRows;
    }
  }
  return result;
}

TEST(GeneralLedgerReport, BlocksOfEveryAccountButSumAndResult) {
  Book book = ledgerBook();
  const Printed run = printed(book);
  testing::expectGoldenTrace(run.trace, "general_ledger_every_kind_of_block");

  // The first block at 300 dpi: account row at 42.25 mm, postings at 46.5 and 50.75, rules at
  // 51.75 and 57, the total at 56, the closing row at 61.25 and the next account at 69.75.
  for (const char* line :
       {"text 236 499 left 1000", "text 437 549 left 1", "text 437 599 left 2",
        "line 1594 611 2303 611", "text 1594 661 right Yhteensä:", "line 1594 673 2303 673",
        "text 1594 723 right Loppusaldo:", "text 1948 723 right 670,00", "text 236 823 left 2000",
        // Without postings: the opening figures as totals, their difference as the balance.
        "text 2303 885 right 500,00", "text 2303 947 right 500,00",
        // Two lines of one receipt, one row each in line order, closing even under KREDIT.
        "text 1948 1647 right 15,00", "text 2303 1697 right 15,00", "text 2303 1821 right 0,00"}) {
    EXPECT_TRUE(contains(run.trace, line)) << line;
  }
  for (const char* never : {"Tilikauden tulos", "Tulot yhteensä"}) {
    EXPECT_FALSE(std::any_of(run.trace.begin(), run.trace.end(), [&](const std::string& l) {
      return l.ends_with(never);
    })) << never;
  }
  // Receipts examined: 1000 reads the first two, 3000 the first, 4000 the second, 5000 the
  // third; 2000 has no postings and reads none.
  EXPECT_EQ(run.yields, 5);
}

TEST(GeneralLedgerReport, CountersAreRecountedSoASecondRunPrintsTheSamePages) {
  Book book = ledgerBook();
  // Left over from an edit: counters a stale run would trust.
  book.accounts[1].postingCount = 7;
  book.receipts[1].ledgerLinesLeft = 0;
  const Printed first = printed(book);
  const Printed second = printed(book);
  EXPECT_EQ(first.trace, second.trace);
  EXPECT_EQ(pageContents(first.trace),
            (std::vector<PageContent>{{{1000, 2000, 3000, 4000, 5000}, 6, 5}}));

  // The result account's line counts but is never printed, so only its receipt keeps a line.
  const LedgerIndex index(book);
  const std::vector<int> postingCounts = {2, 0, 1, 1, 1, 2, 0};
  for (int i = 1; i <= book.accountCount(); ++i) {
    EXPECT_EQ(index.postingCount(i), postingCounts[i - 1]) << book.accounts[i].number;
  }
  const std::vector<LedgerBlock> blocks = generalLedgerBlocks(book);
  const auto printedOf = [&](int receipt) {
    int lines = 0;
    for (const LedgerBlock& block : blocks) {
      lines += static_cast<int>(std::count_if(
          block.postings.begin(), block.postings.end(),
          [receipt](const LedgerPosting& posting) { return posting.receipt == receipt; }));
    }
    return lines;
  };
  EXPECT_EQ(printedOf(1), 2);
  EXPECT_EQ(printedOf(3), 2) << "of three lines";
  // The report reads the book only: the stale counters are where the edit left them.
  EXPECT_EQ(book.accounts[1].postingCount, 7);
  EXPECT_EQ(book.receipts[1].ledgerLinesLeft, 0);
  EXPECT_FALSE(book.modified);
  EXPECT_TRUE(book.balancesCalculated);
}

TEST(GeneralLedgerReport, LinesOfAccountsMissingFromTheChartAreNeitherCountedNorPrinted) {
  Book book = blocksOf({1});
  addReceipt(book, {{5555, 100, 0}, {1001, 0, 100}}, "Tuntematon", packDate(4, 4, 1996));
  const Printed run = printed(book);
  EXPECT_EQ(pageContents(run.trace), (std::vector<PageContent>{{{1001}, 2, 1}}));
  EXPECT_EQ(LedgerIndex(book).postingCount(1), 2) << "the line of 5555 belongs to no account";
  EXPECT_TRUE(contains(run.trace, "text 1948 661 right 1,00"));
  EXPECT_TRUE(contains(run.trace, "text 2303 661 right 1,00"));
}

TEST(GeneralLedgerReport, TotalsDoNotOverflowTheAmountsTheyAdd) {
  constexpr Money most = std::numeric_limits<Money>::max();
  Book book;
  testing::setReportBookInfo(book);
  addAccount(book, 1000, AccountType::Asset, "Pankkitili", most, 0);
  addReceipt(book, {{1000, most, 0}, {1000, 0, std::numeric_limits<Money>::min()}});
  const Printed run = printed(book);
  EXPECT_TRUE(contains(run.trace, "text 1948 661 right 42949672,94")) << "debit total";
  EXPECT_TRUE(contains(run.trace, "text 2303 661 right -21474836,48")) << "credit total";
  EXPECT_TRUE(contains(run.trace, "text 1948 723 right 64424509,42")) << "closing balance";
}

TEST(GeneralLedgerReport, LongBlockGoesOnAfterTheHeaderWithoutItsAccountRow) {
  Book book = blocksOf({45, 45});
  // At H = 250 a page takes posting rows down to the first past 220 mm: 42 of the first block;
  // the second starts at 69.75 under the first's end and breaks after 36.
  const Printed run = printed(book, 250);
  EXPECT_EQ(pageContents(run.trace),
            (std::vector<PageContent>{{{1001}, 42, 0}, {{1002}, 39, 1}, {{}, 9, 1}}));
  const auto pages = testing::tracePages(run.trace);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[1][2], "text 2303 236 right Pääkirja,   sivu 2");
  // The first thing after the headings is the next posting row, at 42.25 mm.
  const auto headings = std::find(pages[1].begin(), pages[1].end(), "text 2303 413 right KREDIT");
  ASSERT_LT(headings + 2, pages[1].end());
  EXPECT_EQ(*(headings + 1), "font Times New Roman -46 400");
  EXPECT_EQ(*(headings + 2), "text 437 499 left 43");
  // Totals of all 45 rows below the last, at 50.75 mm on page 2.
  EXPECT_TRUE(contains(pages[1], "text 1594 661 right Yhteensä:"));
  EXPECT_TRUE(contains(pages[1], "text 1948 661 right 45,00"));
}

TEST(GeneralLedgerReport, NearTheFootBlocksStartBreakAndEndThePageAsTheLimitsSay) {
  struct Case {
    const char* name;
    std::initializer_list<int> postings;
    std::vector<PageContent> pages;
  } cases[] = {
      // 44 rows end the first block at 239.75, so the next starts from 244 > H - 45.5: three
      // rows reserve six, past H - 20, and go to a new page.
      {"look-ahead fails", {44, 3, 0}, {{{1001}, 44, 1}, {{1002, 1003}, 3, 2}}},
      // Two rows reserve five, ending at 265.25: the block stays, closing at 267.25 > H - 45,
      // which ends the page.
      {"look-ahead passes", {44, 2, 0}, {{{1001, 1002}, 46, 2}, {{1003}, 0, 1}}},
      // After 43 rows the next block starts from 239.75, above H - 45.5: however long, it starts
      // there and breaks inside.
      {"no look-ahead above it", {43, 10, 0}, {{{1001, 1002}, 47, 1}, {{1003}, 6, 2}}},
      // Without postings the look-ahead reserves three rows, to 256.75, and passes.
      {"empty block", {44, 0, 0}, {{{1001, 1002}, 44, 2}, {{1003}, 0, 1}}},
      // The 51st row stands at 259, past H - 30, but is the block's last: its totals follow it.
      {"last row past the break", {51, 0}, {{{1001}, 51, 1}, {{1002}, 0, 1}}},
  };
  for (const Case& c : cases) {
    Book book = blocksOf(c.postings);
    EXPECT_EQ(pageContents(printed(book).trace), c.pages) << c.name;
  }
}

TEST(GeneralLedgerReport, CheckedFailuresStopTheRunWithTheReportsMessage) {
  using Call = InjectedFailure::Call;
  // Page 1 ends after a closing row low on the page, page 2 at the end of the ledger.
  const InjectedFailure failures[] = {
      {Call::StartDocument, 1},
      {Call::EndPage, 1},
      {Call::EndPage, 2},
      {Call::EndDocument, 1},
  };
  for (const InjectedFailure& failure : failures) {
    const std::string name = "call " + std::to_string(static_cast<int>(failure.call)) + " #" +
                             std::to_string(failure.occurrence);
    testing::ScriptedUi ui;
    platform::ScriptPrinting printing;
    printing.failAt(failure);
    Book book = blocksOf({44, 2, 0});
    platform::passes(ui.mainWindow, printGeneralLedger(book, printing, ui.mainWindow));
    ASSERT_EQ(printing.trace()[1], failure.call == Call::StartDocument
                                       ? "startdoc Tilivakka: pääkirja failed"
                                       : "startdoc Tilivakka: pääkirja")
        << name;
    testing::expectStoppedAtFailure(ui, printing, "Pääkirjan tulostus epäonnistui.", name);
    EXPECT_EQ(book.accounts[1].postingCount, 0) << name << ": the book is read only";
  }
}

TEST(GeneralLedgerReport, PageBreaksGoOnWhenTheDeviceRefusesThePage) {
  using Call = InjectedFailure::Call;
  struct Case {
    const char* name;
    std::initializer_list<int> postings;
    InjectedFailure failure;
  } cases[] = {
      {"the first page", {44, 3}, {Call::StartPage, 1}},
      {"a page the look-ahead opens", {44, 3}, {Call::StartPage, 2}},
      {"ended for the look-ahead", {44, 3}, {Call::EndPage, 1}},
      {"ended inside a block", {43, 10}, {Call::EndPage, 1}},
  };
  for (const Case& c : cases) {
    testing::ScriptedUi ui;
    platform::ScriptPrinting printing;
    printing.failAt(c.failure);
    Book book = blocksOf(c.postings);
    platform::passes(ui.mainWindow, printGeneralLedger(book, printing, ui.mainWindow));
    EXPECT_TRUE(ui.script.messages().empty()) << c.name;
    const auto& trace = printing.trace();
    ASSERT_GE(trace.size(), 3u);
    EXPECT_EQ(trace[trace.size() - 2], "enddoc") << c.name;
    EXPECT_EQ(std::count_if(trace.begin(), trace.end(),
                            [](const std::string& l) { return l.starts_with("text 437 "); }),
              c.postings.begin()[0] + c.postings.begin()[1])
        << c.name;
    // A refused page gets no header; its rows follow all the same.
    EXPECT_EQ(
        std::count(trace.begin(), trace.end(), "startpage"),
        std::count_if(trace.begin(), trace.end(),
                      [](const std::string& l) { return l.find("Pääkirja,   sivu") != l.npos; }))
        << c.name;
  }
}

TEST(GeneralLedgerBlocks, PostingsInReceiptAndLineOrderWithTotalsAndTheClosingSide) {
  Book book;
  addAccount(book, 1000, AccountType::Asset, "Pankkitili", 50000, 0);
  // A second account of the same number gets no lines: they belong to the first.
  addAccount(book, 1000, AccountType::Asset, "Kaksoisnumero");
  addAccount(book, 2900, AccountType::Result, "Tilikauden tulos");
  addAccount(book, 3000, AccountType::Income, "Jäsenmaksut");
  addAccount(book, 9000, AccountType::Sum, "Tulot yhteensä", 0, 0, 3000, 3999);
  addReceipt(book, {{1000, 20000, 0}, {3000, 0, 20000}}, "Maksut", packDate(15, 1, 1996));
  addReceipt(book, {{3000, 500, 0}, {1000, 0, 500}, {1000, 100, 0}}, "Palautus",
             packDate(2, 2, 1996));
  addReceipt(book, {{2900, 100, 0}}, "Tulos");

  const std::vector<LedgerBlock> expected = {
      {1000,
       "Pankkitili",
       50000,
       0,
       {{1, 1, packDate(15, 1, 1996), "Maksut", 20000, 0},
        {2, 2, packDate(2, 2, 1996), "Palautus", 0, 500},
        {2, 2, packDate(2, 2, 1996), "Palautus", 100, 0}},
       70100,
       500,
       69600,
       0},
      // Even, it closes as zero under KREDIT.
      {1000, "Kaksoisnumero", 0, 0, {}, 0, 0, 0, 0},
      {3000,
       testing::ansi("Jäsenmaksut"),
       0,
       0,
       {{1, 1, packDate(15, 1, 1996), "Maksut", 0, 20000},
        {2, 2, packDate(2, 2, 1996), "Palautus", 500, 0}},
       500,
       20000,
       0,
       19500},
  };
  const std::vector<LedgerBlock> blocks = generalLedgerBlocks(book);
  ASSERT_EQ(blocks.size(), expected.size());
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_EQ(blocks[i], expected[i]) << "block " << i << " " << expected[i].name;
  }
  EXPECT_TRUE(blocks[0].closesOnDebit());
  EXPECT_FALSE(blocks[1].closesOnDebit());
  EXPECT_FALSE(blocks[2].closesOnDebit());
}

TEST(GeneralLedgerBlocks, OneAccountsBlockIsTheBlockOfTheWholeLedger) {
  const Book book = ledgerBook();
  const LedgerIndex index(book);
  const std::vector<LedgerBlock> blocks = generalLedgerBlocks(book);
  std::size_t next = 0;
  for (int i = 1; i <= book.accountCount(); ++i) {
    const Tili& account = book.accounts[i];
    const LedgerBlock block = ledgerBlock(book, index, i);
    if (account.hasType(AccountType::Sum) || account.hasType(AccountType::Result)) continue;
    ASSERT_LT(next, blocks.size());
    EXPECT_EQ(block, blocks[next++]) << account.number;
  }
  EXPECT_EQ(next, blocks.size());
  // The ledger leaves the result account out; its block holds the line that names it.
  const LedgerBlock result = ledgerBlock(book, index, 3);
  ASSERT_EQ(result.postings.size(), 1u);
  EXPECT_EQ(result.postings[0].debit, 100);
  EXPECT_EQ(result.closingDebit, 100);
}

}  // namespace
}  // namespace tilivakka
