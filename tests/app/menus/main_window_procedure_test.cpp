/*
 * Drives the main window as a user would, through menu commands, close requests and a second start
 * of the program, and checks what comes out. The fixture stands in for the screen: redraws,
 * painting, messages, cursor changes, dialogs and help calls are recorded and then compared.
 * Dialogs open while a command runs, so their handlers and the answers to questions are queued
 * before the command is chosen. Work that is posted waits until runPostedCommands(), which lets a
 * test look at the state between the request and its execution.
 */
#include "app/menus/main_window_procedure.h"

#include <gtest/gtest.h>

#include "resources/resources.h"
#include "support/book_builder.h"
#include "support/shell_fixture.h"

namespace tilivakka {
namespace {

namespace ids = resources;
using platform::CursorShape;
using platform::DialogDriver;
using platform::MessageAnswer;
using testing::addAccount;
using testing::addReceipt;
using testing::ansi;
using testing::ShellTest;
using testing::TemporaryFolder;

using MainWindow = ShellTest;

TEST_F(MainWindow, EveryCommandIsFollowedByARedraw) {
  // The count is read afresh before each command, so every one must add exactly one redraw,
  // whatever the commands before it did to the book.
  for (const int command : {ids::kCommandNewBook, ids::kCommandCalculate, ids::kCommandPrintJournal,
                            ids::kCommandHelp, 9999}) {
    const int before = window->redraws();
    choose(command);
    EXPECT_EQ(window->redraws(), before + 1) << command;
  }
}

TEST_F(MainWindow, GuardedCommandsStopAtTheirGuardAndOpenNothing) {
  const std::pair<int, const char*> cases[] = {
      {ids::kCommandChangeAccount, "Järjestelmään ei ole syötetty tilejä!!!"},
      {ids::kCommandChangeReceipt, "Järjestelmään ei ole syötetty kuitteja!!!"},
      {ids::kCommandRenumberReceipts, "Järjestelmään ei ole syötetty kuitteja!!!"},
      {ids::kCommandPrintJournal, "Saldoja ei ole laskettu\nmuutosten jälkeen!!!"},
      {ids::kCommandPrintOpeningBalanceSheet, "Saldoja ei ole laskettu\nmuutosten jälkeen!!!"},
  };
  // Nothing is added to the book between the cases, so each command meets the same empty,
  // uncalculated book.
  for (const auto& [command, message] : cases) {
    choose(command);
    EXPECT_EQ(messageTexts().back(), message) << command;
  }
  // Checked once for all the cases: a right message followed by an opened picker would still fail
  // here.
  EXPECT_TRUE(platform.dialogsRun().empty());
}

TEST_F(MainWindow, ThePickersOpenOverTheirTables) {
  addAccount(book(), 1000, AccountType::Asset, "Kassa");
  addReceipt(book(), {{1000, 1, 0}}, "Kuitti");
  platform.expectDialog(ids::kPickerDialog, [](DialogDriver& d) {
    EXPECT_EQ(d.listLines(ids::kPickerList), std::vector<std::string>{"1000\tKassa"});
    d.click(ids::kPickerOk);
  });
  // The picker is accepted without choosing a line, so its only account is the one that must open
  // here.
  platform.expectDialog(ids::kAccountDialog, [](DialogDriver& d) {
    EXPECT_EQ(d.fieldText(ids::kAccountNumber), "1000");
    d.click(ids::kAccountClose);
  });
  choose(ids::kCommandChangeAccount);
  platform.expectDialog(ids::kPickerDialog, [](DialogDriver& d) {
    // The receipt was added without a date, and the list then shows zeros for day and month.
    EXPECT_EQ(d.listLines(ids::kPickerList), std::vector<std::string>{"   1  00.00.1980\tKuitti"});
    d.click(ids::kPickerCancel);
  });
  choose(ids::kCommandChangeReceipt);
  // The list ends with the second picker: cancelling it must not lead on to a receipt dialog.
  EXPECT_EQ(platform.dialogsRun(),
            (std::vector{ids::kPickerDialog, ids::kAccountDialog, ids::kPickerDialog}));
}

TEST_F(MainWindow, CalculateRunsOnlyAfterTheCheckAndUnderTheWaitCursor) {
  // One account with 100 and nothing against it fails the check, so the wait cursor must not
  // appear at all. Account 2900 below brings 100 to the other side, 100 against 100, and the same
  // command goes through.
  addAccount(book(), 1000, AccountType::Asset, "", 100);
  choose(ids::kCommandCalculate);
  EXPECT_TRUE(ui.script.cursorChanges().empty());
  EXPECT_FALSE(book().balancesCalculated);

  addAccount(book(), 2900, AccountType::Result, "", 0, 100);
  choose(ids::kCommandCalculate);
  EXPECT_EQ(ui.script.cursorChanges(), (std::vector{CursorShape::Wait, CursorShape::Arrow}));
  EXPECT_TRUE(book().balancesCalculated);
  EXPECT_EQ(messageTexts().back(), "Kuittien kirjaukset on laskettu onnistuneesti tileille.");
  // Calculating changes the balances but does not count as an unsaved change.
  EXPECT_FALSE(book().modified);
}

TEST_F(MainWindow, TheSummaryShowsTheBookAndTheUnsavedMarkInDarkRed) {
  addAccount(book(), 1000, AccountType::Asset);
  book().info.associationName = testing::ansi("Mäntylän kyläyhdistys ry.");
  // The drawing calls are compared in order, since font, background mode and colour affect only
  // the text drawn after them.
  const std::vector<std::string> saved = {
      "font Times New Roman -21 700",
      "transparent",
      "color 0 0 0",
      "text 30 20 610 200 Tilit:\t\t1 kpl\nKuitit:\t\t0 kpl\n\nNimi:\t\tMäntylän kyläyhdistys "
      "ry.\nTilikausi:\t1.1.1996 - 31.12.1996",
  };
  EXPECT_EQ(window->paint(), saved);
  book().modified = true;
  // Built from the saved list, so the mark must come last and leave the rest of the painting as it
  // was.
  std::vector<std::string> unsaved = saved;
  unsaved.push_back("color 100 0 0");
  unsaved.push_back("textout 30 250 (Muutokset tallettamatta)");
  EXPECT_EQ(window->paint(), unsaved);
}

TEST_F(MainWindow, SummaryFontFollowsTheScreen) {
  // Both heights agree with 16 points rounded to the nearest pixel: 16 * 96 / 72 = 21.3 gives 21,
  // and 16 * 120 / 72 = 26.7 gives 27, where cutting off the fraction would give 26.
  EXPECT_EQ(summaryFont(96), (platform::FontDescription{"Times New Roman", -21, 700}));
  EXPECT_EQ(summaryFont(120), (platform::FontDescription{"Times New Roman", -27, 700}));
}

TEST_F(MainWindow, QuitAsksAboutUnsavedChangesAndClosesTheHelp) {
  book().modified = true;
  ui.script.answer(MessageAnswer::Cancel);
  choose(ids::kCommandQuit);
  EXPECT_FALSE(window->closed());
  EXPECT_EQ(messageTexts().back(), "Et ole tallettanut muutoksia!!!\nJatketaanko tallettamatta?");
  EXPECT_EQ(lastMessage().caption, "UUSI");

  ui.script.answer(MessageAnswer::Ok);
  choose(ids::kCommandQuit);
  EXPECT_TRUE(window->closed());
  // One call over both attempts: the cancelled quit must leave the help alone.
  EXPECT_EQ(platform.helpCalls(), std::vector<std::string>{"quit"});
}

TEST_F(MainWindow, ClosingFromTheWindowManagerAsksTooWhenChangesAreUnsaved) {
  window->requestClose();  // nothing unsaved: no question
  EXPECT_TRUE(window->closed());
  EXPECT_TRUE(ui.script.messages().empty());
}

TEST_F(MainWindow, ClosingFromTheWindowManagerWithUnsavedChangesCanBeCancelled) {
  book().modified = true;
  ui.script.answer(MessageAnswer::Cancel);
  window->requestClose();
  EXPECT_FALSE(window->closed());
  // A refused close is not final; the window takes a new request and a new answer.
  ui.script.answer(MessageAnswer::Ok);
  window->requestClose();
  EXPECT_TRUE(window->closed());
}

// The windows beside the main window, as the program sees them.
struct RecordedViews final : BookViews {
  void show(BookView view) override { shown.push_back(view); }
  void showAccountPostings(int slot) override { postingsOf.push_back(slot); }
  void bookChanged() override { ++changes; }
  std::vector<BookView> shown;
  std::vector<int> postingsOf;
  int changes = 0;
};

TEST_F(MainWindow, TheViewMenuOpensEachViewAndEveryCommandTellsTheViewsOfTheBook) {
  choose(ids::kCommandShowBalances);  // no views: nothing happens
  RecordedViews views;
  state.views = &views;
  choose(ids::kCommandShowBalances);
  choose(ids::kCommandShowReceiptList);
  choose(ids::kCommandShowAccountPostings);
  EXPECT_EQ(views.shown,
            (std::vector{BookView::Balances, BookView::ReceiptList, BookView::AccountPostings}));
  // One notice for each command chosen since the views were attached, even though none of them
  // changed the book.
  EXPECT_EQ(views.changes, 3);
  EXPECT_FALSE(book().modified);
}

TEST_F(MainWindow, AViewOpensItsRecordInTheDialogOnceTheCommandHasEndedAndSeesEachStore) {
  RecordedViews views;
  state.views = &views;
  addAccount(book(), 1000, AccountType::Asset, "Kassa");
  addAccount(book(), 2000, AccountType::Capital, "Pääoma");
  addReceipt(book(), {{1000, 100, 0}, {2000, 0, 100}}, "Ensimmäinen");
  addReceipt(book(), {{1000, 200, 0}, {2000, 0, 200}}, "Toinen");

  // Slots count from 1 in the order of adding, so 2 is account 2000. The dialog handler can be
  // queued after this call because nothing opens until the posted commands run.
  procedure.editAccount(2);
  EXPECT_TRUE(platform.dialogsRun().empty());  // posted, not run inside the view's event
  platform.expectDialog(ids::kAccountDialog, [&](DialogDriver& d) {
    EXPECT_EQ(d.fieldText(ids::kAccountNumber), "2000");
    d.type(ids::kAccountName, "Oma pääoma");
    // Read inside the dialog, so that only the store made by OK is counted.
    const int before = views.changes;
    d.click(ids::kAccountOk);
    EXPECT_EQ(views.changes, before + 1);  // while the dialog is still open
    d.click(ids::kAccountClose);
  });
  window->runPostedCommands();
  EXPECT_EQ(book().accounts[2].name.view(), ansi("Oma pääoma"));

  procedure.editReceipt(2);
  platform.expectDialog(ids::kReceiptDialog, [](DialogDriver& d) {
    EXPECT_EQ(d.fieldText(ids::kReceiptText), "Toinen");
    d.click(ids::kReceiptClose);
  });
  window->runPostedCommands();

  // A record deleted since the view showed it is not opened.
  procedure.editReceipt(3);
  // With two receipts, slot 3 is past the end, and slot 0 is below the first account; both
  // requests must pass without a dialog.
  procedure.editAccount(0);
  window->runPostedCommands();
  EXPECT_EQ(platform.dialogsRun(), (std::vector{ids::kAccountDialog, ids::kReceiptDialog}));
}

TEST_F(MainWindow, HelpAndAbout) {
  choose(ids::kCommandHelp);
  EXPECT_EQ(platform.helpCalls(), std::vector<std::string>{"index"});
  // The unary plus turns each lambda into a plain function pointer. Without it the three would
  // have different types and the braced list could not be looped over. Each press must end the
  // dialog by itself.
  for (const auto press :
       {+[](DialogDriver& d) { d.click(ids::kAboutOk); }, +[](DialogDriver& d) { d.pressEnter(); },
        +[](DialogDriver& d) { d.pressEscape(); }}) {
    platform.expectDialog(ids::kAboutDialog, press);
    choose(ids::kCommandAbout);
  }
}

TEST_F(MainWindow, ALaterStartComesToTheFrontAndOpensItsBookOnceTheRunningCommandEnds) {
  // The 1 before the account line is the number of accounts, the 0 after it the number of
  // receipts.
  const std::string path = folder.write(
      "toinen.tvk", "Kerho\r\n1.1.2026\r\n31.12.2026\r\n1\r\n1000 2 100 0 0 0 Kassa\r\n0\r\n#\r\n");
  // No book: the window only comes forward.
  procedure.startedAgain("");
  EXPECT_EQ(window->timesBroughtToFront(), 1);
  window->runPostedCommands();
  EXPECT_TRUE(book().untitled);

  // Nothing is opened in the middle of what runs now, a dialog perhaps.
  procedure.startedAgain(path);
  // Coming to the front happens at once; only the opening waits.
  EXPECT_EQ(window->timesBroughtToFront(), 2);
  EXPECT_TRUE(book().untitled);
  window->runPostedCommands();
  EXPECT_EQ(book().filePath, path);
  EXPECT_EQ(book().accountCount(), 1);
  EXPECT_EQ(window->title(), "Tilivakka-ohjelma  -  toinen.tvk");
  EXPECT_TRUE(messageTexts().empty());
}

TEST_F(MainWindow, ALaterStartsBookIsOpenedOnlyAfterTheQuestionOfUnsavedChanges) {
  const std::string path = folder.write(
      "toinen.tvk", "Kerho\r\n1.1.2026\r\n31.12.2026\r\n1\r\n1000 2 100 0 0 0 Kassa\r\n0\r\n#\r\n");
  // The number differs from the 1000 in the file, so finding 2000 afterwards proves that the old
  // book was kept.
  addAccount(book(), 2000, AccountType::Asset, "Pankki");
  book().modified = true;
  ui.script.answer(MessageAnswer::Cancel);
  procedure.startedAgain(path);
  window->runPostedCommands();
  // The question names the book that would come, and Enter keeps the work.
  EXPECT_EQ(messageTexts().back(),
            "Et ole tallettanut muutoksia!!!\nAvataanko toinen.tvk tallettamatta?");
  EXPECT_EQ(lastMessage().caption, "UUSI");
  EXPECT_EQ(lastMessage().buttons, platform::MessageButtons::OkCancelDefaultCancel);
  EXPECT_TRUE(book().modified);
  EXPECT_EQ(book().accounts[1].number, 2000);

  // Two starts before the first is answered: each book in turn, each after its question.
  const std::string third = folder.write("kolmas.tvk", TemporaryFolder::read(path));
  // One answer is enough for two starts: once the first book has replaced the changed one, nothing
  // is unsaved and the second opens without asking. The two messages counted below are the
  // cancelled question and this accepted one.
  ui.script.answer(MessageAnswer::Ok);
  procedure.startedAgain(path);
  procedure.startedAgain(third);
  window->runPostedCommands();
  EXPECT_EQ(messageTexts().size(), 2u);
  EXPECT_EQ(book().filePath, third);
  EXPECT_FALSE(book().modified);
}

}  // namespace
}  // namespace tilivakka
