/*
 * Covers the two ways a new book begins: from the closing balances of the old one, and from a
 * chart template. For the first, a book is opened from its file and usually calculated, the dialog
 * is scripted, and the command replaces the open book with an untitled one for the following year.
 * The tests then look at the new book in memory, at what Save As writes, and at the old files,
 * which have to stay as they were. Refusals and cancelled dialogs are checked for leaving the open
 * book in place.
 */
#include "app/menus/year_end_menu.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/shared/member_register_file.h"
#include "calc/balance_calculation.h"
#include "file/book_file.h"
#include "resources/resources.h"
#include "support/shell_fixture.h"
#include "support/unix_only.h"

namespace tilivakka {
namespace {

namespace ids = resources;
using platform::DialogDriver;
using platform::MessageAnswer;
using testing::ansi;

// Kassa 500,00 against two capital accounts; one receipt of 200,00 membership fees.
const std::string kBook =
    "Kylätoimikunta\r\n1.1.2026\r\n31.12.2026\r\n"
    "6\r\n"
    "1000 2       50000           0     0     0 Kassa\r\n"
    "2000 3           0       40000     0     0 Oma pääoma\r\n"
    "2050 3           0       10000     0     0 Edellisten tilikausien ylijäämä\r\n"
    "2900 4           0           0     0     0 Tilikauden tulos\r\n"
    "3000 0           0           0     0     0 Jäsenmaksut\r\n"
    "9000 5           0           0  3000  3999 Tuotot yhteensä\r\n"
    "1\r\n 1 1 8239 1 Jäsenmaksut\r\n1 1000 20000 0\r\n2 3000 0 20000\r\n#\r\n";

class YearEndMenu : public testing::ShellTest {
 protected:
  // The book opened from its file and calculated, as the user would have it before the close.
  std::string openCalculated(const std::string& name = "kyla-2026.tvk",
                             const std::string& bytes = kBook) {
    const std::string path = folder.write(name, ansi(bytes));
    Shell shell = procedure.shell();
    openBookFile(shell, path);
    choose(ids::kCommandCalculate);
    EXPECT_TRUE(book().balancesCalculated);
    return path;
  }
};

TEST_F(YearEndMenu, TheNextPeriodOpensFromTheClosingBalancesUntitledAndUnsaved) {
  const std::string oldPath = openCalculated();
  const std::string oldBytes = testing::TemporaryFolder::read(oldPath);
  platform.expectDialog(ids::kNextPeriodDialog, [](DialogDriver& d) {
    EXPECT_EQ(d.fieldText(ids::kNextPeriodStart), "1.1.2027");
    EXPECT_EQ(d.fieldText(ids::kNextPeriodEnd), "31.12.2027");
    // The lines are the capital accounts alone, type 3 in the file; Kassa, the result account and
    // the sum line are not offered.
    EXPECT_EQ(
        d.listLines(ids::kNextPeriodResultAccount),
        (std::vector<std::string>{"2000 Oma pääoma", "2050 Edellisten tilikausien ylijäämä"}));
    // -1 means nothing is selected: no choice is remembered for this association yet.
    EXPECT_EQ(d.selectedLine(ids::kNextPeriodResultAccount), -1);
    EXPECT_EQ(d.focusedControl(), ids::kNextPeriodStart);
    // Nothing chosen: refused over the dialog, which stays open.
    d.click(ids::kNextPeriodOk);
    EXPECT_FALSE(d.ended());
    // Escape does not end this dialog either; it takes Enter with an account chosen.
    d.pressEscape();
    EXPECT_FALSE(d.ended());
    d.chooseLine(ids::kNextPeriodResultAccount, 1);
    d.pressEnter();
    EXPECT_TRUE(d.ended());
  });
  choose(ids::kCommandNextPeriod);

  ASSERT_EQ(ui.script.messages().size(), 2u);  // the calculation's note, then the refusal
  EXPECT_EQ(lastMessage().text, ansi("Valitse pääomatili, jolle\ntilikauden tulos siirretään."));
  EXPECT_EQ(lastMessage().caption, "Uusi tilikausi");
  // The message belongs to the dialog, not to the main window.
  EXPECT_NE(lastMessage().owner, "main");

  const Book& next = book();
  EXPECT_TRUE(next.untitled);
  EXPECT_TRUE(next.modified);
  EXPECT_FALSE(next.balancesCalculated);
  EXPECT_EQ(next.receiptCount(), 0);
  EXPECT_EQ(next.info.associationName, ansi("Kylätoimikunta"));
  EXPECT_EQ(next.info.periodStart, "1.1.2027");
  EXPECT_EQ(next.info.periodEnd, "31.12.2027");
  // Kassa opens with its old opening plus the receipt, 50000 + 20000 = 70000. The year's result of
  // 20000 goes to the chosen 2050, 10000 + 20000 = 30000, while 2000 keeps its 40000. Both sides
  // are then 70000, which checkOpeningBalances confirms.
  EXPECT_EQ(findAccount(next, 1000)->openingDebit, 70000);
  EXPECT_EQ(findAccount(next, 2000)->openingCredit, 40000);
  EXPECT_EQ(findAccount(next, 2050)->openingCredit, 30000);
  EXPECT_TRUE(checkOpeningBalances(next));
  EXPECT_EQ(window->title(), "Tilivakka-ohjelma  -  UUSI");
  // The old book is left as it was.
  EXPECT_TRUE(testing::TemporaryFolder::read(oldPath) == oldBytes);

  // "Talleta nimellä..." proposes the next year's name beside the old book.
  const std::string newPath = folder.file("kyla-2027.tvk");
  platform.answerFileDialog(newPath);
  choose(ids::kCommandSaveAs);
  // The dialog's record holds the folder and the proposed path, in which the 2026 of the old name
  // has become 2027.
  EXPECT_EQ(platform.fileDialogsShown().back(), "save " + folder.path().string() + " " + newPath);
  EXPECT_FALSE(book().modified);
  // Read into a fresh book, so the carried balance is checked from the file and not from memory.
  Book reread;
  ASSERT_TRUE(readBookFile(reread, newPath));
  EXPECT_EQ(findAccount(reread, 2050)->openingCredit, 30000);
}

TEST_F(YearEndMenu, TheMembersGoOnToTheNextPeriodsBookWithoutTheOldPayments) {
  const std::string oldPath = openCalculated();
  members::MemberRegister kept;
  kept.classes = {{1, "Varsinainen", 20000, 3000}};
  kept.members = {{1, "Matti", "", "", 1, "10003"}};
  // The same day number, amount and account as the receipt in kBook, so this is a payment of the
  // closing year.
  kept.payments = {{1, 8239, 20000, 3000, ansi("Jäsenmaksut")}};
  kept.lastReferenceBase = 1000;
  kept.lastMemberId = 1;
  ASSERT_TRUE(writeMembersOfBook(oldPath, kept));
  platform.expectDialog(ids::kNextPeriodDialog, [](DialogDriver& d) {
    d.chooseLine(ids::kNextPeriodResultAccount, 1);
    d.click(ids::kNextPeriodOk);
  });
  choose(ids::kCommandNextPeriod);
  const std::string newPath = folder.file("kyla-2027.tvk");
  // The new book has no file until this save, and the register can be read by its path only after
  // it.
  platform.answerFileDialog(newPath);
  choose(ids::kCommandSaveAs);
  const Result<members::MemberRegister> next = readMembersOfBook(newPath);
  ASSERT_TRUE(next);
  EXPECT_EQ(next.value().members, kept.members);
  EXPECT_EQ(next.value().classes, kept.classes);
  // The base goes on with the members, so new references continue after 1000 instead of repeating
  // one already given out.
  EXPECT_EQ(next.value().lastReferenceBase, 1000);
  EXPECT_TRUE(next.value().payments.empty());
  // The old book's register keeps its payment; the carry-over works on a copy.
  const Result<members::MemberRegister> old = readMembersOfBook(oldPath);
  ASSERT_TRUE(old);
  EXPECT_EQ(old.value().payments.size(), 1u);
}

TEST_F(YearEndMenu, TheChosenCapitalAccountIsRememberedForTheAssociation) {
  openCalculated();
  platform.expectDialog(ids::kNextPeriodDialog, [](DialogDriver& d) {
    d.chooseLine(ids::kNextPeriodResultAccount, 1);
    d.click(ids::kNextPeriodOk);
  });
  choose(ids::kCommandNextPeriod);
  // Stored under the association's name, with ä written as %E4, and as the account number 2050,
  // not as the line in the list.
  EXPECT_NE(testing::TemporaryFolder::read(folder.file("KOLMU.INI"))
                .find("[Uusi tilikausi]\nKyl%E4toimikunta=2050\n"),
            std::string::npos);

  // Next year the same association finds its choice made; the texts can still be changed.
  ui.script.answer(MessageAnswer::Ok);  // the next period was not saved
  choose(ids::kCommandNewBook);
  std::string year2027 = kBook;
  // 20 is the length of the replaced text: 8 characters, the line break's 2 and 10 more.
  year2027.replace(year2027.find("1.1.2026\r\n31.12.2026"), 20, "1.1.2027\r\n31.12.2027");
  openCalculated("kyla-2027.tvk", year2027);
  platform.expectDialog(ids::kNextPeriodDialog, [](DialogDriver& d) {
    EXPECT_EQ(d.selectedLine(ids::kNextPeriodResultAccount), 1);
    EXPECT_EQ(d.fieldText(ids::kNextPeriodStart), "1.1.2028");
    d.type(ids::kNextPeriodStart, "1.1.2028");
    d.type(ids::kNextPeriodEnd, "31.12.2028 asti");
    d.click(ids::kNextPeriodOk);
  });
  choose(ids::kCommandNextPeriod);
  EXPECT_EQ(book().info.periodStart, "1.1.2028");
  // The field holds 13 characters, so "31.12.2028 asti" loses its last two.
  EXPECT_EQ(book().info.periodEnd, "31.12.2028 as");
  EXPECT_EQ(book().proposedPath, folder.file("kyla-2028.tvk"));

  // Another association has a choice of its own.
  std::string other = kBook;
  // The length is counted in bytes: ä takes two in UTF-8, so the name is 15 long and not 14. The
  // replacement has to come before the conversion in openCalculated.
  other.replace(0, std::string("Kylätoimikunta").size(), "Urheiluseura");
  // The 2028 book is unsaved as well, so the new-book command asks again.
  ui.script.answer(MessageAnswer::Ok);
  choose(ids::kCommandNewBook);
  openCalculated("seura.tvk", other);
  platform.expectDialog(ids::kNextPeriodDialog, [](DialogDriver& d) {
    EXPECT_EQ(d.selectedLine(ids::kNextPeriodResultAccount), -1);
    d.click(ids::kNextPeriodCancel);
  });
  choose(ids::kCommandNextPeriod);
  EXPECT_EQ(book().fileTitle, "seura.tvk");
}

TEST_F(YearEndMenu, TheNextPeriodIsRefusedOrLeftWithoutChangingTheBook) {
  // Not calculated: the dialog opens over a copy calculated for it, and the book stays as it was.
  const std::string path = folder.write("kyla.tvk", ansi(kBook));
  Shell shell = procedure.shell();
  openBookFile(shell, path);
  platform.expectDialog(ids::kNextPeriodDialog, [](DialogDriver& d) {
    EXPECT_EQ(d.fieldText(ids::kNextPeriodEnd), "31.12.2027");
    d.click(ids::kNextPeriodCancel);
  });
  choose(ids::kCommandNextPeriod);
  // Even the calculation's usual note is absent, as the calculating is done on the copy.
  EXPECT_TRUE(messageTexts().empty());
  EXPECT_FALSE(book().balancesCalculated);
  // A book the calculation refuses: its refusal, and no dialog.
  book().accounts[1].openingDebit += 1;
  choose(ids::kCommandNextPeriod);
  EXPECT_EQ(lastMessage().text, ansi("Tilien alkusaldot eivät ole tasan!\nVirhe on 0,01 mk."));
  book().accounts[1].openingDebit -= 1;

  // Unsaved changes: the question "Uusi" asks, and Cancel keeps them.
  choose(ids::kCommandCalculate);
  // Set after the calculation, right before the command, so the question is sure to come. Cancel
  // then stops before a dialog is opened; none is queued.
  book().modified = true;
  ui.script.answer(MessageAnswer::Cancel);
  choose(ids::kCommandNextPeriod);
  EXPECT_EQ(lastMessage().text,
            ansi("Et ole tallettanut muutoksia!!!\nJatketaanko tallettamatta?"));
  EXPECT_EQ(book().fileTitle, "kyla.tvk");
  EXPECT_TRUE(book().modified);

  // "Peruuta" after Ok to the question keeps the old book too.
  ui.script.answer(MessageAnswer::Ok);
  platform.expectDialog(ids::kNextPeriodDialog,
                        [](DialogDriver& d) { d.click(ids::kNextPeriodCancel); });
  choose(ids::kCommandNextPeriod);
  EXPECT_EQ(book().fileTitle, "kyla.tvk");
  EXPECT_EQ(book().receiptCount(), 1);
  // A cancelled dialog remembers no account, so the settings file has not even been created.
  EXPECT_FALSE(std::filesystem::exists(folder.file("KOLMU.INI")));
}

TEST_F(YearEndMenu, AChartWithoutCapitalAccountsHasNoNextPeriod) {
  // Accounts of types 2 and 4 only, and no receipts: it calculates, but there is nowhere to move
  // the result. The command refuses before its dialog, so none is scripted.
  openCalculated("kassa.tvk",
                 "Kerho\r\n1.1.2026\r\n31.12.2026\r\n2\r\n"
                 "1000 2 0 0 0 0 Kassa\r\n2900 4 0 0 0 0 Tulos\r\n0\r\n");
  choose(ids::kCommandNextPeriod);
  EXPECT_EQ(lastMessage().text,
            ansi("Tilikartassa ei ole pääomatiliä,\njolle tilikauden tulos siirrettäisiin."));
  EXPECT_EQ(book().fileTitle, "kassa.tvk");
}

TEST_F(YearEndMenu, ANewBookFromTheShippedChartHasItsAccountsAndNothingElse) {
  // The program's folder holds the templates as the build tree does.
  std::filesystem::create_directory(folder.file("mallit"));
  // The template is copied from the source tree, so the test follows the chart that is shipped;
  // TILIVAKKA_SOURCE_DIR has to be defined by the build.
  std::filesystem::copy_file(
      std::string(TILIVAKKA_SOURCE_DIR) + "/src/resources/templates/yhdistys-tilikartta.tvk",
      folder.file("mallit/yhdistys-tilikartta.tvk"));
  book().modified = true;
  ui.script.answer(MessageAnswer::Cancel);
  choose(ids::kCommandNewFromTemplate);
  EXPECT_TRUE(book().modified);
  // The question about unsaved changes comes before the Open dialog, so Cancel means no dialog at
  // all.
  EXPECT_TRUE(platform.fileDialogsShown().empty());

  ui.script.answer(MessageAnswer::Ok);
  platform.answerFileDialog(folder.file("mallit/yhdistys-tilikartta.tvk"));
  choose(ids::kCommandNewFromTemplate);
  EXPECT_EQ(platform.fileDialogsShown(), std::vector<std::string>{"open " + folder.file("mallit")});
  // A lower bound rather than an exact count, which lets the shipped chart gain accounts without
  // breaking the test.
  EXPECT_GT(book().accountCount(), 40);
  EXPECT_EQ(book().receiptCount(), 0);
  EXPECT_TRUE(book().untitled);
  EXPECT_FALSE(book().modified);
  EXPECT_EQ(book().info.associationName, "Yhdistys ry");
  EXPECT_EQ(window->title(), "Tilivakka-ohjelma  -  UUSI");
  // "Talleta" asks for a name, as for any new book, and never writes over the template.
  platform.answerFileDialog(std::nullopt);
  choose(ids::kCommandSave);
  EXPECT_EQ(platform.fileDialogsShown().back(),
            "save " + folder.path().string() + " " + folder.file("yhdistys-ry.tvk"));

  // Cancel in the Open dialog, or a file that is no book, leaves the book as it was.
  platform.answerFileDialog(std::nullopt);
  // No answer is queued for the question, since the book from the template does not count as
  // modified.
  choose(ids::kCommandNewFromTemplate);
  EXPECT_GT(book().accountCount(), 40);
  const std::string broken = folder.write("rikki.tvk", "ei kirjanpito\r\n");
  platform.answerFileDialog(broken);
  choose(ids::kCommandNewFromTemplate);
  EXPECT_EQ(lastMessage().text, "Tiedoston lukeminen epäonnistui!!!"_w);
  EXPECT_GT(book().accountCount(), 40);
}

}  // namespace
}  // namespace tilivakka
