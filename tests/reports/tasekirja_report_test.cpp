/*
 * Prints the tasekirja to a recording print device and checks the trace it leaves. The book
 * builders fill in a book and pass it through the balance calculation, sourcesOf bundles it with
 * the details, and print runs the report and hands back the device's lines. Most checks read those
 * lines, against golden files or for single texts and page numbers; the last two tests look
 * instead at how a run is refused before the dialog or stopped by a failing device call.
 * Expectations about amounts need the decimal separator fixed before printing, which the tests do
 * themselves.
 */
#include "reports/tasekirja_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/balance_calculation.h"
#include "file/book_file.h"
#include "platform/script/script_printing.h"
#include "print_trace.h"
#include "support/book_builder.h"
#include "support/decimal_separator_scope.h"
#include "support/scripted_ui.h"
#include "yearend/next_period.h"

namespace tilivakka {
namespace {

using testing::addAccount;
using testing::addReceipt;
using Trace = std::vector<std::string>;

// The opening balances are checked first, then the sums calculated. A failure is recorded but does
// not end the test, since a function that returns a value cannot use ASSERT; the book comes back
// either way.
Book calculated(Book book) {
  EXPECT_TRUE(checkOpeningBalances(book).ok());
  EXPECT_TRUE(calculateBalances(book).ok());
  return book;
}

// The calculation's worked example as the year 2026, and the year before it that opened it.
Book workedExample() {
  Book book = testing::calculationWorkedExample();
  book.info.associationName = testing::ansi("Kylätoimikunta ry");
  book.info.periodStart = "1.1.2026";
  book.info.periodEnd = "31.12.2026";
  // Receipts are counted from 1. Their dates are moved into 2026 so that they fall inside the
  // period set above.
  book.receipts[1].date = packDate(15, 3, 2026);
  book.receipts[2].date = packDate(20, 3, 2026);
  return calculated(std::move(book));
}

Book readBook(const std::string& relativePath) {
  Book book;
  const std::string path = std::string(TILIVAKKA_SOURCE_DIR) + "/" + relativePath;
  // The path is put in the failure message because the caller goes on with whatever book was read.
  EXPECT_TRUE(readBookFile(book, path).ok()) << path;
  return book;
}

// The shipped chart with a year of receipts; the previous year had a deficit and the later one
// opens from its closing balances.
Book shippedChartYear(bool previousYear) {
  Book book = readBook("src/resources/templates/yhdistys-tilikartta.tvk");
  book.info.associationName = testing::ansi("Mäntylän kyläyhdistys ry");
  book.info.periodStart = previousYear ? "1.1.2025" : "1.1.2026";
  book.info.periodEnd = previousYear ? "31.12.2025" : "31.12.2026";
  // The later opening follows from the earlier year, in cents: 1910 ends at 500000 + 80000 -
  // 136000 = 444000 and 1900 at 25000 - 8000 = 17000, together 461000. The capital side agrees:
  // income 105000 less expenses 144000 is a deficit of 39000, and 500000 - 39000 = 461000. The
  // whole sum opens on 1910, so 1900 starts from zero. Change a receipt shared by both years and
  // these figures must change too.
  findAccount(book, 1910)->openingDebit = previousYear ? 500000 : 461000;
  findAccount(book, 2050)->openingCredit = previousYear ? 500000 : 461000;
  const int year = previousYear ? 2025 : 2026;
  addReceipt(book, {{1910, 80000}, {5000, 0, 80000}}, "Jäsenmaksut", packDate(31, 3, year));
  addReceipt(book, {{1900, 25000}, {3100, 0, 25000}}, "Kesäjuhla", packDate(20, 6, year));
  addReceipt(book, {{4300, 8000}, {1900, 0, 8000}}, "Kesäjuhlan kulut", packDate(21, 6, year));
  addReceipt(book, {{4500, 136000}, {1910, 0, 136000}}, "Tilavuokra", packDate(1, 9, year));
  // These receipts give the later year a surplus: income 157000 less expenses 144000 is 13000.
  // They also leave 1500 open at 2000 and bring 1910 to 461000 + 80000 - 136000 + 50000 = 455000.
  if (!previousYear) {
    addReceipt(book, {{1910, 50000}, {7000, 0, 50000}}, "Kunnan avustus", packDate(1, 10, year));
    addReceipt(book, {{1500, 2000}, {5000, 0, 2000}}, "Jäsenmaksu avoinna", packDate(1, 12, year));
  }
  return calculated(std::move(book));
}

// Starts from the details a new tasekirja gets and relies on their holding at least one note,
// whose text is filled in before a second note is added. Texts with letters outside ASCII go
// through ansi.
TasekirjaDetails wholeDetails() {
  TasekirjaDetails details = newTasekirjaDetails();
  details.businessId = "1234567-8";
  details.homeTown = testing::ansi("Mäntylä");
  details.board = {{"Aino Virtanen", "puheenjohtaja"},
                   {"Eero Laine", "rahastonhoitaja"},
                   {"Liisa Koski", testing::ansi("jäsen")}};
  details.auditorName = "Matti Salo";
  details.personnel = 0;
  details.previousPersonnel = 0;
  details.notes[0].text = testing::ansi("Yhdistyksellä ei ole vakuuksia eikä vastuusitoumuksia.");
  details.notes.push_back({testing::ansi("Lähipiirilainat"), "Ei lainoja."});
  details.booksKeptAt = testing::ansi("Rahastonhoitajan luona, Kylätie 1, Mäntylä");
  return details;
}

// A null previous means that no earlier year is given. Callers keep the books and details in named
// locals until printing is over, since previous is handed on as a pointer.
TasekirjaSources sourcesOf(const Book& book, const Book* previous, const TasekirjaDetails& details,
                           std::vector<StatementBalance> statements = {}, int imported = 0) {
  return {book, previous, details, std::move(statements), imported, {}};
}

// Uses the device's default capabilities and expects the run to show no message. The decimal
// separator is left to the caller.
Trace print(const TasekirjaSources& sources, TasekirjaPart part = TasekirjaPart::Whole) {
  testing::ScriptedUi ui;
  platform::ScriptPrinting printing;
  platform::passes(ui.mainWindow, printTasekirja(sources, part, printing, ui.mainWindow));
  EXPECT_TRUE(ui.script.messages().empty());
  return printing.trace();
}

TEST(TasekirjaReport, GoldenTraces) {
  // Must be in force before the first print, or the amounts in the traces would depend on the
  // machine's settings.
  testing::DecimalSeparatorScope comma(',');
  const Book example = workedExample();
  Book sample = calculated(readBook("examples/malliyhdistys.tvk"));
  const Book shippedPrevious = shippedChartYear(true);
  const Book shipped = shippedChartYear(false);
  const TasekirjaDetails none = newTasekirjaDetails();
  const TasekirjaDetails whole = wholeDetails();
  TasekirjaDetails small = whole;
  small.sizeClass = SizeClass::Small;
  small.auditorKind = AuditorKind::Tilintarkastaja;
  const struct Case {
    const char* golden;
    TasekirjaSources sources;
    TasekirjaPart part;
  } cases[] = {
      {"tasekirja_worked_example_no_details", sourcesOf(example, nullptr, none),
       TasekirjaPart::Whole},
      {"tasekirja_example_book", sourcesOf(sample, nullptr, whole), TasekirjaPart::Whole},
      {"tasekirja_shipped_chart_beside_previous",
       sourcesOf(shipped, &shippedPrevious, small, {{1910, packDate(31, 12, 2026), 455000}}, 2),
       TasekirjaPart::Whole},
      {"tase_erittelyt_shipped_chart", sourcesOf(shipped, nullptr, whole),
       TasekirjaPart::Itemisations},
  };
  // A golden file that differs or cannot be opened fails its own case and the loop goes on, so one
  // run reports on all the cases. The statement balance of 455000 in the third case equals the
  // closing balance of 1910 in shippedChartYear(false).
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    testing::expectGoldenTrace(print(c.sources, c.part), c.golden);
  }
}

// Every page but the cover says which it is of how many, and the contents where each part is.
TEST(TasekirjaReport, PagesAreNumberedOfTheirCountAndTheContentsFindTheParts) {
  testing::DecimalSeparatorScope comma(',');
  const Book shippedPrevious = shippedChartYear(true);
  const Book shipped = shippedChartYear(false);
  const TasekirjaDetails details = wholeDetails();
  for (const TasekirjaPart part : {TasekirjaPart::Whole, TasekirjaPart::Itemisations}) {
    const TasekirjaSources sources = sourcesOf(shipped, &shippedPrevious, details);
    std::vector<TasekirjaContentsEntry> contents;
    // Lays the same sources out for a page height of 287 mm and collects the contents entries. Its
    // page count has to equal the number of pages print really produces.
    const Result<PageSketch> sketch = sketchTasekirja(sources, part, 287, &contents);
    ASSERT_TRUE(sketch.ok());
    const std::vector<Trace> pages = testing::tracePages(print(sources, part));
    ASSERT_EQ(static_cast<int>(pages.size()), sketch.value().pageCount());
    const bool whole = part == TasekirjaPart::Whole;
    // Stops the test before the page lookups below, which read the contents from pages[1] in the
    // whole tasekirja.
    ASSERT_GT(pages.size(), whole ? 7u : 0u);
    const std::string count = " (" + std::to_string(pages.size()) + ")";
    for (std::size_t p = 0; p < pages.size(); ++p) {
      const std::string number = "Sivu " + std::to_string(p + 1) + count;
      const bool numbered = testing::contains(pages[p], "text 2303 236 right " + number);
      // The cover is the first page of the whole tasekirja and must carry no number; the
      // itemisations printed alone have no cover, so there page 1 is numbered as well.
      EXPECT_EQ(numbered, !(whole && p == 0)) << number;
    }
    ASSERT_EQ(contents.size(), whole ? 6u : 1u);
    for (const TasekirjaContentsEntry& entry : contents) {
      // Entry pages count from 1 and the vector from 0. With at, a page number outside the trace
      // fails the test instead of reading past the end.
      const Trace& page = pages.at(static_cast<std::size_t>(entry.page - 1));
      const std::string title = windows1252ToUtf8(entry.title);
      // Entry titles are Windows-1252 while the trace is compared as UTF-8, hence the conversion.
      // The heading is sought without any bracketed ending: "A (B)" is looked for as "A", and a
      // title without " (" is kept whole.
      const std::string shown = title.substr(0, title.find(" ("));
      EXPECT_TRUE(std::any_of(
          page.begin(), page.end(),
          [&](const std::string& line) { return line.find("left " + shown) != std::string::npos; }))
          << title << " on page " << entry.page;
      if (whole) {
        EXPECT_TRUE(std::any_of(pages[1].begin(), pages[1].end(), [&](const std::string& line) {
          return line.ends_with("right " + std::to_string(entry.page));
        })) << title;
      }
    }
  }
}

// Runs the same book with two pairs of size class and auditor. The rules and the marking may end a
// longer line, but the role must be the whole of a left-aligned text.
TEST(TasekirjaReport, TheWordingFollowsTheSizeClassAndTheAuditor) {
  const Book book = workedExample();
  const struct Case {
    SizeClass size;
    AuditorKind auditor;
    const char* rules;
    const char* marking;
    const char* role;
  } cases[] = {
      {SizeClass::Micro, AuditorKind::Toiminnantarkastaja, "mikroyrityssäännösten mukaisesti.",
       "Suoritetusta toiminnantarkastuksesta on tänään annettu kertomus.", "toiminnantarkastaja"},
      {SizeClass::Small, AuditorKind::Tilintarkastaja, "pienyrityssäännösten mukaisesti.",
       "Suoritetusta tilintarkastuksesta on tänään annettu kertomus.", "tilintarkastaja"},
  };
  for (const Case& c : cases) {
    TasekirjaDetails details = wholeDetails();
    details.sizeClass = c.size;
    details.auditorKind = c.auditor;
    const Trace trace = print(sourcesOf(book, nullptr, details));
    const auto has = [&trace](const std::string& ending) {
      return std::any_of(trace.begin(), trace.end(),
                         [&](const std::string& line) { return line.ends_with(ending); });
    };
    EXPECT_TRUE(has(c.rules)) << c.rules;
    EXPECT_TRUE(has(c.marking)) << c.marking;
    EXPECT_TRUE(has("left " + std::string(c.role))) << c.role;
    // Ten years after the period's end, 31.12.2026, whichever size class is chosen.
    EXPECT_TRUE(has("left Säilytettävä vähintään 31.12.2036 saakka"));
  }
}

TEST(TasekirjaReport, PeriodTextsThatAreNoDatesAreRefusedBeforeThePrintDialog) {
  Book book = workedExample();
  // Replaced after the balances are calculated, so the book is otherwise ready to print.
  book.info.periodEnd = "vuoden loppu";
  testing::ScriptedUi ui;
  platform::ScriptPrinting printing;
  const TasekirjaDetails details;
  // The result is kept here, not given to platform::passes, so that the refusal's own text can be
  // read. It has to mention "Yleistiedot", and no print dialog may have been shown by then.
  const Result<void> printed = printTasekirja(sourcesOf(book, nullptr, details),
                                              TasekirjaPart::Whole, printing, ui.mainWindow);
  ASSERT_FALSE(printed.ok());
  EXPECT_NE(windows1252ToUtf8(printed.refusal().text).find("Yleistiedot"), std::string::npos);
  EXPECT_EQ(printing.dialogsShown(), 0);
}

TEST(TasekirjaReport, CheckedFailuresShowTheTasekirjasMessage) {
  using Call = platform::InjectedFailure::Call;
  const Book book = workedExample();
  const TasekirjaDetails details;
  // Each call fails at its first occurrence, on a fresh device and window, so that messages and
  // traces do not mix between rounds. A refused StartPage stops this report, whereas the general
  // ledger prints on after one.
  for (const Call call : {Call::StartDocument, Call::StartPage, Call::EndDocument}) {
    const std::string name = "call " + std::to_string(static_cast<int>(call));
    testing::ScriptedUi ui;
    platform::ScriptPrinting printing;
    printing.failAt({call, 1});
    platform::passes(ui.mainWindow, printTasekirja(sourcesOf(book, nullptr, details),
                                                   TasekirjaPart::Whole, printing, ui.mainWindow));
    testing::expectStoppedAtFailure(ui, printing, "Tasekirjan tulostus epäonnistui.", name);
  }
}

}  // namespace
}  // namespace tilivakka
