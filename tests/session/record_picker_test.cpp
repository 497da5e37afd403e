/*
 * Exercises the record picker: how an account or receipt becomes a list line, and which slot
 * pickRecord returns. Tests fill the fixture's book, hand pick() a play that acts as the user, and
 * compare the result. Slots count from 1 while list lines count from 0, and 0 as a result means
 * that nothing was chosen.
 */
#include "session/record_picker.h"

#include <gtest/gtest.h>

#include "platform/script/script_platform.h"
#include "resources/resources.h"
#include "support/book_builder.h"
#include "support/scripted_ui.h"

namespace tilivakka {
namespace {

namespace ids = resources;
using platform::DialogDriver;
using testing::addAccount;
using testing::addReceipt;
using testing::ansi;

class RecordPicker : public ::testing::Test {
 protected:
  // A play left over means that a dialog the test expected never opened, so it fails the test.
  ~RecordPicker() override { EXPECT_EQ(platform.unusedPlays(), 0u); }

  // The play has to be queued before pickRecord runs, since the dialog is played inside that call.
  int pick(PickerList list, platform::DialogPlay play) {
    platform.expectDialog(ids::kPickerDialog, std::move(play));
    return pickRecord(platform.dialogs(), ui.mainWindow, book, list);
  }

  // Declared before platform, which is constructed from ui.script; members are initialised in this
  // order.
  testing::ScriptedUi ui;
  platform::ScriptPlatform platform{ui.script};
  Book book;
};

TEST_F(RecordPicker, PickerLinesShowNumberAndNameOrEntryDateAndText) {
  addAccount(book, 1000, AccountType::Asset, "Kassa");
  addAccount(book, 3000, AccountType::Income, "Jäsenmaksut");
  Kirjaus& dated = addReceipt(book, {}, "Jäsenmaksu", packDate(15, 1, 1996));
  // Differs from the receipt's place in the table, so the expected 7 shows that the line prints
  // entryNumber. The second receipt keeps the number it was appended with, 2, and its zero date
  // prints as 00.00.1980.
  dated.entryNumber = 7;
  addReceipt(book, {}, "Ilman päivää");
  EXPECT_EQ(pickerLine(book.accounts[1]), "1000\tKassa");
  EXPECT_EQ(pickerLine(book.accounts[2]), ansi("3000\tJäsenmaksut"));
  EXPECT_EQ(pickerLine(book.receipts[1]), ansi("   7  15.01.1996\tJäsenmaksu"));
  EXPECT_EQ(pickerLine(book.receipts[2]), ansi("   2  00.00.1980\tIlman päivää"));
}

TEST_F(RecordPicker, PickerGivesTheChosenSlotOrZero) {
  addAccount(book, 1000, AccountType::Asset, "Kassa");
  addAccount(book, 3000, AccountType::Income, "Jäsenmaksut");
  struct Case {
    const char* name;
    platform::DialogPlay play;
    int result;
  } cases[] = {
      {"Ok at once takes the first line", [](DialogDriver& d) { d.click(ids::kPickerOk); }, 1},
      {"Enter is Ok", [](DialogDriver& d) { d.pressEnter(); }, 1},
      {"Enter on Peruuta, which has the focus, cancels",
       [](DialogDriver& d) {
         d.focus(ids::kPickerCancel);
         d.pressEnter();
       },
       0},
      {"a double click ends at once",
       [](DialogDriver& d) { d.doubleClickLine(ids::kPickerList, 1); }, 2},
      {"a chosen line then Ok",
       [](DialogDriver& d) {
         d.chooseLine(ids::kPickerList, 1);
         d.click(ids::kPickerOk);
       },
       2},
      {"Peruuta",
       [](DialogDriver& d) {
         d.chooseLine(ids::kPickerList, 1);
         d.click(ids::kPickerCancel);
       },
       0},
      {"Escape and the close button leave it open",
       [](DialogDriver& d) {
         d.pressEscape();
         d.close();
         // Neither key nor close button may have ended the dialog, so the play still needs Peruuta
         // to finish.
         EXPECT_FALSE(d.ended());
         d.click(ids::kPickerCancel);
       },
       0},
  };
  // Not const, because each play is moved out of its case.
  for (auto& c : cases) {
    EXPECT_EQ(pick(PickerList::Accounts, std::move(c.play)), c.result) << c.name;
  }
}

TEST_F(RecordPicker, PickerOpensOnTheFirstLineWithTheFocusOnTheList) {
  addReceipt(book, {}, "A");
  addReceipt(book, {}, "B");
  pick(PickerList::Receipts, [](DialogDriver& d) {
    EXPECT_EQ(d.selectedLine(ids::kPickerList), 0);
    EXPECT_EQ(d.focusedControl(), ids::kPickerList);
    EXPECT_EQ(d.listLines(ids::kPickerList).size(), 2u);
    d.click(ids::kPickerCancel);
  });
}

}  // namespace
}  // namespace tilivakka
