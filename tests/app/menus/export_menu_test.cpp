/*
 * Compares the preview, PDF and CSV commands with the other ways to the same reports: the print
 * program, the print commands and the CSV export. Three tables list the commands, and the fixture
 * offers either a saved example book or a small one never saved, both calculated. Further tests
 * follow the save dialog: the name and folder it proposes, what a cancel, an existing file or a
 * failed write leaves behind, and which folder is remembered. Answers to dialogs and message boxes
 * are queued before the command that asks for them.
 */
#include "app/menus/export_menu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <tuple>

#include "app/commands/print_command.h"
#include "app/shared/report_pdf.h"
#include "export/csv_export.h"
#include "file/path_names.h"
#include "model/windows1252.h"
#include "platform/console/console_window.h"
#include "resources/resource_ids.h"
#include "support/book_builder.h"
#include "support/pdf_words.h"
#include "support/shell_fixture.h"
#include "support/unix_only.h"

namespace tilivakka {
namespace {

namespace ids = resources;
using platform::MessageAnswer;
using testing::addAccount;
using testing::addReceipt;
using testing::TemporaryFolder;

// Lies in the source tree, so the tests copy its bytes to their own folder and open the copy,
// never this file.
const std::string kExampleBook = std::string(TILIVAKKA_SOURCE_DIR) + "/examples/malliyhdistys.tvk";

// A page's words with their boxes in hundredths of a point: what must be the same in two files.
using PlacedWords = std::vector<std::tuple<std::string, long, long, long, long>>;

// Rounding to whole hundredths lets the boxes be compared exactly: 56.693 points becomes 5669, and
// a smaller difference between two files is not seen. Pages count from 1.
PlacedWords wordsOfPage(const testing::PdfText& text, int page) {
  PlacedWords placed;
  for (const testing::PdfWord& word : text.words) {
    if (word.page != page) continue;
    placed.emplace_back(word.text, std::lround(word.xMin * 100), std::lround(word.yMin * 100),
                        std::lround(word.xMax * 100), std::lround(word.yMax * 100));
  }
  return placed;
}

// Every command of the menu with the report or file it makes and the command of "Tulosteet"
// whose guard it shares.
struct MenuCommand {
  int command;
  // Serves twice: as the name by which the print and export functions know the report, and as the
  // ending of the file name that the save dialog proposes.
  const char* name;
  int printCommand;
};

// The offsets follow the same order of reports in all three tables. Tests below use them directly,
// so + 3 is the general ledger and + 5 the balance sheet, whichever kind of command it is.
constexpr MenuCommand kPreviews[] = {
    {ids::kCommandPreviewFirst + 0, "alkutase", ids::kCommandPrintOpeningBalanceSheet},
    {ids::kCommandPreviewFirst + 1, "tilikartta", ids::kCommandPrintChartOfAccounts},
    {ids::kCommandPreviewFirst + 2, "paivakirja", ids::kCommandPrintJournal},
    {ids::kCommandPreviewFirst + 3, "paakirja", ids::kCommandPrintGeneralLedger},
    {ids::kCommandPreviewFirst + 4, "tuloslaskelma", ids::kCommandPrintIncomeStatement},
    {ids::kCommandPreviewFirst + 5, "tase", ids::kCommandPrintBalanceSheet},
};
constexpr MenuCommand kPdfs[] = {
    {ids::kCommandPdfFirst + 0, "alkutase", ids::kCommandPrintOpeningBalanceSheet},
    {ids::kCommandPdfFirst + 1, "tilikartta", ids::kCommandPrintChartOfAccounts},
    {ids::kCommandPdfFirst + 2, "paivakirja", ids::kCommandPrintJournal},
    {ids::kCommandPdfFirst + 3, "paakirja", ids::kCommandPrintGeneralLedger},
    {ids::kCommandPdfFirst + 4, "tuloslaskelma", ids::kCommandPrintIncomeStatement},
    {ids::kCommandPdfFirst + 5, "tase", ids::kCommandPrintBalanceSheet},
    // The archive stops at the first report in the catalogue's order that refuses.
    {ids::kCommandPdfAllReports, "kaikki", ids::kCommandPrintOpeningBalanceSheet},
};
// Unlike the PDFs there is no file of all reports here. The last row is an export of its own with
// no preview or PDF beside it.
constexpr MenuCommand kCsvs[] = {
    {ids::kCommandCsvFirst + 0, "alkutase", ids::kCommandPrintOpeningBalanceSheet},
    {ids::kCommandCsvFirst + 1, "tilikartta", ids::kCommandPrintChartOfAccounts},
    {ids::kCommandCsvFirst + 2, "paivakirja", ids::kCommandPrintJournal},
    {ids::kCommandCsvFirst + 3, "paakirja", ids::kCommandPrintGeneralLedger},
    {ids::kCommandCsvFirst + 4, "tuloslaskelma", ids::kCommandPrintIncomeStatement},
    {ids::kCommandCsvFirst + 5, "tase", ids::kCommandPrintBalanceSheet},
    // Every receipt with its lines: what the journal needs.
    {ids::kCommandCsvReceipts, "kuitit", ids::kCommandPrintJournal},
};

// Tests choose between a book that has a file and one that has none, because the proposed folder
// and name depend on it.
class ExportMenu : public testing::ShellTest {
 protected:
  // The example book from a file of the test's folder, calculated.
  void openExampleBook(const std::string& name = "malliyhdistys.tvk") {
    // A folder of its own keeps the book apart from the test's folder, where the file dialogs
    // start, so a proposal shows which of the two it came from.
    std::filesystem::create_directories(folder.file("kirjat"));
    bookPath = folder.write("kirjat/" + name, TemporaryFolder::read(kExampleBook));
    Shell shell = procedure.shell();
    openBookFile(shell, bookPath);
    // The print commands refuse a book whose balances are not calculated, and opening a file does
    // not calculate them.
    choose(ids::kCommandCalculate);
  }
  // A new book with an account pair and a receipt, calculated.
  void makeSmallBook() {
    // The capitals, the spaces and the ä matter: the proposed file names must turn this into
    // "kylan-kerho-ry".
    book().info.associationName = "Kylän Kerho ry"_w;
    addAccount(book(), 1000, AccountType::Asset, "Kassa", 100);
    addAccount(book(), 2000, AccountType::Capital, "Oma pääoma", 0, 100);
    // The calculation refuses a book that has no result account, so it is needed even though
    // nothing is posted to it here.
    addAccount(book(), 2900, AccountType::Result, "Tulos");
    addAccount(book(), 3000, AccountType::Income, "Jäsenmaksut");
    // 2500 in debit on 1000 and 2500 in credit on 3000, so the receipt balances like the opening
    // balances of 100 against 100.
    addReceipt(book(), {{1000, 2500, 0}, {3000, 0, 2500}}, "Jäsenmaksu", 23585);
    choose(ids::kCommandCalculate);
  }
  // There must be a message already: back() of an empty list is undefined. Tests that expect none
  // compare the count or the texts instead.
  const platform::ShownMessage& lastMessage() const { return ui.script.messages().back(); }
  std::size_t messageCount() const { return ui.script.messages().size(); }
  // The messages hold Windows-1252 while the literals here are UTF-8, so texts with ä or ö match
  // only after the conversion.
  std::string lastMessageText() const { return windows1252ToUtf8(lastMessage().text); }
  std::string settingsText() const {
    // A settings file that was never written gives an empty text, which is how tests see that
    // nothing was remembered.
    const std::string path = folder.file("KOLMU.INI");
    return std::filesystem::exists(path) ? TemporaryFolder::read(path) : "";
  }

