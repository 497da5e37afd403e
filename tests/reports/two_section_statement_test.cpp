/*
 * Prints statements of two account sections on a scripted device and checks how they are divided
 * into pages. runStatement takes the path of a report: open the printer, plan from the page height
 * and the row counts, start the document, print, end it. The plan decides whether the sections
 * share a page, take a page each, or carry a running sum over to the next page. Short statements
 * are compared with golden traces, long ones at the rows around the page break. Positions in the
 * traces are device units at 300 dpi, about 11.811 to the millimetre.
 */
#include "reports/two_section_statement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "platform/script/script_printing.h"
#include "print_trace.h"
#include "support/book_builder.h"
#include "support/decimal_separator_scope.h"
#include "support/scripted_ui.h"

namespace tilivakka {
namespace {

using testing::addAccount;

// A section over one account type, its amounts on the credit or the debit side.
StatementSection section(std::string_view label, AccountType type, bool creditSide,
                         std::string_view totalLabel) {
  // The lambdas capture by value because they are called after this function has returned.
  return {label, [type](const Tili& a) { return a.hasType(type); },
          [creditSide](const Tili& a) {
            // The first operand is widened before the subtraction, so the difference is formed in
            // 64 bits. An account whose balance lies on the other side comes out negative.
            return creditSide ? std::int64_t{a.balanceCredit} - a.balanceDebit
                              : std::int64_t{a.balanceDebit} - a.balanceCredit;
          },
          totalLabel};
}

const StatementSection kIncome = section("Tulot:", AccountType::Income, true, "Tulot yhteensä:"_w);
const StatementSection kExpenses =
    section("Menot:", AccountType::Expense, false, "Menot yhteensä:"_w);

// The income statement's result block, as a closing step.
void printResult(PrintSession& session, float& y) {
  // y is the caller's position and is moved on step by step, ending 12.25 mm lower. The amount is
  // fixed text that suits the book of the test using it: 200,00 of income less 30,00 of expenses.
  y += 5;
  session.drawRule(120, 165, y);
  y += 4.25f;
  session.textRight(140, y, "TILIKAUDEN TULOS:");
  session.textRight(165, y, "170,00");
  y += 2;
  session.drawRule(120, 165, y);
  y += 1;
  session.drawRule(120, 165, y);
}

// The balance sheet's double rule under each total, as an after-total step.
void printDoubleRule(PrintSession& session, float& y) {
  y += 2;
  session.drawRule(120, 165, y);
  y += 1;
  session.drawRule(120, 165, y);
}

struct StatementRun {
  std::optional<StatementPlan> plan;  // the plan printed by; none when no printer opened
  // Stays false on each early return of runStatement, so a run that never started its document
  // counts as not ended.
  bool ended = false;
};

// Opens the printer, starts the document and prints the statement, as a report does.
StatementRun runStatement(platform::ScriptPrinting& printing, platform::Window& owner,
                          const Book& book, std::string_view documentName, std::string_view report,
                          const StatementSection& first, const StatementSection& second,
                          const StatementStep& afterTotal, const StatementStep& closing,
                          std::optional<StatementPlan> plan = {}) {
  // The session is local, so its destructor has released the device by the time a test reads the
  // trace.
  PrintSession session(printing, owner);
  StatementRun run;
  if (!testing::openPrinter(session, owner)) return run;
  // Planning needs an open printer, since the page height comes from the session. A plan passed in
  // replaces the computed one, which lets a test force a layout that the row counts would not
  // give.
  run.plan = plan ? *plan
                  : planStatement(session.pageHeightMm(), listedAccounts(book, first),
                                  listedAccounts(book, second));
  if (!session.startDocument(documentName)) return run;
  printTwoSectionStatement(session, book.info, report, *run.plan, statementSectionRows(book, first),
                           statementSectionRows(book, second), afterTotal, closing);
  run.ended = session.endDocument();
  return run;
}

// n income accounts 3001 up, each with 1,00, and one expense account.
Book longIncomeBook(int n) {
  // With 1,00 on each income account a carried sum equals the number of rows before it: 54 rows
  // make 54,00. Keep n below 1000, or the numbers run into the expense account at 4000.
  Book book;
  testing::setReportBookInfo(book);
  for (int i = 1; i <= n; ++i) {
    addAccount(book, static_cast<std::int16_t>(3000 + i), AccountType::Income,
               "Tulo " + std::to_string(i))
        .balanceCredit = 100;
  }
  addAccount(book, 4000, AccountType::Expense, "Kulut").balanceDebit = 50;
  return book;
}

// The cases fit a row step of 4.25 mm and a strict comparison. Together the sections take 76.25 mm
// plus the rows: 47 rows make exactly 276 and fail on a 276 mm page, 46 make 271.75 and fit on
// 272. On a page of its own the first section takes 67.75 mm plus its rows, so on A4 51 rows make
// 284.5 and fit while 52 make 288.75 and are carried forward. The second takes 80.5 mm plus its
// rows, so there 48 fit and 49 do not.
TEST(StatementPlanning, SectionsShareAPageOnlyWhenTheyFitStrictly) {
  struct Case {
    const char* name;
    int height, first, second;
    StatementPlan plan;
  } cases[] = {
      {"both empty", 250, 0, 0, {SectionPlan::Together, SectionPlan::Together}},
      {"49 in all on A4", 287, 25, 24, {SectionPlan::Together, SectionPlan::Together}},
      {"50 in all on A4", 287, 50, 0, {SectionPlan::OwnPage, SectionPlan::OwnPage}},
      {"exactly the height is not enough",
       276,
       47,
       0,
       {SectionPlan::OwnPage, SectionPlan::OwnPage}},
      {"a quarter millimetre to spare is enough",
       272,
       46,
       0,
       {SectionPlan::Together, SectionPlan::Together}},
      {"51 and 2 on A4", 287, 51, 2, {SectionPlan::OwnPage, SectionPlan::OwnPage}},
      {"52 first on A4", 287, 52, 0, {SectionPlan::CarryForward, SectionPlan::OwnPage}},
      {"first exactly the height", 276, 49, 0, {SectionPlan::CarryForward, SectionPlan::OwnPage}},
      {"first with a quarter to spare", 272, 48, 10, {SectionPlan::OwnPage, SectionPlan::OwnPage}},
      {"48 second on A4", 287, 2, 48, {SectionPlan::OwnPage, SectionPlan::OwnPage}},
      {"49 second on A4", 287, 2, 49, {SectionPlan::OwnPage, SectionPlan::CarryForward}},
      {"second exactly the height", 276, 10, 46, {SectionPlan::OwnPage, SectionPlan::CarryForward}},
      {"second with a quarter to spare", 272, 10, 45, {SectionPlan::OwnPage, SectionPlan::OwnPage}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(planStatement(c.height, c.first, c.second), c.plan) << c.name;
  }
}

TEST(TwoSectionStatement, SectionsThatFitShareOnePageWithTheClosingStepBelow) {
  testing::DecimalSeparatorScope comma(',');
  testing::ScriptedUi ui;
  platform::ScriptPrinting printing;
  Book book;
  testing::setReportBookInfo(book);
  addAccount(book, 1000, AccountType::Asset, "Pankkitili").balanceDebit = 67000;
  // Neither this account nor the bank account matches a section's type, so they must not show up
  // as rows.
  addAccount(book, 2900, AccountType::Result, "Tilikauden tulos").balanceDebit = 17000;
  addAccount(book, 3000, AccountType::Income, "Jäsenmaksut").balanceCredit = 20000;
  addAccount(book, 4000, AccountType::Expense, "Kahvitarjoilu").balanceDebit = 3000;
  const StatementRun run = runStatement(printing, ui.mainWindow, book, "Tilivakka: tuloslaskelma",
                                        "Tuloslaskelma", kIncome, kExpenses, {}, printResult);
  EXPECT_EQ(run.plan, (StatementPlan{SectionPlan::Together, SectionPlan::Together}));
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(printing.yields(), 2);
  testing::expectGoldenTrace(printing.trace(), "statement_together_closing_step");
}

TEST(TwoSectionStatement, AfterTotalStepFollowsEachTotal) {
  testing::DecimalSeparatorScope comma(',');
  testing::ScriptedUi ui;
  platform::ScriptPrinting printing;
  Book book;
  testing::setReportBookInfo(book);
  addAccount(book, 1000, AccountType::Asset, "Pankkitili").balanceDebit = 67000;
  addAccount(book, 2000, AccountType::Capital, "Oma pääoma").balanceCredit = 50000;
  addAccount(book, 3000, AccountType::Income, "Jäsenmaksut").balanceCredit = 20000;
  const StatementRun run =
      runStatement(printing, ui.mainWindow, book, "Tilivakka: tase", "Tase 31.12.1996",
                   section("VASTAAVAA  ", AccountType::Asset, false, "  VASTAAVAA yhteensä:"_w),
                   section("VASTATTAVAA", AccountType::Capital, true, "VASTATTAVAA yhteensä:"_w),
                   printDoubleRule, {});
  EXPECT_TRUE(run.ended);
  testing::expectGoldenTrace(printing.trace(), "statement_together_after_total_step");
}

TEST(TwoSectionStatement, CarriedForwardSectionBreaksWhereARowReachesTwentyAboveTheBottom) {
  testing::DecimalSeparatorScope comma(',');
  testing::ScriptedUi ui;
  platform::ScriptPrinting printing;
  const Book book = longIncomeBook(55);
  // Row n of the first page stands at 38.25 + 4.25n mm. The limit on A4 is 287 - 20 = 267, so row
  // 53 at 263.5 stays below it and row 54 at 267.75 reaches it and triggers the carry.
  const StatementRun run = runStatement(printing, ui.mainWindow, book, "Tilivakka: tuloslaskelma",
                                        "Tuloslaskelma", kIncome, kExpenses, {}, {});
  EXPECT_EQ(run.plan, (StatementPlan{SectionPlan::CarryForward, SectionPlan::OwnPage}));

  // From the 54th row at 267.75 mm to the 55th, the first under the new page's header.
  const auto& trace = printing.trace();
  const auto from = std::find(trace.begin(), trace.end(), "text 472 3162 left 3054");
  const auto to = std::find(trace.begin(), trace.end(), "text 472 501 left 3055");
  ASSERT_NE(from, trace.end());
  ASSERT_NE(to, trace.end());
  // The row that reaches the limit is still printed, and its amount is part of the carried sum.
  // The rule follows 1 mm below the row and the carry line another 4.25 mm down, at 273 mm. The
  // new page repeats the sum at 38.25 mm, where the first page has the section label, and the next
  // row follows at 42.5.
  EXPECT_EQ(std::vector<std::string>(from, to + 1),
            (std::vector<std::string>{
                "text 472 3162 left 3054",
                "text 708 3162 left Tulo 54",
                "text 1948 3162 right 1,00",
                "line 1653 3174 1948 3174",
                "text 1653 3224 right Siirto:",
                "text 1948 3224 right 54,00",
                "endpage",
                "startpage",
                "font Times New Roman -50 700",
                "text 2303 236 right Tuloslaskelma,   sivu 2",
                "text 236 236 left Kylätoimikunta ry,   tilikausi:  1.1.1996 - 31.12.1996",
                "line 236 259 2303 259",
                "text 472 342 left Tili:",
                "text 708 342 left Tilin nimi:",
                "text 1948 342 right Tilin saldo:",
                "font Times New Roman -46 400",
                "text 1653 451 right Siirto:",
                "text 1948 451 right 54,00",
                "text 472 501 left 3055",
            }));
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "text 1653 3224 right Siirto:"), 1);
  // The second section starts a page of its own, the third.
  const auto pages = testing::tracePages(trace);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[2][2], "text 2303 236 right Tuloslaskelma,   sivu 3");
  // Index 9 is the first line under the header: "startpage", the heading font, title, period,
  // rule, three column titles and the body font come before it.
  EXPECT_EQ(pages[2][9], "text 236 451 left Menot:");
}

