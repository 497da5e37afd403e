// The receipt dialog on real widgets: the program's own procedure in the Qt backend's dialog host,
// with the focus moving from field to field as the keyboard moves it.

#include <gtest/gtest.h>

#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>
#include <string>
#include <vector>

#include "platform/qt/qt_shell_fixture.h"
#include "receipts/receipt_dialog.h"
#include "support/book_builder.h"

namespace tilivakka::platform {
namespace {

namespace ids = resources;
using testing::clickOn;
using testing::control;
using testing::DialogHand;
using testing::focusedId;
using testing::pressKey;
using testing::shownText;
using testing::typeOver;
using tilivakka::testing::addAccount;

// Both tests start from a new book with two accounts, one for each side of a receipt. The base
// class has created the book and shown the main window by the time the accounts are added.
class QtReceiptDialog : public testing::QtShellTest {
 protected:
  QtReceiptDialog() {
    addAccount(book(), 1000, AccountType::Asset, "Kassa");
    addAccount(book(), 3000, AccountType::Income, "Jäsenmaksut");
  }
};

// Types into the focused field and moves on with Tab; gives the ID that has the focus then.
std::string typeAndTab(QDialog& shown, const char* utf8) {
  // Typing replaces what the field held, as all of it is selected first. An empty text sends no
  // keys, so the field keeps its content and the call merely tabs past it.
  typeOver(shown, utf8);
  pressKey(&shown, Qt::Key_Tab);
  return focusedId(shown);
}

TEST_F(QtReceiptDialog, LeavingFieldsUpdatesTheLinesAndSumsAndQuestionMarkPicksTheAccount) {
  // Waits alongside the hand below. The picker opens while that hand's action is still running, so
  // its own timer has to act from within the picker's nested loop. Down moves from account 1000 to
  // 3000.
  const DialogHand picker("Tiedot:", {[](QDialog& shown) {
                            pressKey(&shown, Qt::Key_Down);
                            pressKey(&shown, Qt::Key_Return);
                          }});
  // One log of focus moves and field texts in the order they happen, so a single comparison at the
  // end also checks the sequence.
  std::vector<std::string> seen;
  const auto look = [&seen](QDialog& shown, std::initializer_list<int> fields) {
    for (const int id : fields) seen.push_back(std::to_string(id) + " " + shownText(shown, id));
  };
  const DialogHand dialog("Kuitin syöttö", {[&](QDialog& shown) {
                            seen.push_back("focus " + focusedId(shown));
                            seen.push_back("to " + typeAndTab(shown, "Jäsenmaksu"));
                            seen.push_back("to " + typeAndTab(shown, "15.1.96"));
                            // Typing alone shows nothing of the line; leaving the field does.
                            typeOver(shown, "1000");
                            look(shown, {ids::kReceiptLineName});
                            pressKey(&shown, Qt::Key_Tab);
                            seen.push_back("to " + focusedId(shown));
                            look(shown, {ids::kReceiptLineName, ids::kReceiptLineType});
                            // Typed as "25,5" in the debit field; the sum must show it with two
                            // decimals, as 25,50.
                            seen.push_back("to " + typeAndTab(shown, "25,5"));
                            look(shown, {ids::kReceiptDebitSum, ids::kReceiptCreditSum});
                            // Passes the credit field of the first line untouched, which leads to
                            // the account field of the second, 2322.
                            seen.push_back("to " + typeAndTab(shown, ""));

                            // "?" of the second line, the picker's second line.
                            clickOn(shown, ids::kReceiptLinePick + 1);
                            // The focus moves within a window only while it is active; a window
                            // manager gives the activation back once the picker has gone, the
                            // offscreen platform does not.
                            EXPECT_TRUE(testing::activate(shown));
                            look(shown, {ids::kReceiptLineAccount + 1, ids::kReceiptLineName + 1,
                                         ids::kReceiptLineType + 1});
                            // Clicking goes straight to the credit field, past the debit field of
                            // this line.
                            clickOn(shown, ids::kReceiptLineCredit + 1);
                            seen.push_back("to " + typeAndTab(shown, "25,50"));
                            look(shown, {ids::kReceiptDebitSum, ids::kReceiptCreditSum});
                            clickOn(shown, ids::kReceiptCancel);
                          }});
  Shell running = shell();
  // Returns only once the dialog has closed, so the log is complete when it is compared.
  openReceiptDialog(running, EditorMode::Enter, 0);

  // In the line fields the last digit of the ID is the line: 2321 and 2322 are accounts, 2341 and
  // 2342 names, 2351 and 2352 types. The sums are 2381 for debit and 2382 for credit.
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "focus 2303",
                      "to 2304",
                      "to 2321",
                      "2341 ",
                      "to 2361",
                      "2341 Kassa",
                      "2351 Omaisuustili",
                      "to 2371",
                      "2381 25,50",
                      "2382 0,00",
                      "to 2322",
                      "2322 3000",
                      "2342 Jäsenmaksut",
                      "2352 Tulotili",
                      "to 2323",
                      "2381 25,50",
                      "2382 25,50",
                  }));
  // Debit and credit balance at 25,50 here, so it is the cancelling, not an uneven receipt, that
  // keeps the book empty.
  EXPECT_EQ(book().receiptCount(), 0) << "Peruuta stores nothing";
}