  std::string bookPath;
};

TEST_F(ExportMenu, EveryPdfIsThePdfThatPrintMakesWithItsPagesTold) {
  // The words and their places are read with that program, so without it there is nothing to
  // compare.
  if (testing::pdftotextProgram().empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
  openExampleBook();
  // Swallows what the print program says. It is declared before the console that writes to it, so
  // it is closed after the console is gone.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> quiet(std::fopen("/dev/null", "w"), std::fclose);
  platform::ConsoleWindow console(quiet.get(), quiet.get());
  for (const MenuCommand& c : kPdfs) {
    // The "vie-" is not in the proposed name, so the file can only be here if the answer of the
    // dialog was used.
    const std::string path = folder.file(std::string("kirjat/vie-") + c.name + ".pdf");
    platform.answerFileDialog(path);
    choose(c.command);
    const std::string printed = folder.file(std::string("print-") + c.name + ".pdf");
    // Reads the book from its file and not from the shell, so the two PDFs are made independently
    // of each other.
    ASSERT_EQ(runPrint(c.name, bookPath, printed, console), 0) << c.name;

    const platform::FileDialogSettings& dialog = platform.fileDialogSettings().back();
    EXPECT_EQ(dialog.proposedPath,
              folder.file(std::string("kirjat/malliyhdistys-") + c.name + ".pdf"))
        << c.name;
    EXPECT_EQ(dialog.fileTypeName, "PDF-tiedostot") << c.name;
    EXPECT_EQ(dialog.fileTypePattern, "*.pdf") << c.name;
    EXPECT_EQ(dialog.defaultSuffix, "pdf") << c.name;

    const auto fromMenu = testing::readPdfText(path);
    const auto fromPrint = testing::readPdfText(printed);
    ASSERT_TRUE(fromMenu.has_value()) << c.name;
    ASSERT_TRUE(fromPrint.has_value()) << c.name;
    EXPECT_EQ(fromMenu->title, fromPrint->title) << c.name;
    ASSERT_EQ(fromMenu->pages.size(), fromPrint->pages.size()) << c.name;
    // Compared page by page, so a failure names the page where the two files part.
    for (int page = 1; page <= static_cast<int>(fromMenu->pages.size()); ++page) {
      EXPECT_EQ(wordsOfPage(*fromMenu, page), wordsOfPage(*fromPrint, page))
          << c.name << ", page " << page;
    }
    // The word changes with the number: one page is "sivu", two or more are "sivua".
    const std::size_t pages = fromMenu->pages.size();
    EXPECT_EQ(lastMessageText(), std::string("Tiedosto vie-") + c.name + ".pdf on talletettu (" +
                                     std::to_string(pages) + (pages == 1 ? " sivu)." : " sivua)."))
        << c.name;
    EXPECT_EQ(lastMessage().caption, "Tilivakka") << c.name;
    EXPECT_EQ(lastMessage().icon, MessageIcon::Information) << c.name;
  }
  EXPECT_EQ(platform.scriptPrinting().dialogsShown(), 0) << "no Print dialog";
}

TEST_F(ExportMenu, EveryCsvIsTheFileThatExportMakes) {
  openExampleBook();
  for (const MenuCommand& c : kCsvs) {
    const std::string path = folder.file(std::string("kirjat/vie-") + c.name + ".csv");
    platform.answerFileDialog(path);
    choose(c.command);
    // Compared byte for byte, where the PDFs above are compared by their words.
    const Result<std::string> expected = exportCsv(book(), c.name);
    ASSERT_TRUE(expected.ok()) << c.name;
    EXPECT_EQ(TemporaryFolder::read(path), expected.value()) << c.name;
    const platform::FileDialogSettings& dialog = platform.fileDialogSettings().back();
    EXPECT_EQ(dialog.proposedPath,
              folder.file("kirjat") + kFolderSeparator + "malliyhdistys-" + c.name + ".csv")
        << c.name;
    EXPECT_EQ(dialog.fileTypeName, "CSV-tiedostot") << c.name;
    EXPECT_EQ(dialog.fileTypePattern, "*.csv") << c.name;
    EXPECT_EQ(dialog.defaultSuffix, "csv") << c.name;
    EXPECT_EQ(lastMessageText(), std::string("Tiedosto vie-") + c.name + ".csv on talletettu.")
        << c.name;
    EXPECT_EQ(lastMessage().icon, MessageIcon::Information) << c.name;
  }
}

TEST_F(ExportMenu, ARefusedGuardShowsWhatTulosteetShowsAndOpensNothing) {
  struct Case {
    const char* name;
    bool calculated;  // the book has accounts and no receipts
  } books[] = {{"calculated without receipts", true}};
  // 100 on each side and a result account: enough for the calculation to succeed, so what refuses
  // below is the lack of receipts.
  addAccount(book(), 1000, AccountType::Asset, "Kassa", 100);
  addAccount(book(), 2000, AccountType::Capital, "Oma pääoma", 0, 100);
  addAccount(book(), 2900, AccountType::Result, "Tulos");
  for (const Case& b : books) {
    if (b.calculated) choose(ids::kCommandCalculate);
    for (const auto& group :
         {std::span<const MenuCommand>(kPreviews), std::span<const MenuCommand>(kPdfs),
          std::span<const MenuCommand>(kCsvs)}) {
      for (const MenuCommand& c : group) {
        const std::string label =
            std::string(b.name) + ", " + c.name + " " + std::to_string(c.command);
        // The opening balance sheet and the chart need no receipt: those run.
        const bool archive = c.command == ids::kCommandPdfAllReports;
        // The archive is let through although its print command is the opening balance sheet,
        // because it also holds reports that do need receipts.
        if (b.calculated && !archive &&
            (c.printCommand == ids::kCommandPrintOpeningBalanceSheet ||
             c.printCommand == ids::kCommandPrintChartOfAccounts)) {
          continue;
        }
        // The print command goes first, so its message lands at this index and that of the menu's
        // command right after it. Two new messages in all means that each refused exactly once.
        const std::size_t before = messageCount();
        // Past the two reports without receipts, the archive stops at the journal.
        choose(archive && b.calculated ? ids::kCommandPrintJournal : c.printCommand);
        choose(c.command);
        ASSERT_EQ(messageCount(), before + 2) << label;
        const platform::ShownMessage& tulosteet = ui.script.messages()[before];
        EXPECT_EQ(lastMessage().text, tulosteet.text) << label;
        EXPECT_EQ(lastMessage().caption, tulosteet.caption) << label;
        EXPECT_EQ(lastMessage().icon, tulosteet.icon) << label;
      }
    }
  }
  // The refusal comes before any dialog, so these commands need no scripted answer.
  EXPECT_TRUE(platform.fileDialogsShown().empty());
  EXPECT_TRUE(platform.scriptPrinting().previewsShown().empty());
  EXPECT_EQ(platform.scriptPrinting().dialogsShown(), 0);
  // Counts the entries of the test's folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 0)
      << "nothing written, not even the settings";
}

// A saved book opened again is not calculated; each command calculates a copy for itself, as the
// views do, and the book keeps its flags. "Tulosteet" keeps its guard.
TEST_F(ExportMenu, WithoutLaskeEachCommandCalculatesForItselfAndRefusesAsTheCalculationDoes) {
  // Opened without the fixture's helper, because that one calculates.
  bookPath = folder.write("kassa.tvk", TemporaryFolder::read(kExampleBook));
  Shell shell = procedure.shell();
  openBookFile(shell, bookPath);
  ASSERT_FALSE(book().balancesCalculated);
  for (const MenuCommand& c : kPreviews) choose(c.command);
  EXPECT_EQ(platform.scriptPrinting().previewsShown().size(), std::size(kPreviews));
  // The text after << is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(messageTexts().empty()) << messageTexts().front();
  platform.answerFileDialog(folder.file("kassa-paakirja.csv"));
  choose(ids::kCommandCsvFirst + 3);
  EXPECT_TRUE(std::filesystem::exists(folder.file("kassa-paakirja.csv")));
  // The previews and the CSV worked from balances, yet the book still counts as not calculated:
  // only the copies were.
  EXPECT_FALSE(book().balancesCalculated);
  EXPECT_FALSE(book().modified);
  // The same report that was just previewed and exported is refused here, since the print command
  // looks at the book's own flag.
  choose(ids::kCommandPrintGeneralLedger);
  EXPECT_EQ(messageTexts().back(), "Saldoja ei ole laskettu\nmuutosten jälkeen!!!");

  // Without a result account the check refuses, and says so in place of the guard.
  book().accounts[1].type = static_cast<std::int16_t>(AccountType::Asset);
  // Slots count from 1 and the last one is the count itself, hence the <=.
  for (int slot = 1; slot <= book().accountCount(); ++slot) {
    if (book().accounts[slot].hasType(AccountType::Result)) {
      book().accounts[slot].type = static_cast<std::int16_t>(AccountType::Capital);
    }
  }
  // Counted before the refusals, because the previews shown earlier in this test stay in the list.
  const std::size_t previews = platform.scriptPrinting().previewsShown().size();
  // The general ledger in each of its three forms, then the archive, which has to refuse in the
  // same words.
  for (const int command : {ids::kCommandPreviewFirst + 3, ids::kCommandPdfFirst + 3,
                            ids::kCommandCsvFirst + 3, ids::kCommandPdfAllReports}) {
    choose(command);
    EXPECT_EQ(messageTexts().back(),
              "Tiedostossa pitää olla yksi tulostili\ntämän tilikauden tulosta varten.")
        << command;
  }
  EXPECT_EQ(platform.scriptPrinting().previewsShown().size(), previews);
}

TEST_F(ExportMenu, ACancelledSaveDialogWritesNothing) {
  makeSmallBook();
  const std::size_t before = messageCount();
  for (const int command : {ids::kCommandPdfFirst + 3, ids::kCommandPdfAllReports,
                            ids::kCommandCsvFirst + 3, ids::kCommandCsvReceipts}) {
    platform.answerFileDialog(std::nullopt);
    choose(command);
  }
  // Both are queued before the preview is opened: first that its save is pressed, then that the
  // dialog this brings up is cancelled.
  platform.scriptPrinting().saveFromNextPreview();
  platform.answerFileDialog(std::nullopt);
  choose(ids::kCommandPreviewFirst + 5);
  // Four commands and the save from the preview, one dialog each.
  EXPECT_EQ(platform.fileDialogsShown().size(), 5u);
  EXPECT_EQ(messageCount(), before) << "no box";
  // Not even a settings file: a cancelled dialog leaves no folder to remember.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 0);
}

TEST_F(ExportMenu, AnExistingFileIsReplacedOnlyWhenTheUserSaysYes) {
  makeSmallBook();
  const std::string path = folder.write("kerho.csv", "vanha");
  // No comes first, while the old file is still there to be kept. The same file then meets Yes,
  // which replaces it.
  for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
    platform.answerFileDialog(path);
    ui.script.answer(answer);
    // Taken anew in each round, so that index is the first message of this command: the question,
    // ahead of any word about the result.
    const std::size_t before = messageCount();
    choose(ids::kCommandCsvReceipts);
    const platform::ShownMessage& question = ui.script.messages()[before];
    // The question of "Talleta nimellä...".
    EXPECT_EQ(question.text, "Tiedosto on jo olemassa!!!\nKorvataanko vanha tiedosto uudella?");
    EXPECT_EQ(question.caption, path);
    EXPECT_EQ(question.buttons, platform::MessageButtons::YesNo);
    if (answer == MessageAnswer::No) {
      EXPECT_EQ(TemporaryFolder::read(path), "vanha");
      // One message is the question itself.
      EXPECT_EQ(messageCount(), before + 1) << "nothing told after No";
      EXPECT_EQ(settingsText(), "") << "no folder remembered";
    } else {
      // The whole file is compared, so nothing of the old content may remain.
      EXPECT_EQ(TemporaryFolder::read(path), exportCsv(book(), "kuitit").value());
      EXPECT_EQ(lastMessageText(), "Tiedosto kerho.csv on talletettu.");
    }
  }
}

TEST_F(ExportMenu, TheBooksOwnFileIsNeverWrittenOver) {
  TILIVAKKA_UNIX_ONLY("a symbolic link, which std::filesystem cannot make with mingw");
  openExampleBook();
  const std::string link = folder.file("linkki.tvk");
  // A second name for the same file. Comparing the two paths as texts would not notice that it is
  // the book.
  std::filesystem::create_symlink(bookPath, link);
  for (const std::string& path : {bookPath, link}) {
    platform.answerFileDialog(path);
    choose(ids::kCommandPdfAllReports);
    EXPECT_EQ(lastMessageText(),
              "Raporttia ei voi tallettaa kirjanpidon omaan tiedostoon.\nValitse toinen nimi.")
        << path;
    EXPECT_EQ(lastMessage().icon, MessageIcon::Stop) << path;
  }
  // Checked after both tries: the book still has the bytes it was copied from.
  EXPECT_EQ(TemporaryFolder::read(bookPath), TemporaryFolder::read(kExampleBook));
}

TEST_F(ExportMenu, AFailedWriteShowsTheFailureOfASaveAndRemembersNothing) {
  makeSmallBook();
  // The folder is never made, so the file cannot be created there.
  const std::string path = folder.file("puuttuva/kerho.pdf");
  platform.answerFileDialog(path);
  choose(ids::kCommandPdfFirst + 1);
  EXPECT_EQ(lastMessageText(), "Tiedoston tallettaminen epäonnistui!!!");
  EXPECT_EQ(lastMessage().caption, path);
  EXPECT_EQ(lastMessage().icon, MessageIcon::Stop);
  EXPECT_FALSE(std::filesystem::exists(path));
  // A folder is remembered only after a successful write. Otherwise the next dialog would start
  // from a folder that does not work.
  EXPECT_EQ(settingsText(), "");
}

TEST_F(ExportMenu, TheSaveDialogProposesTheBooksNameInItsFolderThenTheLastExportFolder) {
  const std::string reports = folder.file("raportit");
  std::filesystem::create_directories(reports);
  makeSmallBook();
  const std::string start = folder.path().string();  // a new book: where the file dialogs start
  struct Step {
    const char* name;
    int command;
    // Empty for a cancelled dialog. A path makes the command really write the file, which the
    // steps after it depend on.
    std::optional<std::string> answer;
    std::string shown;  // "save FOLDER PROPOSED"
  } steps[] = {
      {"a new book: its association", ids::kCommandPdfFirst + 3, std::nullopt,
       "save " + start + " " + start + kFolderSeparator + "kylan-kerho-ry-paakirja.pdf"},
      {"a cancel remembers no folder", ids::kCommandCsvReceipts, reports + "/kuitit.csv",
       "save " + start + " " + start + kFolderSeparator + "kylan-kerho-ry-kuitit.csv"},
      {"the folder written to last", ids::kCommandPdfAllReports, std::nullopt,
       "save " + reports + " " + reports + kFolderSeparator + "kylan-kerho-ry-kaikki.pdf"},
  };
  // The order carries the test. The first step is cancelled, so the second still starts from the
  // test's folder. The second writes to "raportit", so the third is proposed there, and being
  // cancelled it leaves that folder as the last one.
  for (const Step& step : steps) {
    platform.answerFileDialog(step.answer);
    choose(step.command);
    EXPECT_EQ(platform.fileDialogsShown().back(), step.shown) << step.name;
  }
  // The remembered folder is kept in the settings file under "Vie", so it is not tied to one book.
  EXPECT_EQ(SettingsFile(folder.file("KOLMU.INI")).readText("Vie", "Kansio", ""), reports);

  // A book opened from its file is named after it; the last folder stays while it is there.
  openExampleBook("KASSA.TVK");
  platform.answerFileDialog(std::nullopt);
  // The file's name keeps its capitals, KASSA, where the name of an association is written in
  // small letters.
  choose(ids::kCommandCsvFirst + 5);
  EXPECT_EQ(platform.fileDialogsShown().back(),
            "save " + reports + " " + reports + kFolderSeparator + "KASSA-tase.csv");
  // The settings still name this folder, so the next proposal shows that a remembered folder is
  // used only while it exists.
  std::filesystem::remove_all(reports);
  platform.answerFileDialog(std::nullopt);
  choose(ids::kCommandCsvFirst + 5);
  const std::string books = folder.file("kirjat");
  EXPECT_EQ(platform.fileDialogsShown().back(),
            "save " + books + " " + books + kFolderSeparator + "KASSA-tase.csv")
      << "a last folder gone since: the book's";
}

TEST_F(ExportMenu, APreviewDrawsTheReportAsItPrintsWithoutAPrintDialog) {
  makeSmallBook();
  // A reference to a trace that keeps growing, so the parts wanted are cut out by position. The
  // start skips whatever was drawn before the preview.
  const auto& trace = platform.scriptPrinting().trace();
  const std::size_t start = trace.size();
  choose(ids::kCommandPreviewFirst + 3);
  // Copied before the print adds its own lines to the same trace.
  const std::vector<std::string> previewed(trace.begin() + static_cast<long>(start), trace.end());
  EXPECT_EQ(platform.scriptPrinting().dialogsShown(), 0);
  EXPECT_EQ(platform.scriptPrinting().previewsShown(),
            std::vector<std::string>{"Esikatselu: Pääkirja"});
  choose(ids::kCommandPrintGeneralLedger);
  // The print's part begins where the preview's ended, at start plus its length.
  const std::vector<std::string> printed(
      trace.begin() + static_cast<long>(start + previewed.size()), trace.end());
  ASSERT_FALSE(previewed.empty());
  EXPECT_EQ(previewed.front(), "preview Esikatselu: Pääkirja");
  // The first line only opens the preview and has no match in the print. From the second on, the
  // two must be equal line by line.
  EXPECT_EQ(std::vector<std::string>(previewed.begin() + 1, previewed.end()), printed)
      << "the same drawing as the print";
  EXPECT_FALSE(platform.scriptPrinting().deviceOpen());
}

TEST_F(ExportMenu, PreviewAgainShowsTheReportPreviewedLastAndNothingBeforeOne) {
  // Nothing has been previewed yet, so the command does nothing, even with an empty book in the
  // shell.
  choose(ids::kCommandPreviewAgain);
  EXPECT_TRUE(platform.scriptPrinting().previewsShown().empty());
  EXPECT_TRUE(messageTexts().empty()) << "no word either";
  makeSmallBook();
  choose(ids::kCommandPreviewFirst + 3);
  // A report printed in between does not count: the next command must bring back the ledger and
  // not the journal.
  choose(ids::kCommandPrintJournal);
  choose(ids::kCommandPreviewAgain);
  choose(ids::kCommandPreviewFirst + 5);
  choose(ids::kCommandPreviewAgain);
  // Each preview is followed by its repeat, so the titles come in pairs.
  EXPECT_EQ(platform.scriptPrinting().previewsShown(),
            (std::vector<std::string>{"Esikatselu: Pääkirja", "Esikatselu: Pääkirja",
                                      "Esikatselu: Tase", "Esikatselu: Tase"}));
}

TEST_F(ExportMenu, SavingFromThePreviewWritesTheReportsPdf) {
  makeSmallBook();
  const std::string path = folder.file("tase.pdf");
  // Set before the preview is opened, together with the path that the save dialog will be given.
  platform.scriptPrinting().saveFromNextPreview();
  platform.answerFileDialog(path);
  choose(ids::kCommandPreviewFirst + 5);
  platform::ScriptWindow console(ui.script, "console");
  // Made from the same book after the command has run, as the measure for the file it wrote.
  const Result<ReportPdf> expected = makeReportPdf("tase", book(), console);
  ASSERT_TRUE(expected.ok());
  const std::string written = TemporaryFolder::read(path);
  EXPECT_EQ(written.substr(0, 5), "%PDF-");
  // The time of making is part of the file, so two PDFs of the same report differ in bytes but not
  // in length.
  EXPECT_EQ(written.size(), expected.value().pdf.size()) << "the same file but for its time";
  EXPECT_EQ(platform.fileDialogsShown().back(),
            "save " + folder.path().string() + " " + folder.file("kylan-kerho-ry-tase.pdf"));
  EXPECT_EQ(lastMessageText(), "Tiedosto tase.pdf on talletettu (1 sivu).");
}

TEST_F(ExportMenu, ThePrintCommandsProposeTheReportsFileForPrintingToAFile) {
  makeSmallBook();
  // The proposal is made before the dialog is answered, so a cancelled dialog is enough to see it
  // and nothing is printed.
  platform.scriptPrinting().cancelNextDialog();
  choose(ids::kCommandPrintIncomeStatement);
  openExampleBook();
  platform.scriptPrinting().cancelNextDialog();
  choose(ids::kCommandPrintGeneralLedger);
  // The book without a file gets the test's folder and the association's name. The one opened from
  // a file gets that file's folder and name.
  EXPECT_EQ(platform.scriptPrinting().suggestedOutputFiles(),
            (std::vector<std::string>{
                folder.file("kylan-kerho-ry-tuloslaskelma.pdf"),
                folder.file("kirjat") + kFolderSeparator + "malliyhdistys-paakirja.pdf"}));
  EXPECT_EQ(platform.scriptPrinting().dialogsShown(), 2);
}

}  // namespace
}  // namespace tilivakka
