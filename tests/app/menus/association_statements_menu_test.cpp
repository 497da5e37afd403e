/*
 * Runs the association statement commands through the shell and checks what they ask, print,
 * preview and save. A test first makes a calculated book, then queues the answers to the question
 * and to the file dialogs, and only then chooses the command, which uses the answers up in order.
 * What was drawn is read from the printing trace, what was said from the list of messages. The
 * previous period comes from a second book file, which must read and balance before anything is
 * printed.
 */
#include "app/menus/association_statements_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/shared/calculated_book.h"
#include "export/association_csv.h"
#include "reports/report_catalogue.h"
#include "resources/resource_ids.h"
#include "support/ansi.h"
#include "support/book_builder.h"
#include "support/shell_fixture.h"
#include "support/unix_only.h"

namespace tilivakka {
namespace {

namespace ids = resources;
using platform::MessageAnswer;

constexpr const char* kQuestion = "Tulostetaanko edellisen tilikauden luvut rinnalle?";

// Amounts are in pennies. Kassa opens at 8000 against the same capital, and the one receipt adds
// 2000, so the calculated balance is 10000: the 100,00 looked for in the previous period's column.
constexpr const char* kPreviousBook =
    "Kerho ry.\r\n1.1.2025\r\n31.12.2025\r\n4\r\n"
    "1000 2        8000           0     0     0 Kassa\r\n"
    "2000 3           0        8000     0     0 Oma\r\n"
    "2900 4           0           0     0     0 Tilikauden tulos\r\n"
    "3100 0           0           0     0     0 Lahjoitukset\r\n"
    "1\r\n      1     1  23220 1 Lahjoitus\r\n"
    "1  1000        2000           0\r\n2  3100           0        2000\r\n#\r\n";

class AssociationStatementsMenu : public testing::ShellTest {
 protected:
  // A calculated book of the period 1.1.2026 - 31.12.2026 with one membership fee.
  void calculatedBook() {
    book().info.periodStart = "1.1.2026";
    book().info.periodEnd = "31.12.2026";
    testing::addAccount(book(), 1000, AccountType::Asset, "Kassa", 100);
    testing::addAccount(book(), 2000, AccountType::Capital, "Oma", 0, 100);
    testing::addAccount(book(), 2900, AccountType::Result, "Tulos");
    testing::addAccount(book(), 3000, AccountType::Income, "Jäsenmaksut");
    testing::addReceipt(book(), {{1000, 2500}, {3000, 0, 2500}}, "Jäsenmaksu");
    // This command shows a message of its own, so a test that counts messages after
    // calculatedBook() starts from one.
    choose(ids::kCommandCalculate);
    ASSERT_TRUE(book().balancesCalculated);
  }

