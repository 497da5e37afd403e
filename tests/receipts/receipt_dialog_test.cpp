/*
 * Plays the receipt dialog through a driver that types, clicks and reads fields, then checks the
 * book, the remembered state and the messages shown. A play has to be queued with expectDialog
 * before the action that opens its dialog, and the play of a nested dialog is queued inside the
 * outer one. The plays have run by the time the opening call returns, so the checks after it see
 * the final book. The book and the state are shared by all the dialogs opened within one test.
 */
#include "receipts/receipt_dialog.h"

#include <gtest/gtest.h>

#include "resources/resources.h"
#include "support/book_builder.h"
#include "support/decimal_separator_scope.h"
#include "support/shell_fixture.h"

namespace tilivakka {
namespace {

namespace ids = resources;
using platform::DialogDriver;
using platform::MessageAnswer;
using testing::addAccount;
using testing::addReceipt;
using testing::ansi;

constexpr EditorMode kNew = EditorMode::Enter;
// Shows the stored receipt with the given index; the first change to a field switches the dialog
// to editing.
constexpr EditorMode kChange = EditorMode::Browse;

// The empty defaults let a row leave out its tail: {"1000", "10"} is a debit, {"3000", "", "10"} a
// credit.
struct Line {
  const char* account = "";
  const char* debit = "";
  const char* credit = "";
};

// Fills the lines from the top and leaves the rest untouched. The control of line k is the first
// line's id plus k, so the ids of each column must be consecutive, and a receipt has four lines at
// most.
void fill(DialogDriver& d, const char* text, const char* date, std::initializer_list<Line> lines) {
  d.type(ids::kReceiptText, text);
  d.type(ids::kReceiptDate, date);
  int k = 0;
  for (const Line& line : lines) {
    d.type(ids::kReceiptLineAccount + k, line.account);
    d.type(ids::kReceiptLineDebit + k, line.debit);
    d.type(ids::kReceiptLineCredit + k, line.credit);
    ++k;
  }
}

// Enabled: Kopioi selitys, OK, OK seuraava, Peruuta, Poista, Edellinen, Seuraava, Lopeta.
std::string buttons(const DialogDriver& d) {
  // One digit per button in the order above. "11010000" is a stored receipt being edited: copy, OK
  // and cancel. "10001101" is browsing the last receipt: copy, delete, previous and close.
  std::string states;
  for (const int id :
       {ids::kReceiptCopyText, ids::kReceiptOk, ids::kReceiptOkNext, ids::kReceiptCancel,
        ids::kReceiptDelete, ids::kReceiptPrevious, ids::kReceiptNext, ids::kReceiptClose}) {
    states += d.controlEnabled(id) ? '1' : '0';
  }
  return states;
}

class ReceiptDialogTest : public testing::ShellTest {
 protected:
  ReceiptDialogTest() {
    addAccount(book(), 1000, AccountType::Asset, "Kassa");
    addAccount(book(), 3000, AccountType::Income, "Jäsenmaksut");
    addAccount(book(), 9000, AccountType::Sum, "Summa", 0, 0, 1000, 3999);
  }
  // Queues the play first, because openReceiptDialog runs it before returning.
  void open(EditorMode mode, int index, platform::DialogPlay play) {
    platform.expectDialog(ids::kReceiptDialog, std::move(play));
    Shell shell = procedure.shell();
    openReceiptDialog(shell, mode, index);
  }
  // Stores a balanced receipt through the dialog itself, so the last date and text are remembered
  // too, and the book is marked as modified.
  void enterReceipt(const char* text, const char* date) {
    open(kNew, 0, [&](DialogDriver& d) {
      fill(d, text, date, {{"1000", "10"}, {"3000", "", "10"}});
      d.click(ids::kReceiptOk);
      EXPECT_TRUE(d.ended()) << text;
    });
  }
  // Needs at least one message to have been shown, since back() on an empty list is undefined.
  std::string lastText() const { return messageTexts().back(); }

