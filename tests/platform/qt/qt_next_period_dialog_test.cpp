// "Uusi tilikausi" on real widgets: the program's own procedure in the Qt backend's dialog host,
// opened from the main window's menu as the user opens it.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QtTest/QTest>
#include <string>
#include <vector>

#include "calc/balance_calculation.h"
#include "platform/qt/qt_shell_fixture.h"
#include "support/book_builder.h"

namespace tilivakka::platform {
namespace {

namespace ids = resources;
using testing::control;
using testing::DialogHand;
using testing::focusedId;
using testing::shownText;
using tilivakka::testing::addAccount;
using tilivakka::testing::addReceipt;

class QtNextPeriodDialog : public testing::QtShellTest {};

// The dialog offers the capital accounts as the place for the period's result and leaves the
// choice to the user. The list, the suggested dates and the focus are noted while the dialog is
// open and checked after it has closed; the book is then checked as the next period.
TEST_F(QtNextPeriodDialog, TheCapitalAccountIsChosenFromTheListAndEnterOpensTheNextPeriod) {
  book().info.periodStart = "1.1.2026";
  book().info.periodEnd = "31.12.2026";
  addAccount(book(), 1000, AccountType::Asset, "Kassa", 50000);
  addAccount(book(), 2000, AccountType::Capital, "Oma pääoma", 0, 50000);
  addAccount(book(), 2050, AccountType::Capital, "Edellisten tilikausien ylijäämä");
  addAccount(book(), 2900, AccountType::Result, "Tulos");
  addAccount(book(), 3000, AccountType::Income, "Jäsenmaksut");
  // The only receipt: 2000 in debit to 1000 and in credit to the income account 3000. With no
  // expenses the period's result is a surplus of 2000.
  addReceipt(book(), {{1000, 2000, 0}, {3000, 0, 2000}});
  // The balances are worked out before the command, as the new opening figures come from them.
  ASSERT_TRUE(calculateBalances(book()));

  struct Seen {
    std::string focus, start, end;
    std::vector<std::string> lines;
    int index = 0;
    int visibleLines = 0;
  } seen;
  // Set up before the command is chosen, because the command returns only when the dialog has
  // closed.
  const DialogHand dialog("Uusi tilikausi", {[&seen](QDialog& shown) {
                            seen.focus = focusedId(shown);
                            seen.start = shownText(shown, ids::kNextPeriodStart);
                            seen.end = shownText(shown, ids::kNextPeriodEnd);
                            auto* list = control<QComboBox>(shown, ids::kNextPeriodResultAccount);
                            for (int i = 0; i < list->count(); ++i) {
                              seen.lines.push_back(list->itemText(i).toStdString());
                            }
                            seen.index = list->currentIndex();
                            seen.visibleLines = list->maxVisibleItems();
                            list->setFocus();
                            testing::pressKey(list, Qt::Key_Down);
                            testing::pressKey(list, Qt::Key_Down);
                            // Sent to the dialog and not to the list, so that it works as the
                            // default button.
                            testing::pressKey(&shown, Qt::Key_Return);
                          }});
  chooseMenuCommand(ids::kCommandNextPeriod);

  EXPECT_EQ(seen.focus, controlObjectName(ids::kNextPeriodStart).toStdString());
  EXPECT_EQ(seen.start, "1.1.2027");
  EXPECT_EQ(seen.end, "31.12.2027");
  // Only the two accounts of type Capital are listed; 2900, of type Result, is not.
  EXPECT_EQ(seen.lines,
            (std::vector<std::string>{"2000 Oma pääoma", "2050 Edellisten tilikausien ylijäämä"}));
  // No account is chosen beforehand.
  EXPECT_EQ(seen.index, -1);
  EXPECT_GE(seen.visibleLines, 5);
  EXPECT_EQ(book().info.periodStart, "1.1.2027");
  // The surplus of 2000 has gone to the account picked with the arrow keys.
  EXPECT_EQ(findAccount(book(), 2050)->openingCredit, 2000);
  // The opening 50000 and the receipt's 2000 are carried forward.
  EXPECT_EQ(findAccount(book(), 1000)->openingDebit, 52000);
  // The new period is a book without a file, so it counts as unsaved and the title says "UUSI".
  EXPECT_TRUE(book().untitled);
  EXPECT_TRUE(book().modified);
  EXPECT_EQ(widgetOf(*window)->windowTitle().toStdString(), "Tilivakka-ohjelma  -  UUSI");
}

}  // namespace
}  // namespace tilivakka::platform
