/*
 * Drives Undo and Redo through the menu as a user would, with dialogs and message boxes answered
 * from scripts. Each test opens a book saved in its own folder, runs commands, and compares the
 * book's content, its flags and the texts of the two menu items. A script or an answer must be
 * queued before the command that needs it is chosen, since the command has run to its end when
 * choose returns.
 */
#include "app/menus/edit_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/menus/import_menu.h"
#include "bankimport/import_list.h"
#include "file/book_file.h"
#include "resources/resources.h"
#include "session/recovery_file.h"
#include "support/book_builder.h"
#include "support/shell_fixture.h"

namespace tilivakka {
namespace {

namespace ids = resources;
using platform::DialogDriver;
using platform::MessageAnswer;

// Two rows for the bank account 1910: a sale and supplies.
const std::string kStatement = R"(<?xml version="1.0" encoding="UTF-8"?>
<Document xmlns="urn:iso:std:iso:20022:tech:xsd:camt.053.001.02"><BkToCstmrStmt><Stmt>
<Acct><Id><IBAN>FI2112345600000785</IBAN></Id></Acct>
<Ntry><Amt Ccy="EUR">25.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><BookgDt><Dt>2026-03-05</Dt></BookgDt>
<NtryDtls><TxDtls><RltdPties><Dbtr><Nm>Matti</Nm></Dbtr></RltdPties></TxDtls></NtryDtls></Ntry>
<Ntry><Amt Ccy="EUR">12.00</Amt><CdtDbtInd>DBIT</CdtDbtInd><BookgDt><Dt>2026-03-07</Dt></BookgDt>
<NtryDtls><TxDtls><RltdPties><Cdtr><Nm>Kahvila</Nm></Cdtr></RltdPties></TxDtls></NtryDtls></Ntry>
</Stmt></BkToCstmrStmt></Document>
)";

// Plays the user of the import windows: accepts the statement with an account set for both of its
// rows.
class ChosenRows final : public StatementImportWindows {
 public:
  // The statement of these tests is XML, so there is no CSV format to choose.
  std::optional<CsvFormat> askCsvFormat(const CsvFormatQuestion&) override { return std::nullopt; }
  bool chooseRows(ImportList& list, const std::function<std::int16_t()>&,
                  const ChooseRowDocument&) override {
    EXPECT_TRUE(list.setAccount(0, 3000));
    EXPECT_TRUE(list.setAccount(1, 4000));
    return true;
  }
};

// What a step gives back: the texts and the records, never the file or the flags.
struct Content {
  BookInfo info;
  std::vector<Tili> accounts;
  std::vector<Kirjaus> receipts;
  // Compares member by member, and the vectors element by element, so accounts or receipts that
  // come back in another order count as a difference.
  friend bool operator==(const Content&, const Content&) = default;
};

// The vectors are copies, so a snapshot stays as it was while later commands change the book.
Content contentOf(const Book& book) {
  return {book.info,
          {book.accounts.all().begin(), book.accounts.all().end()},
          {book.receipts.all().begin(), book.receipts.all().end()}};
}

class EditMenu : public testing::ShellTest {
 protected:
  EditMenu() { procedure.useImportWindows(&windows); }

  // The worked example with a bank account, its second receipt dated before the first, saved
  // and opened as a user would.
  std::string openBook() {
    Book made = testing::calculationWorkedExample();
    testing::addAccount(made, 1910, AccountType::Asset, "Pankkitili");
    // The account just added sits in the last slot, whose number is the account count because
    // slots count from 1. From there it is moved to its place in the chart.
    reorderAccount(made, made.accountCount());
    // Receipt 1 falls on 10.2. and receipt 2 on 5.1., which gives the renumbering something to
    // change.
    made.receipts[1].date = packDate(10, 2, 2026);
    made.receipts[2].date = packDate(5, 1, 2026);
    // The period of its receipts, so that the statement's rows fall in it.
    made.info.periodStart = "1.1.2026";
    made.info.periodEnd = "31.12.2026";
    const std::string path = folder.file("kerho.tvk");
    EXPECT_TRUE(writeBookFile(made, path, BookFileContent::WholeBook));
    Shell shell = procedure.shell();
    // The table test opens the book again for each case while the one changed by the case before
    // is still in the shell, so a new book takes its place first.
    newBook(shell);
    openBookFile(shell, path);
    return path;
  }