  // One list grows over all the commands of a test. A line found in it may come from an earlier
  // command, and a state to compare with later has to be copied.
  const std::vector<std::string>& trace() { return platform.scriptPrinting().trace(); }
  bool traced(const std::string& line) {
    return std::find(trace().begin(), trace().end(), line) != trace().end();
  }
  // The column heading of the previous period, at 195 mm.
  bool printedThePreviousPeriod() { return traced("text 2303 392 right 31.12.2025"); }
};

TEST_F(AssociationStatementsMenu, ARefusalStopsTheCommandBeforeTheQuestion) {
  for (const int command :
       {ids::kCommandAssociationIncomeStatement, ids::kCommandAssociationBalanceSheet}) {
    choose(command);
    EXPECT_EQ(messageTexts().back(), "Järjestelmään ei ole syötetty tilejä!!!") << command;
  }
  // One refusal for each command and nothing more: the question would have been a further message.
  EXPECT_EQ(messageTexts().size(), 2u);
  EXPECT_TRUE(trace().empty());
}

TEST_F(AssociationStatementsMenu, AnUncalculatedBookIsCalculatedForTheStatementAndKeepsItsFlags) {
  calculatedBook();
  testing::addReceipt(book(), {{1000, 500}, {3000, 0, 500}}, "Jäsenmaksu");
  // The balances still lack the new receipt, and with the flag down the command has to calculate
  // before it can print.
  book().balancesCalculated = false;
  ui.script.answer(MessageAnswer::No);
  choose(ids::kCommandAssociationIncomeStatement);
  EXPECT_EQ(lastMessage().text, kQuestion);
  // The second fee is in the figures: 25,00 and 5,00.
  EXPECT_TRUE(traced("startdoc Tilivakka: tuloslaskelma (yhdistys)"));
  EXPECT_FALSE(book().balancesCalculated);
  // Accounts are counted from 1, so index 4 is the income account. Had the calculation been done
  // on the book itself, 2500 + 500 = 3000 would stand here.
  EXPECT_EQ(book().accounts[4].balanceCredit, 2500) << "the book's own figures stay as they were";
}

TEST_F(AssociationStatementsMenu, NoPrintsThisPeriodAlone) {
  calculatedBook();
  ui.script.answer(MessageAnswer::No);
  choose(ids::kCommandAssociationIncomeStatement);
  EXPECT_EQ(lastMessage().text, kQuestion);
  EXPECT_EQ(lastMessage().caption, "Tuloslaskelma (yhdistys)");
  EXPECT_EQ(lastMessage().buttons, platform::MessageButtons::YesNo);
  EXPECT_TRUE(platform.fileDialogsShown().empty());
  EXPECT_TRUE(traced("startdoc Tilivakka: tuloslaskelma (yhdistys)"));
  EXPECT_TRUE(traced("text 1948 392 right 31.12.2026"));
  EXPECT_FALSE(printedThePreviousPeriod());
  EXPECT_EQ(ui.script.cursorChanges().back(), platform::CursorShape::Arrow);
}

TEST_F(AssociationStatementsMenu, YesPrintsThePreviousBookChosenBeside) {
  calculatedBook();
  const std::string previous = folder.write("edellinen.tvk", testing::ansi(kPreviousBook));
  ui.script.answer(MessageAnswer::Yes);
  platform.answerFileDialog(previous);
  choose(ids::kCommandAssociationBalanceSheet);
  EXPECT_EQ(platform.fileDialogsShown().size(), 1u);
  EXPECT_TRUE(traced("startdoc Tilivakka: tase (yhdistys)"));
  EXPECT_TRUE(printedThePreviousPeriod());
  EXPECT_TRUE(traced("text 2303 499 right 100,00")) << "Kassa of the previous period";
  EXPECT_FALSE(platform.scriptPrinting().deviceOpen());
  // The book chosen is only read: the main window's book and its file stay as they were.
  EXPECT_EQ(book().accountCount(), 4);
  EXPECT_TRUE(book().untitled);
}

TEST_F(AssociationStatementsMenu, ACancelledOpenDialogPrintsWithoutThePreviousPeriod) {
  calculatedBook();
  ui.script.answer(MessageAnswer::Yes);
  // An empty answer is the user's cancel. The command then goes on as it does after No instead of
  // stopping.
  platform.answerFileDialog(std::nullopt);
  choose(ids::kCommandAssociationIncomeStatement);
  EXPECT_TRUE(traced("enddoc"));
  EXPECT_FALSE(printedThePreviousPeriod());
}

TEST_F(AssociationStatementsMenu, ARefusedPreviousBookShowsItsRefusalAndPrintsNothing) {
  std::string uneven = kPreviousBook;
  // The text matches first on the line of account 2000, because on the line of 1000 more spaces
  // follow the amount. The credit opening falls to 7999 against 8000, hence 0,01 in the message.
  // Both texts are 18 characters long, so the line keeps its columns.
  uneven.replace(uneven.find("        8000     0"), 18, "        7999     0");
  const struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"unreadable", "x", "Tiedoston lukeminen epäonnistui!!!"},
      {"uneven openings", uneven, "Tilien alkusaldot eivät ole tasan!\nVirhe on 0,01 mk."},
  };
  calculatedBook();
  for (const Case& c : cases) {
    const std::string previous = folder.write("edellinen.tvk", testing::ansi(c.bytes));
    ui.script.answer(MessageAnswer::Yes);
    platform.answerFileDialog(previous);
    choose(ids::kCommandAssociationIncomeStatement);
    EXPECT_EQ(messageTexts().back(), c.message) << c.name;
    EXPECT_TRUE(trace().empty()) << c.name;
  }
}

TEST_F(AssociationStatementsMenu, EachWayOutRefusesAsTheCalculationDoesBeforeAnythingElse) {
  calculatedBook();
  book().accounts[3].type = static_cast<std::int16_t>(AccountType::Capital);  // no result account
  book().balancesCalculated = false;
  // Each way out has two commands in a row, the income statement first and the balance sheet as
  // the next number.
  for (const int command :
       {ids::kCommandAssociationPreviewFirst, ids::kCommandAssociationPreviewFirst + 1,
        ids::kCommandAssociationPdfFirst, ids::kCommandAssociationPdfFirst + 1,
        ids::kCommandAssociationCsvFirst, ids::kCommandAssociationCsvFirst + 1}) {
    choose(command);
    EXPECT_EQ(messageTexts().back(),
              "Tiedostossa pitää olla yksi tulostili\ntämän tilikauden tulosta varten.")
        << command;
  }
  // The count is 1 from the calculation and 1 from each of the six commands; a question anywhere
  // would raise it.
  EXPECT_EQ(messageTexts().size(), 7u) << "Laske's note, then no question, no dialog";
  EXPECT_TRUE(platform.fileDialogsShown().empty());
  EXPECT_TRUE(platform.scriptPrinting().previewsShown().empty());
}