TEST(TwoSectionStatement, RowExactlyTwentyAboveTheBottomIsCarriedForward) {
  testing::DecimalSeparatorScope comma(',');
  testing::ScriptedUi ui;
  platform::ScriptPrinting printing;
  printing.setCapabilities({200, 275, 300, 300});
  // Two rows remain after the 51st, so there is something to carry forward. 53 rows would need
  // 67.75 + 225.25 = 293 mm, which is over 275 and makes the plan choose CarryForward.
  const Book book = longIncomeBook(53);
  runStatement(printing, ui.mainWindow, book, "Tilivakka: tuloslaskelma", "Tuloslaskelma", kIncome,
               kExpenses, {}, {});
  // The 51st row stands at 255 mm, H - 20 on the dot.
  const auto& trace = printing.trace();
  const auto row = std::find(trace.begin(), trace.end(), "text 472 3011 left 3051");
  // Covers a missing row as well, since the distance is then 0, and makes row[3] and row[4] safe
  // to read.
  ASSERT_GE(trace.end() - row, 5);
  EXPECT_EQ(row[3], "line 1653 3023 1948 3023");
  EXPECT_EQ(row[4], "text 1653 3073 right Siirto:");
}

TEST(TwoSectionStatement, OwnPageSectionIsNeverCarriedForward) {
  testing::DecimalSeparatorScope comma(',');
  testing::ScriptedUi ui;
  platform::ScriptPrinting printing;
  const Book book = longIncomeBook(60);
  runStatement(printing, ui.mainWindow, book, "Tilivakka: tuloslaskelma", "Tuloslaskelma", kIncome,
               kExpenses, {}, {}, StatementPlan{SectionPlan::OwnPage, SectionPlan::OwnPage});
  // Sixty rows would be planned as CarryForward, so the plan is forced above. The last row stands
  // at 293.25 mm, beyond the 287 mm page, which shows that OwnPage never looks at the bottom.
  const auto& trace = printing.trace();
  EXPECT_EQ(std::count_if(trace.begin(), trace.end(),
                          [](const std::string& line) { return line.ends_with("Siirto:"); }),
            0);
  const auto pages = testing::tracePages(trace);
  ASSERT_EQ(pages.size(), 2u);
  // All 60 rows stay on the first page, the last far below its bottom.
  EXPECT_NE(std::find(pages[0].begin(), pages[0].end(), "text 472 3463 left 3060"), pages[0].end());
  EXPECT_EQ(pages[1][9], "text 236 451 left Menot:");
}