  // The text carries "(greyed)" when there is nothing to undo, so one comparison covers both the
  // name and the state.
  std::string undoItem() const { return window->menuItem(ids::kCommandUndo); }
  std::string redoItem() const { return window->menuItem(ids::kCommandRedo); }

  ChosenRows windows;
};

// Picks line of the picker that the command opens first.
void pickLine(platform::ScriptPlatform& platform, int line) {
  platform.expectDialog(ids::kPickerDialog, [line](DialogDriver& d) {
    d.chooseLine(ids::kPickerList, line);
    d.click(ids::kPickerOk);
  });
}

TEST_F(EditMenu, EveryKindOfStepIsUndoneAndRedoneAndNamedInTheMenu) {
  using Act = std::function<void()>;
  // Each case starts from a freshly opened book, so the numbers in the step names do not depend on
  // the cases before it.
  const struct Case {
    const char* step;  // as the menu names it
    Act act;
  } cases[] = {
      {"Uusi kuitti 3",
       [this] {
         platform.expectDialog(ids::kReceiptDialog, [](DialogDriver& d) {
           d.type(ids::kReceiptText, "Kahvit");
           d.type(ids::kReceiptDate, "20.1.2026");
           // The + 1 fields below belong to the second line of the receipt. 12,00 in debit on 4000
           // meets 12,00 in credit on 1000, so the receipt balances.
           d.type(ids::kReceiptLineAccount, "4000");
           d.type(ids::kReceiptLineDebit, "12,00");
           d.type(ids::kReceiptLineAccount + 1, "1000");
           d.type(ids::kReceiptLineCredit + 1, "12,00");
           d.click(ids::kReceiptOk);
         });
         choose(ids::kCommandNewReceipt);
       }},
      {"Muuta kuittia 2",
       [this] {
         pickLine(platform, 1);
         platform.expectDialog(ids::kReceiptDialog, [](DialogDriver& d) {
           d.type(ids::kReceiptText, "Tarvikkeet ja kahvit");
           d.click(ids::kReceiptOk);
           // Changing a receipt takes a Close after OK, while a new receipt is done with OK alone.
           d.click(ids::kReceiptClose);
         });
         choose(ids::kCommandChangeReceipt);
       }},
      {"Poista kuitti 1",
       [this] {
         pickLine(platform, 0);
         platform.expectDialog(ids::kReceiptDialog, [this](DialogDriver& d) {
           // Queued before the click, because the click itself asks whether to delete.
           ui.script.answer(MessageAnswer::Yes);
           d.click(ids::kReceiptDelete);
           d.click(ids::kReceiptClose);
         });
         choose(ids::kCommandChangeReceipt);
       }},
      {"Uusi tili 4100",
       [this] {
         platform.expectDialog(ids::kAccountDialog, [](DialogDriver& d) {
           d.type(ids::kAccountNumber, "4100");
           d.type(ids::kAccountName, "Matkat");
           d.chooseLine(ids::kAccountType, 1);
           d.click(ids::kAccountOk);
         });
         choose(ids::kCommandNewAccount);
       }},
      // A new number moves the account to its place in the chart.
      {"Muuta tiliä 2950",
       [this] {
         // The second account of the chart is taken. The step is named after its new number, 2950,
         // and not after the one it had.
         pickLine(platform, 1);
         platform.expectDialog(ids::kAccountDialog, [](DialogDriver& d) {
           d.type(ids::kAccountNumber, "2950");
           d.click(ids::kAccountOk);
           d.click(ids::kAccountClose);
         });
         choose(ids::kCommandChangeAccount);
       }},
      {"Poista tili 3000",
       [this] {
         pickLine(platform, 4);
         platform.expectDialog(ids::kAccountDialog, [this](DialogDriver& d) {
           ui.script.answer(MessageAnswer::Yes);
           d.click(ids::kAccountDelete);
           d.click(ids::kAccountClose);
         });
         choose(ids::kCommandChangeAccount);
       }},
      {"Numeroi kuitit",
       [this] {
         ui.script.answer(MessageAnswer::Ok);
         choose(ids::kCommandRenumberReceipts);
       }},
      {"Yleistiedot",
       [this] {
         platform.expectDialog(ids::kGeneralInfoDialog, [](DialogDriver& d) {
           d.type(ids::kInfoName, "Kerho ry.");
           d.click(ids::kInfoOk);
         });
         choose(ids::kCommandGeneralInfo);
       }},
      {"Tuo tiliote (2 kuittia)",
       [this] {
         // Both rows of the statement come in as one step, so a single Undo takes away two
         // receipts.
         platform.answerFileDialog(folder.write("maaliskuu.xml", kStatement));
         choose(ids::kCommandImportStatement);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    openBook();
    // Calculated first, so that the checks below can see Undo and Redo take the flag away.
    choose(ids::kCommandCalculate);
    ASSERT_TRUE(book().balancesCalculated);
    // Taken after the calculation, because Undo must give back what was there just before the step
    // and not what the file holds.
    const Content before = contentOf(book());
    EXPECT_EQ(undoItem(), "Kumoa (greyed)");

    c.act();
    const Content after = contentOf(book());
    // A step that changed nothing would pass the comparison after Undo without proving anything,
    // so the test stops here.
    ASSERT_NE(after, before);
    EXPECT_EQ(undoItem(), std::string("Kumoa: ") + c.step);
    EXPECT_EQ(redoItem(), "Tee uudelleen (greyed)");

    choose(ids::kCommandUndo);
    EXPECT_EQ(contentOf(book()), before);
    EXPECT_FALSE(book().modified);  // back as the file has it
    // The content is back but the balances no longer count as calculated, although they did before
    // the step. Undo does not bring that flag back.
    EXPECT_FALSE(book().balancesCalculated);
    // The book was opened for this case, so its one step is the whole history and Undo has nothing
    // left.
    EXPECT_EQ(undoItem(), "Kumoa (greyed)");
    EXPECT_EQ(redoItem(), std::string("Tee uudelleen: ") + c.step);

    choose(ids::kCommandRedo);
    EXPECT_EQ(contentOf(book()), after);
    EXPECT_TRUE(book().modified);
    EXPECT_FALSE(book().balancesCalculated);
    EXPECT_EQ(undoItem(), std::string("Kumoa: ") + c.step);
    EXPECT_EQ(redoItem(), "Tee uudelleen (greyed)");
    // The path is not part of a step: going back and forth leaves the book tied to its file.
    EXPECT_EQ(book().filePath, folder.file("kerho.tvk"));
  }
}

TEST_F(EditMenu, UndoingToTheSavedStateLeavesNothingUnsavedAndTheRecoveryCopyFollows) {
  RecoveryFile recovery(folder.file("tila"));
  // The state gets a pointer to a local object, so it has to be cleared before the test ends.
  state.recovery = &recovery;
  openBook();
  const auto original = book().info.associationName;
  const auto renumber = [this] {
    ui.script.answer(MessageAnswer::Ok);
    choose(ids::kCommandRenumberReceipts);
  };
  const auto rename = [this](const char* name) {
    platform.expectDialog(ids::kGeneralInfoDialog, [name](DialogDriver& d) {
      d.type(ids::kInfoName, name);
      d.click(ids::kInfoOk);
    });
    choose(ids::kCommandGeneralInfo);
  };
  const auto copyExists = [&recovery] {
    // Anything still waiting is carried out first, so that the answer tells what is really on the
    // disk.
    recovery.flush();
    return std::filesystem::exists(recovery.bookPath());
  };
  renumber();
  // Saved between the two steps, which leaves the saved state in the middle of the history with a
  // step on either side.
  choose(ids::kCommandSave);
  rename("Kerho ry.");
  EXPECT_TRUE(copyExists());
  ASSERT_NE(book().info.associationName, original);

  // Back to the version saved, then one before it, then forward again.
  const struct Move {
    int command;
    bool modified;
    const char* undo;
  } moves[] = {
      {ids::kCommandUndo, false, "Kumoa: Numeroi kuitit"},
      {ids::kCommandUndo, true, "Kumoa (greyed)"},
      {ids::kCommandRedo, false, "Kumoa: Numeroi kuitit"},
      {ids::kCommandRedo, true, "Kumoa: Yleistiedot"},
      {ids::kCommandUndo, false, "Kumoa: Numeroi kuitit"},
  };
  // Call the states 0 as opened, 1 renumbered and saved, 2 renamed. The moves start from 2 and
  // visit 1, 0, 1, 2 and 1. Only state 1 matches the file, so state 0 is modified although it is
  // the older one.
  for (const Move& move : moves) {
    choose(move.command);
    EXPECT_EQ(book().modified, move.modified) << move.undo;
    // The copy is there exactly while something is unsaved: it goes when a move reaches the saved
    // state and comes back when a move leaves it.
    EXPECT_EQ(copyExists(), move.modified) << move.undo;
    EXPECT_EQ(undoItem(), move.undo);
  }

  // A new step after an undo takes the place of the steps that could be redone.
  EXPECT_EQ(redoItem(), "Tee uudelleen: Yleistiedot");
  rename("Toinen kerho");
  EXPECT_EQ(redoItem(), "Tee uudelleen (greyed)");
  EXPECT_EQ(undoItem(), "Kumoa: Yleistiedot");
  // The new step began from the saved state too, so undoing it ends there and not at the first
  // rename.
  choose(ids::kCommandUndo);
  EXPECT_FALSE(book().modified);
  EXPECT_EQ(book().info.associationName, original);
  state.recovery = nullptr;
  recovery.remove();
}

TEST_F(EditMenu, CommandsThatStoreNothingAreNoStepsAndAnotherBookStartsAfresh) {
  const std::string path = openBook();
  // OK with nothing typed leaves the general information as it was, and so makes no step.
  platform.expectDialog(ids::kGeneralInfoDialog, [](DialogDriver& d) { d.click(ids::kInfoOk); });
  choose(ids::kCommandGeneralInfo);
  ui.script.answer(MessageAnswer::Cancel);
  choose(ids::kCommandRenumberReceipts);
  // A calculation does run, but it is not a step either and leaves Undo greyed.
  choose(ids::kCommandCalculate);
  EXPECT_EQ(undoItem(), "Kumoa (greyed)");

  // An Open cancelled, or of a file that is no book, keeps the book and its steps.
  ui.script.answer(MessageAnswer::Ok);
  choose(ids::kCommandRenumberReceipts);
  // The empty optional is a cancelled dialog. The other is a file that exists but has no bytes, so
  // it cannot be read as a book.
  for (const std::optional<std::string>& chosen :
       {std::optional<std::string>(), std::optional(folder.write("tyhja.tvk", ""))}) {
    ui.script.answer(MessageAnswer::Ok);  // the unsaved changes given up
    platform.answerFileDialog(chosen);
    choose(ids::kCommandOpenBook);
  }
  EXPECT_EQ(undoItem(), "Kumoa: Numeroi kuitit");
  // Puts the receipts back in their old order, so that the renumbering in the loop below has
  // something to change and makes a step again.
  choose(ids::kCommandUndo);

  const std::function<void()> replacements[] = {
      [this] { choose(ids::kCommandNewBook); },
      [this, &path] {
        platform.answerFileDialog(path);
        choose(ids::kCommandOpenBook);
      },
  };
  for (const auto& replace : replacements) {
    ui.script.answer(MessageAnswer::Ok);
    choose(ids::kCommandRenumberReceipts);
    ASSERT_EQ(undoItem(), "Kumoa: Numeroi kuitit");
    // Saving keeps the step but leaves nothing unsaved, so the replacement needs no answer about
    // changes to give up. The greyed items below are then the work of the replacement alone.
    choose(ids::kCommandSave);
    replace();
    EXPECT_EQ(undoItem(), "Kumoa (greyed)");
    EXPECT_EQ(redoItem(), "Tee uudelleen (greyed)");
    // New leaves a book without receipts. The example is written and opened again for the next
    // round, which also puts the receipts in the file back out of order.
    if (book().receiptCount() == 0) openBook();
  }
}

}  // namespace
}  // namespace tilivakka
