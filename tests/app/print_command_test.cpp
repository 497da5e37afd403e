/*
 * Runs the built program as a child process with "--print" and judges it from outside, by exit
 * code, error text and the files it leaves in a temporary folder. The command line tests share one
 * small book text, printed as it stands or damaged to provoke a refusal. The menu test stays in
 * this process instead: it prints through a scripted platform and reads the recorded printing
 * trace and cursor changes.
 */
#include "app/print_command.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "resources/resources.h"
#include "support/book_builder.h"
#include "support/pdf_words.h"
#include "support/process.h"
#include "support/shell_fixture.h"
#include "support/temporary_folder.h"

namespace tilivakka {
namespace {

using testing::runProcess;
using testing::TemporaryFolder;

// A balanced book: opening balances of 10000 on Kassa against 10000 on Oma pääoma, and one receipt
// with 2500 on each side. The refusal test finds its places in this text by the exact spacing and
// line ends, so realigning a column breaks that test.
constexpr const char* kBook =
    "Kerho ry.\r\n1.1.2026\r\n31.12.2026\r\n4\r\n"
    "1000 2       10000           0     0     0 Kassa\r\n"
    "2000 3           0       10000     0     0 Oma pääoma\r\n"
    "2900 4           0           0     0     0 Tilikauden tulos\r\n"
    "3000 0           0           0     0     0 Jäsenmaksut\r\n"
    "1\r\n      1     1  23585 1 Jäsenmaksu\r\n"
    "1  1000        2500           0\r\n2  3000           0        2500\r\n#\r\n";

// Sorted, because a directory iterator gives its entries in no specified order and the result is
// compared with a whole list.
std::vector<std::string> entriesOf(const TemporaryFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(PrintCommand, WritesTheReportAsAPdfWithItsTextsInPlace) {
  if (testing::pdftotextProgram().empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
  TemporaryFolder folder;
  const std::string book = folder.write("kerho.tvk", testing::ansi(kBook));
  for (const auto& [report, title] :
       {std::pair{"tilikartta", "Tilikartta,"}, std::pair{"paivakirja", "Päiväkirja,"},
        std::pair{"paakirja", "Pääkirja,"}, std::pair{"tuloslaskelma", "Tuloslaskelma,"},
        std::pair{"tase", "Tase"},
        std::pair{"alkutase", "Avaava"}}) {
    // Each report gets a file of its own name, so a PDF from an earlier round cannot pass for this
    // one.
    const std::string pdf = folder.file(std::string(report) + ".pdf");
    const auto result = runProcess(TILIVAKKA_BINARY, {"--print", report, book, "--output", pdf});
    ASSERT_EQ(result.exitCode, 0) << report << ": " << result.errors;
    const auto text = testing::readPdfText(pdf);
    ASSERT_TRUE(text.has_value()) << report;
    ASSERT_EQ(text->pages.size(), 1u) << report;
    const auto titles = text->find(title);
    // Exactly one hit on exactly one page: a title printed twice fails as a missing one does.
    ASSERT_EQ(titles.size(), 1u) << report;
    // The header's period line starts 20 mm into the printable area, which starts 5 mm in.
    const auto association = text->find("Kerho");
    ASSERT_FALSE(association.empty()) << report;
    // PDF coordinates are in points, 72 to the inch: 25 mm / 25.4 * 72 is about 70.9, and the
    // tolerance of 1 point is about 0.35 mm.
    EXPECT_NEAR(association[0].xMin, 25 / 25.4 * 72, 1.0) << report;
    // Fails only when all three names are missing, since a report need not show both the accounts
    // and the receipt.
    EXPECT_FALSE(text->find("Kassa").empty() && text->find("Jäsenmaksu").empty() &&
                 text->find("Jäsenmaksut").empty())
        << report;
  }
}

TEST(PrintCommand, ARefusalLeavesNoFileBehind) {
  TemporaryFolder folder;
  std::string unbalanced = kBook;
  // Only the credit opening of account 2000 has 10000 followed by five spaces and a zero, so Kassa
  // keeps its 10000 against 9999 here. Both strings are 17 characters long, which keeps the
  // columns in place.
  unbalanced.replace(unbalanced.find("      10000     0"), 17, "       9999     0");
  // Exit code 1 goes with a book that was read but cannot give the report, 2 with a book that
  // cannot be read. The journal case cuts the text at the receipt count and puts a count of 0
  // there.
  const struct Case {
    const char* name;
    std::string bookBytes;
    const char* report;
    int exitCode;
    const char* message;
  } cases[] = {
      {"uneven openings", unbalanced, "tilikartta", 1, "Tilien alkusaldot eivät ole tasan!"},
      {"no receipts for the journal",
       std::string(kBook).substr(0, std::string(kBook).find("1\r\n      1")) + "0\r\n",
       "paivakirja", 1, "Järjestelmään ei ole syötetty kuitteja!!!"},
      {"an unreadable book", "x", "tilikartta", 2, "Tiedoston lukeminen epäonnistui!!!"},
  };
  for (const auto& c : cases) {
    const std::string book = folder.write("kirja.tvk", testing::ansi(c.bookBytes));
    const auto result = runProcess(
        TILIVAKKA_BINARY, {"--print", c.report, book, "--output", folder.file("ulos.pdf")});
    EXPECT_EQ(result.exitCode, c.exitCode) << c.name;
    EXPECT_NE(result.errors.find(c.message), std::string::npos) << c.name << ": " << result.errors;
    // The folder is shared by the cases and the book is overwritten in each, so its name must be
    // the only entry after every run.
    EXPECT_EQ(entriesOf(folder), std::vector<std::string>{"kirja.tvk"}) << c.name;
  }
}

TEST(PrintCommand, WrongOptionsAreUsageErrors) {
  // No book is written for these runs: 64, the usual exit code for a usage error, has to come from
  // the options alone. Each list has at least two arguments, which the label wrong[1] relies on.
  for (const std::vector<std::string>& wrong :
       {std::vector<std::string>{"--print", "kirja.tvk"},
        {"--print", "tilikartta", "kirja.tvk"},
        {"--print", "kassakirja", "kirja.tvk", "--output", "x.pdf"},
        {"--check", "kirja.tvk", "--output", "x.pdf"},
        {"--check", "--print", "tase", "kirja.tvk"}}) {
    const auto result = runProcess(TILIVAKKA_BINARY, wrong);
    EXPECT_EQ(result.exitCode, 64) << wrong[1];
  }
}

using MenuPrinting = testing::ShellTest;

TEST_F(MenuPrinting, TheReportsPrintFromTheMenuUnderTheWaitCursor) {
  testing::addAccount(book(), 1000, AccountType::Asset, "Kassa", 100);
  testing::addAccount(book(), 2900, AccountType::Result, "Tulos", 0, 100);
  // The journal refuses a book without receipts, so one is entered; its debit and credit of 1 on
  // the same account cancel out.
  testing::addReceipt(book(), {{1000, 1, 0}, {1000, 0, 1}}, "Siirto");
  choose(resources::kCommandCalculate);
  // Counted after the calculation, so that cursor changes made by it are not taken for those of
  // printing.
  const std::size_t cursorsBefore = ui.script.cursorChanges().size();
  choose(resources::kCommandPrintChartOfAccounts);
  choose(resources::kCommandPrintJournal);
  choose(resources::kCommandPrintGeneralLedger);
  choose(resources::kCommandPrintIncomeStatement);
  choose(resources::kCommandPrintBalanceSheet);
  choose(resources::kCommandPrintOpeningBalanceSheet);
  const auto& trace = platform.scriptPrinting().trace();
  EXPECT_NE(std::find(trace.begin(), trace.end(), "startdoc Tilivakka: tilikartta"), trace.end());
  EXPECT_NE(std::find(trace.begin(), trace.end(), "startdoc Tilivakka: päiväkirja"), trace.end());
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "enddoc"), 6);
  // The whole trace entry is compared, coordinates included, so a moved header fails too.
  EXPECT_NE(std::find(trace.begin(), trace.end(), "text 2303 236 right Avaava tase,   sivu 1"),
            trace.end());
  EXPECT_FALSE(platform.scriptPrinting().deviceOpen());
  const auto& cursors = ui.script.cursorChanges();
  // Six reports with at least two changes each, to the wait cursor and back, make 12. Stopping
  // here on failure also keeps back() off an empty list.
  ASSERT_GE(cursors.size(), cursorsBefore + 12);
  EXPECT_EQ(cursors.back(), platform::CursorShape::Arrow);
}

}  // namespace
}  // namespace tilivakka