TEST(TwoSectionStatement, OnlyTheEndOfTheDocumentIsChecked) {
  using Call = platform::InjectedFailure::Call;
  struct Case {
    const char* name;
    Call call;
    bool ended;
    const char* afterFailure;  // the trace line that follows the failed call
  } cases[] = {
      // A refused page goes without its header, its rows still drawn.
      {"page start", Call::StartPage, true, "text 236 451 left Tulot:"},
      {"page end", Call::EndPage, true, "startpage"},
      {"document end", Call::EndDocument, false, "released"},
  };
  for (const Case& c : cases) {
    testing::DecimalSeparatorScope comma(',');
    testing::ScriptedUi ui;
    platform::ScriptPrinting printing;
    // Fails the first call of the kind. Two sections on pages of their own give a page end in
    // mid-document, so the second page's "startpage" can follow the failed one.
    printing.failAt({c.call, 1});
    const Book book = longIncomeBook(2);
    const StatementRun run = runStatement(
        printing, ui.mainWindow, book, "Tilivakka: tuloslaskelma", "Tuloslaskelma", kIncome,
        kExpenses, {}, {}, StatementPlan{SectionPlan::OwnPage, SectionPlan::OwnPage});
    EXPECT_EQ(run.ended, c.ended) << c.name;
    // The statement code shows no box by itself; a failed end of document is reported through the
    // return value.
    EXPECT_TRUE(ui.script.messages().empty()) << c.name;
    const auto& trace = printing.trace();
    const auto failed = std::find_if(trace.begin(), trace.end(), [](const std::string& line) {
      return line.ends_with(" failed");
    });
    ASSERT_NE(failed, trace.end()) << c.name;
    // failed[1] is read below, so the failed call must not be the last line.
    ASSERT_NE(failed + 1, trace.end()) << c.name;
    EXPECT_EQ(failed[1], c.afterFailure) << c.name;
    EXPECT_EQ(trace.back(), "released") << c.name;
  }
}

}  // namespace
}  // namespace tilivakka