TEST_F(QtReceiptDialog, EnterStoresWithOkSeuraavaAndTheNextReceiptOpensOnlyOnceThisOneClosed) {
  // Turns null by itself when the dialog is destroyed, which lets the second action tell whether
  // the first dialog is gone.
  QPointer<QDialog> first;
  bool okNextIsDefault = false;
  // The initial values are ones the checks reject, so a second dialog that never came cannot pass.
  struct Next {
    bool firstGone = false;
    int receiptsStored = -1;
    std::string entryNumber, date, text, focus;
  } next;
  // Both dialogs have the same caption. The hand gives each its own action and tells them apart by
  // skipping the one it acted on last.
  const DialogHand dialogs(
      "Kuitin syöttö",
      {[&](QDialog& shown) {
         first = &shown;
         okNextIsDefault = control<QPushButton>(shown, ids::kReceiptOkNext)->isDefault();
         typeAndTab(shown, "Jäsenmaksu");
         typeAndTab(shown, "15.1.96");
         typeAndTab(shown, "1000");
         typeAndTab(shown, "20");
         // Skips the credit field of the first line; the same call after account 3000 skips the
         // debit field of the second.
         typeAndTab(shown, "");
         typeAndTab(shown, "3000");
         typeAndTab(shown, "");
         typeOver(shown, "20,00");
         pressKey(&shown, Qt::Key_Return);  // in the credit field: the default button
       },
       [&](QDialog& shown) {
         // Read at the very start of the second action, while the new dialog is open, to catch
         // both dialogs existing at once.
         next.firstGone = first.isNull();
         next.receiptsStored = book().receiptCount();
         next.entryNumber = shownText(shown, ids::kReceiptEntryNumber);
         next.date = shownText(shown, ids::kReceiptDate);
         // Taken before the click on the copy button, since a click can move the focus.
         next.focus = focusedId(shown);
         clickOn(shown, ids::kReceiptCopyText);
         next.text = shownText(shown, ids::kReceiptText);
         // Cancelling the second receipt leaves just the first one in the book for the checks
         // below.
         clickOn(shown, ids::kReceiptCancel);
       }});
  // Both dialogs must have come and gone when this returns, as the results are checked at once.
  chooseMenuCommand(ids::kCommandNewReceipt);

  EXPECT_TRUE(okNextIsDefault);
  EXPECT_TRUE(next.firstGone) << "the next dialog opened while the first was still there";
  EXPECT_EQ(next.receiptsStored, 1);
  EXPECT_EQ(next.entryNumber, "2");
  EXPECT_EQ(next.date, "15.1.96") << "the date as typed";
  EXPECT_EQ(next.focus, "2303");
  EXPECT_EQ(next.text, "Jäsenmaksu");

  // Stops the test here if nothing was stored, before the receipt is looked up. The first receipt
  // is at index 1.
  ASSERT_EQ(book().receiptCount(), 1);
  const Kirjaus& stored = book().receipts[1];
  EXPECT_EQ(stored.entryNumber, 1);
  EXPECT_EQ(stored.date, packDate(15, 1, 1996));
  EXPECT_EQ(stored.account, (std::array<std::int16_t, 4>{1000, 3000, 0, 0}));
  // Amounts are kept in hundredths: "20" typed as debit and "20,00" as credit both become 2000.
  // Unused lines stay zero.
  EXPECT_EQ(stored.debit, (std::array<Money, 4>{2000, 0, 0, 0}));
  EXPECT_EQ(stored.credit, (std::array<Money, 4>{0, 2000, 0, 0}));
  EXPECT_TRUE(book().modified);
}

}  // namespace
}  // namespace tilivakka::platform