TEST_F(AssociationStatementsMenu, ThePreviewDrawsTheStatementAsItPrintsBesideThePreviousPeriod) {
  calculatedBook();
  const std::string previous = folder.write("edellinen.tvk", testing::ansi(kPreviousBook));
  ui.script.answer(MessageAnswer::Yes);
  platform.answerFileDialog(previous);
  choose(ids::kCommandAssociationPreviewFirst + 1);
  EXPECT_EQ(platform.scriptPrinting().previewsShown(),
            std::vector<std::string>{"Esikatselu: Tase (yhdistys)"});
  const std::vector<std::string> previewed = trace();
  ASSERT_FALSE(previewed.empty());
  EXPECT_EQ(previewed.front(), "preview Esikatselu: Tase (yhdistys)");
  EXPECT_TRUE(printedThePreviousPeriod());
  EXPECT_EQ(platform.scriptPrinting().dialogsShown(), 0) << "no Print dialog";

  // The second command asks again and opens the dialog again, so the same two answers are queued
  // once more.
  ui.script.answer(MessageAnswer::Yes);
  platform.answerFileDialog(previous);
  choose(ids::kCommandAssociationBalanceSheet);
  // The preview's first entry is its own heading and is left out. The print's entries start where
  // the copy ended: with 10 entries copied, indexes 1 to 9 are compared with the trace from index
  // 10 on.
  EXPECT_EQ(std::vector<std::string>(previewed.begin() + 1, previewed.end()),
            std::vector<std::string>(trace().begin() + static_cast<long>(previewed.size()),
                                     trace().end()))
      << "the same drawing as the print";
}

TEST_F(AssociationStatementsMenu, ThePdfAndCsvFilesAreTheBatchCommandsFiles) {
  calculatedBook();
  const std::string previous = folder.write("edellinen.tvk", testing::ansi(kPreviousBook));
  CalculatedBook previousBook = readCalculatedBook(previous);
  ASSERT_TRUE(previousBook.book.ok());

  // The answers follow the steps of the command: the question, the dialog for the previous book,
  // then the dialog for the file to write.
  ui.script.answer(MessageAnswer::Yes);
  platform.answerFileDialog(previous);
  const std::string csv = folder.file("tulos.csv");
  platform.answerFileDialog(csv);
  choose(ids::kCommandAssociationCsvFirst);
  // The expected bytes come from the exporter given the same two books, so the menu is held to its
  // output and not to a text repeated here.
  const Result<std::string> expected =
      exportAssociationCsv(book(), &previousBook.book.value(), "tuloslaskelma-yhdistys");
  ASSERT_TRUE(expected.ok());
  EXPECT_EQ(testing::TemporaryFolder::read(csv), expected.value());
  EXPECT_EQ(platform.fileDialogSettings().back().proposedPath,
            folder.file("malliyhdistys-ry-tuloslaskelma-yhdistys.csv"));
  EXPECT_EQ(messageTexts().back(), "Tiedosto tulos.csv on talletettu.");

  // After No there is no book to open, so the single file answer goes to the dialog for the PDF.
  ui.script.answer(MessageAnswer::No);
  const std::string pdf = folder.file("tase.pdf");
  platform.answerFileDialog(pdf);
  choose(ids::kCommandAssociationPdfFirst + 1);
  EXPECT_EQ(testing::TemporaryFolder::read(pdf).substr(0, 5), "%PDF-");
  EXPECT_EQ(platform.fileDialogSettings().back().fileTypePattern, "*.pdf");
  EXPECT_EQ(messageTexts().back(), "Tiedosto tase.pdf on talletettu (1 sivu).");
  EXPECT_EQ(platform.scriptPrinting().dialogsShown(), 0) << "no Print dialog";
}

TEST_F(AssociationStatementsMenu, TheStatementsAreNotInTheReportCatalogue) {
  EXPECT_EQ(findReportByCommand(ids::kCommandAssociationIncomeStatement), nullptr);
  EXPECT_EQ(findReportByCommand(ids::kCommandAssociationBalanceSheet), nullptr);
  Shell shell = procedure.shell();
  // A command of the ordinary reports gives false and no message, which tells the caller that it
  // was not handled here.
  EXPECT_FALSE(runAssociationStatementCommand(shell, SettingsFile(folder.file("KOLMU.INI")),
                                              ids::kCommandPrintIncomeStatement));
  EXPECT_TRUE(ui.script.messages().empty());
}

}  // namespace
}  // namespace tilivakka