  // A member, so that the comma holds for the whole test; amounts typed as 12,5 and sums shown as
  // 57,00 depend on it.
  testing::DecimalSeparatorScope comma{','};
};

TEST_F(ReceiptDialogTest, RefusesWrongReceiptsWithTheFirstFailingStepsMessage) {
  const std::string header = "Kuitin tiedoissa on virhe:\n\n";
  // Amounts are kept in hundredths in 32 bits: 21474836,47 is 2147483647, the largest that fits,
  // and one hundredth more is refused. Account numbers 999 and 10000 are refused as well, whereas
  // a line whose account is empty, 0 or not a number counts as no entry at all.
  const struct Case {
    const char* text;
    const char* date;
    // The arrays behind these lists live as long as the table does; a row copied out to outlive it
    // would point at dead storage.
    std::initializer_list<Line> lines;
    const char* message;
  } cases[] = {
      {"", "1.1.96", {{"1000", "1"}, {"3000", "", "1"}}, "Seliteteksti on liian lyhyt."},
      {"Kuitti", "", {{"1000", "1"}, {"3000", "", "1"}}, "Päivämäärä on väärin."},
      {"Kuitti", "1.2.31", {{"1000", "1"}, {"3000", "", "1"}}, "Päivämäärä on väärin."},
      {"Kuitti",
       "1.1.96",
       {{"999", "1"}, {"3000", "", "1"}},
       "Jokin tilinumero tai kirjaus on väärin."},
      {"Kuitti",
       "1.1.96",
       {{"1000", "1"}, {"10000", "", "1"}},
       "Jokin tilinumero tai kirjaus on väärin."},
      {"Kuitti",
       "1.1.96",
       {{"1000", "-1"}, {"3000", "", "-1"}},
       "Jokin tilinumero tai kirjaus on väärin."},
      {"Kuitti",
       "1.1.96",
       {{"1000", "21474836,48"}, {"3000", "", "21474836,48"}},
       "Jokin tilinumero tai kirjaus on väärin."},
      // Each line fits, the totals do not: a wrapped total would balance anything.
      {"Kuitti",
       "1.1.96",
       {{"1000", "21474836,47"},
        {"1000", "21474836,47"},
        {"3000", "", "21474836,47"},
        {"3000", "", "21474836,47"}},
       "Jokin tilinumero tai kirjaus on väärin."},
      {"Kuitti",
       "1.1.96",
       {{"1000", "1", "1"}, {"3000", "", "1"}},
       "Samalla tilillä on DEBET- ja KREDIT-kirjaus."},
      {"Kuitti",
       "1.1.96",
       {{"", "5"}, {"0", "", "5"}, {"abc", "5"}},
       "Kuitissa pitää olla kirjauksia!"},
      {"Kuitti", "1.1.96", {{"1000", "0"}, {"3000", "", "0"}}, "Kuitissa pitää olla kirjauksia!"},
      {"Kuitti", "1.1.96", {{"1000", "2"}, {"3000", "", "1"}}, "Kirjaukset eivät ole tasan."},
  };
  for (const auto& c : cases) {
    open(kNew, 0, [&](DialogDriver& d) {
      fill(d, c.text, c.date, c.lines);
      d.click(ids::kReceiptOk);
      EXPECT_FALSE(d.ended()) << c.message;
      // A refusal keeps the dialog open, so the play has to end it itself.
      d.click(ids::kReceiptCancel);
    });
    EXPECT_EQ(lastText(), header + c.message);
    EXPECT_EQ(lastMessage().caption, "Kuitin tiedot");
  }
  // Looked at after all the rows: no refused attempt may have stored a receipt or marked the book.
  EXPECT_EQ(book().receiptCount(), 0);
  EXPECT_FALSE(book().modified);
}

TEST_F(ReceiptDialogTest, StoresANewReceiptDroppingEmptyLinesAndKeepingZeroLines) {
  open(kNew, 0, [](DialogDriver& d) {
    EXPECT_EQ(d.fieldText(ids::kReceiptEntryNumber), "1");
    EXPECT_EQ(d.fieldText(ids::kReceiptNumber), "1");
    EXPECT_EQ(d.fieldText(ids::kReceiptDate), "");
    EXPECT_EQ(d.focusedControl(), ids::kReceiptText);
    EXPECT_EQ(buttons(d), "11110000");
    // The second line has an amount but no account and is dropped when stored; the fourth has an
    // account with zero amounts and is kept.
    fill(d, "Jäsenmaksu", "15.1.96",
         {{"1000", "50"}, {"", "7"}, {"3000", "", "50"}, {"1000", "0", "0"}});
    // Leaving an amount field brings the sums up to date, here 50 + 7 + 0.
    d.leave(ids::kReceiptLineCredit + 3);
    EXPECT_EQ(d.fieldText(ids::kReceiptDebitSum), "57,00");  // the dropped line still counts
    d.click(ids::kReceiptOk);
  });
  ASSERT_EQ(book().receiptCount(), 1);
  const Kirjaus& stored = book().receipts[1];
  EXPECT_EQ(stored.text, ansi("Jäsenmaksu"));
  EXPECT_EQ(stored.date, packDate(15, 1, 1996));
  // A dropped line leaves zeros in its slot and the later lines do not move up, so 3000 stays
  // third.
  EXPECT_EQ(stored.account, (std::array<std::int16_t, 4>{1000, 0, 3000, 1000}));
  EXPECT_EQ(stored.debit, (std::array<Money, 4>{5000, 0, 0, 0}));
  EXPECT_EQ(stored.credit, (std::array<Money, 4>{0, 0, 5000, 0}));
  EXPECT_EQ(stored.kind, 1);
  EXPECT_TRUE(book().modified);
  // Remembered as typed, not rewritten with leading zeros or a full year.
  EXPECT_EQ(state.lastDateText, "15.1.96");
  EXPECT_EQ(state.lastStoredText, ansi("Jäsenmaksu"));
}

TEST_F(ReceiptDialogTest, TheDateAndTextComeBackForTheNextReceiptsAndSurviveANewBook) {
  open(kNew, 0, [](DialogDriver& d) {
    d.click(ids::kReceiptCopyText);  // nothing stored yet: the field empties
    EXPECT_EQ(d.fieldText(ids::kReceiptText), "");
    d.click(ids::kReceiptCancel);
  });
  enterReceipt("Ensimmäinen", "1.2.96");
  Shell shell = procedure.shell();
  // The new book starts without accounts, so one is added again. The date and text survive because
  // they are held in the state and not in the book.
  newBook(shell);
  addAccount(book(), 1000, AccountType::Asset, "Kassa");
  open(kNew, 0, [](DialogDriver& d) {
    // The date is filled in at once, but the text comes only with the copy button.
    EXPECT_EQ(d.fieldText(ids::kReceiptDate), "1.2.96");
    d.click(ids::kReceiptCopyText);
    EXPECT_EQ(d.fieldText(ids::kReceiptText), "Ensimmäinen");
    d.click(ids::kReceiptCancel);
  });
}

TEST_F(ReceiptDialogTest, LeavingFieldsUpdatesNamesTypesAndSums) {
  Tili& odd = addAccount(book(), 5000, AccountType::Asset, "Outo");
  // A type outside the known ones, which the dialog has to show as "* *".
  odd.type = 9;
  open(kNew, 0, [](DialogDriver& d) {
    // A sum account shows its name but an empty type. An empty number field is treated like an
    // unknown account.
    const std::pair<const char*, std::pair<const char*, const char*>> cases[] = {
        {"1000", {"Kassa", "Omaisuustili"}},
        {"3000", {"Jäsenmaksut", "Tulotili"}},
        {"9000", {"Summa", ""}},
        {"5000", {"Outo", "* *"}},
        {"4444", {"* Tuntematon *", "* *"}},
        {"", {"* Tuntematon *", "* *"}},
    };
    for (const auto& [number, shown] : cases) {
      d.type(ids::kReceiptLineAccount + 2, number);
      d.leave(ids::kReceiptLineAccount + 2);
      EXPECT_EQ(d.fieldText(ids::kReceiptLineName + 2), shown.first) << number;
      EXPECT_EQ(d.fieldText(ids::kReceiptLineType + 2), shown.second) << number;
    }
    d.type(ids::kReceiptLineDebit, "12,5");
    d.type(ids::kReceiptLineDebit + 1, "21474836,47");
    d.type(ids::kReceiptLineCredit + 3, "1");
    d.focus(ids::kReceiptText);  // moving on leaves the credit field
    // 12,50 + 21474836,47 is 2147484897 hundredths, beyond the 32-bit limit of 2147483647, so the
    // shown sum must be added up in a wider type than a single amount.
    EXPECT_EQ(d.fieldText(ids::kReceiptDebitSum), "21474848,97");
    EXPECT_EQ(d.fieldText(ids::kReceiptCreditSum), "1,00");
    d.click(ids::kReceiptCancel);
  });
}

TEST_F(ReceiptDialogTest, TheQuestionMarkFillsTheLineFromThePicker) {
  platform.expectDialog(ids::kReceiptDialog, [this](DialogDriver& d) {
    // Queued just before the click that opens the picker, as the click runs the whole picker
    // before it returns.
    platform.expectDialog(ids::kPickerDialog, [](DialogDriver& picker) {
      // List lines count from 0, so this is the second account, 3000.
      picker.doubleClickLine(ids::kPickerList, 1);
    });
    d.click(ids::kReceiptLinePick + 1);
    EXPECT_EQ(d.fieldText(ids::kReceiptLineAccount + 1), "3000");
    EXPECT_EQ(d.fieldText(ids::kReceiptLineName + 1), "Jäsenmaksut");
    platform.expectDialog(ids::kPickerDialog,
                          [](DialogDriver& picker) { picker.click(ids::kPickerCancel); });
    d.click(ids::kReceiptLinePick);
    EXPECT_EQ(d.fieldText(ids::kReceiptLineAccount), "");
    d.click(ids::kReceiptCancel);
  });
  choose(ids::kCommandNewReceipt);
  EXPECT_EQ(ui.script.messages().size(), 0u);
}

TEST_F(ReceiptDialogTest, AShortReceiptFromAFileShowsItsEmptyLinesAndAnUndatedOneKeepsTheField) {
  addReceipt(book(), {{1000, 500, 0}, {3000, 0, 500}}, "Vajaa", packDate(3, 4, 2026));
  // Date 0 stands for a receipt without a date.
  Kirjaus& undated = addReceipt(book(), {{3000, 0, 500}}, "Ilman päivää", 0);
  undated.kind = 7;
  open(kChange, 1, [](DialogDriver& d) {
    EXPECT_EQ(d.fieldText(ids::kReceiptDate), "03.04.2026");
    EXPECT_EQ(d.fieldText(ids::kReceiptLineName), "Kassa");
    // A line the file did not have shows account 0 and amount 0,00, not empty fields.
    EXPECT_EQ(d.fieldText(ids::kReceiptLineAccount + 3), "0");
    EXPECT_EQ(d.fieldText(ids::kReceiptLineName + 3), "* Tuntematon *");
    EXPECT_EQ(d.fieldText(ids::kReceiptLineType + 3), "* *");
    EXPECT_EQ(d.fieldText(ids::kReceiptLineDebit + 3), "0,00");
    EXPECT_EQ(d.fieldText(ids::kReceiptCreditSum), "5,00");
    EXPECT_EQ(buttons(d), "10001011");
    d.click(ids::kReceiptNext);  // accepts 03.04.2026 on the way
    // The undated receipt has nothing of its own to put here, so the accepted date stays in the
    // field, and storing the receipt later gives it that date.
    EXPECT_EQ(d.fieldText(ids::kReceiptDate), "03.04.2026");
    EXPECT_EQ(d.fieldText(ids::kReceiptText), "Ilman päivää");
    // Balanced, so it can be stored; kind becomes 1.
    d.type(ids::kReceiptLineAccount + 1, "1000");
    d.type(ids::kReceiptLineDebit + 1, "5");
    // Typing switches to editing: moving, deleting and closing are off until OK or Cancel settles
    // the change.
    EXPECT_EQ(buttons(d), "11010000");
    d.click(ids::kReceiptOk);
    // Back to browsing, now on the last of two receipts, so Next is off.
    EXPECT_EQ(buttons(d), "10001101");
    d.click(ids::kReceiptClose);
  });
  EXPECT_EQ(state.lastDateText, "03.04.2026");
  EXPECT_EQ(book().receipts[2].kind, 1);
  EXPECT_EQ(book().receipts[2].date, packDate(3, 4, 2026));
}

TEST_F(ReceiptDialogTest, ChangesAreStoredOrDroppedAndEscapeDoesNothing) {
  enterReceipt("Yksi", "1.1.96");
  enterReceipt("Kaksi", "2.1.96");
  // Entering the two receipts marked the book; clearing the mark lets the final check see only
  // what this dialog does.
  book().modified = false;
  open(kChange, 2, [this](DialogDriver& d) {
    d.type(ids::kReceiptText, "Muutettu");
    EXPECT_EQ(buttons(d), "11010000");
    // Escape neither closes the dialog nor drops the change, which is still there for Cancel to
    // undo.
    d.pressEscape();
    EXPECT_FALSE(d.ended());
    // For a stored receipt Cancel restores the stored values and keeps the dialog open; Close is
    // what ends it.
    d.click(ids::kReceiptCancel);
    EXPECT_EQ(d.fieldText(ids::kReceiptText), "Kaksi");
    d.click(ids::kReceiptCopyText);  // a change too
    EXPECT_EQ(buttons(d), "11010000");
    d.click(ids::kReceiptCancel);
    platform.expectDialog(ids::kPickerDialog,
                          [](DialogDriver& picker) { picker.click(ids::kPickerCancel); });
    d.click(ids::kReceiptLinePick);  // the picker, cancelled, changes nothing
    EXPECT_EQ(buttons(d), "10001101");
    d.click(ids::kReceiptClose);
  });
  EXPECT_FALSE(book().modified);
  EXPECT_EQ(book().receipts[2].text, "Kaksi");
}

TEST_F(ReceiptDialogTest, DeletingAsksAndShowsTheRightNeighbour) {
  struct Case {
    const char* name;
    int count;
    int index;
    const char* shownAfter;  // none: the dialog closed
    std::vector<std::string> left;
  } cases[] = {
      {"the only one", 1, 1, nullptr, {}},
      {"the last one", 3, 3, "R2", {"R1", "R2"}},
      {"one in the middle", 4, 2, "R3", {"R1", "R3", "R4"}},
  };
  for (const auto& c : cases) {
    book().receipts.clear();
    for (int i = 1; i <= c.count; ++i) {
      addReceipt(book(), {{1000, 1, 0}, {3000, 0, 1}}, "R" + std::to_string(i),
                 packDate(i, 1, 1996));
    }
    // Queued before the dialog opens, because the question is asked in the middle of the play.
    ui.script.answer(MessageAnswer::Yes);
    open(kChange, c.index, [&](DialogDriver& d) {
      d.click(ids::kReceiptDelete);
      if (c.shownAfter == nullptr) {
        EXPECT_TRUE(d.ended()) << c.name;
        // The dialog has closed, so there are no fields left to read or buttons to click.
        return;
      }
      // The following receipt moves into the freed place, so deleting 2 of 4 shows R3; with none
      // following, the one before is shown, as R2 after deleting 3 of 3.
      EXPECT_EQ(d.fieldText(ids::kReceiptText), c.shownAfter) << c.name;
      // Position 4 is the delete button, which stays on while a receipt is shown.
      EXPECT_EQ(buttons(d).substr(4, 1), "1") << c.name;
      d.click(ids::kReceiptClose);
    });
    std::vector<std::string> left;
    for (int i = 1; i <= book().receiptCount(); ++i) left.push_back(book().receipts[i].text.str());
    EXPECT_EQ(left, c.left) << c.name;
  }
  // The question gives the place, the count and the text of the receipt, here from the first row.
  EXPECT_EQ(messageTexts()[0], "Poistetaanko kuitti 1/1: R1?");
  EXPECT_EQ(lastMessage().caption, "Kuitin poisto");

  // A new receipt takes the count + 1, which a receipt in the book may already have.
  open(kNew, 0, [](DialogDriver& d) {
    // Three receipts are left from the last row, and 3 + 1 = 4.
    EXPECT_EQ(d.fieldText(ids::kReceiptEntryNumber), "4");
    d.click(ids::kReceiptCancel);
  });
}

TEST_F(ReceiptDialogTest, NoToTheDeleteQuestionKeepsTheReceipt) {
  enterReceipt("Yksi", "1.1.96");
  book().modified = false;
  ui.script.answer(MessageAnswer::No);
  open(kChange, 1, [](DialogDriver& d) {
    d.click(ids::kReceiptDelete);
    EXPECT_FALSE(d.ended());
    d.click(ids::kReceiptClose);
  });
  EXPECT_EQ(book().receiptCount(), 1);
  EXPECT_FALSE(book().modified);
}

TEST_F(ReceiptDialogTest, OkNextOpensTheNextReceiptAfterThisOneClosedAndLaskePostsThem) {
  // Plays are used in the order queued: two that store and ask for the next receipt, then the one
  // below that cancels and so ends the chain.
  for (const char* text : {"Eka", "Toka"}) {
    platform.expectDialog(ids::kReceiptDialog, [this, text](DialogDriver& d) {
      fill(d, text, "5.5.26", {{"1000", "10"}, {"3000", "", "10"}});
      const std::size_t before = platform.dialogsRun().size();
      d.pressEnter();  // OK, seuraava is the default button
      // No new dialog has started while this play is still running, so the dialogs follow one
      // another and do not nest.
      EXPECT_EQ(platform.dialogsRun().size(), before);
    });
  }
  platform.expectDialog(ids::kReceiptDialog, [](DialogDriver& d) {
    EXPECT_EQ(d.fieldText(ids::kReceiptEntryNumber), "3");
    EXPECT_EQ(d.fieldText(ids::kReceiptDate), "5.5.26");
    d.click(ids::kReceiptCancel);
  });
  choose(ids::kCommandNewReceipt);
  EXPECT_EQ(book().receiptCount(), 2);
  addAccount(book(), 2900, AccountType::Result, "Tulos");
  // The added 2900 belongs between 3000 and the lower numbers, so the accounts are put back in
  // ascending order before calculating.
  std::ranges::sort(book().accounts.all(),
                    [](const Tili& a, const Tili& b) { return a.number < b.number; });
  choose(ids::kCommandCalculate);
  // Two receipts of 10 each debit the account: 2 x 1000 hundredths. The income of the same amount,
  // with no expenses against it, gives the result account 2000 as well.
  EXPECT_EQ(findAccount(book(), 1000)->balanceDebit, 2000);
  EXPECT_EQ(findAccount(book(), 2900)->balanceDebit, 2000);
}

TEST_F(ReceiptDialogTest, HelpOpensTheReceiptsTopic) {
  open(kNew, 0, [](DialogDriver& d) {
    d.click(ids::kReceiptHelpButton);
    d.click(ids::kReceiptCancel);
  });
  EXPECT_EQ(platform.helpCalls(), std::vector<std::string>{"topic 1004"});
}

}  // namespace
}  // namespace tilivakka
