/*
 * Fills in the fields of the member list window and presses its buttons, over a book and a
 * register made by the fixture's helpers. Orders to print leave the dialog through the
 * MemberActions interface, where RecordedActions writes them down for the tests to compare.
 * Changes to the bank account and to the members are read back from the MemberList that the dialog
 * edits.
 */
#include "desktop/member_windows.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include "members/member_fixture.h"
#include "platform/qt/qt_test_application.h"
#include "platform/qt/qt_text.h"
#include "support/decimal_separator_scope.h"

namespace tilivakka::desktop {
namespace {

using platform::testing::WhenShown;

// What the list's buttons asked of the program.
class RecordedActions final : public members::MemberActions {
 public:
  struct Printed {
    members::LetterKind kind;
    PackedDate due;
    std::vector<std::int64_t> chosen;
    members::LetterOutput output;
  };
  std::vector<Printed> printed;

  void printLetters(const members::MemberList&, members::LetterKind kind, PackedDate due,
                    const std::vector<std::int64_t>& chosen,
                    members::LetterOutput output) override {
    printed.push_back({kind, due, chosen, output});
  }
  // The interface asks for it, but no test here looks at an import, so nothing is recorded.
  void importMembers(members::MemberList&) override {}
};

class MemberWindow : public platform::testing::QtWidgetTest {
 protected:
  // Searches under whichever widget it is given, so it serves both the list's dialog and the
  // member dialog opened from it.
  template <class W>
  W* part(QWidget& parent, const char* name) {
    auto* found = parent.findChild<W*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  tilivakka::testing::DecimalSeparatorScope comma{','};
  Book book = members::testing::feeBook();
  // The list is built from the book, and the dialog from the list and the recorder, so this order
  // of declaration has to stay.
  members::MemberList list{book, members::testing::feeRegister(), ""};
  RecordedActions actions;
  MemberListDialog dialog{list, actions, nullptr};
};

TEST_F(MemberWindow, ShowsTheMembersAndTheTotalsAndPrintsTheSelectedOnesByTheDueDate) {
  dialog.show();
  EXPECT_EQ(dialog.model().rowCount(), 3);
  EXPECT_EQ(dialog.model().data(dialog.model().index(1, 3)).toString(), "10016");
  EXPECT_EQ(dialog.model().data(dialog.model().index(2, 5)).toString(), "Avoin");
  EXPECT_TRUE(part<QLabel>(dialog, "totals")->text().startsWith(QString::fromUtf8("Jäseniä 3")));

  QTableView* table = part<QTableView>(dialog, "table");
  table->selectRow(1);
  part<QLineEdit>(dialog, "due")->setText("31.3.2026");
  // The second entry is the reminder, as the recorded kind below shows.
  part<QComboBox>(dialog, "kind")->setCurrentIndex(1);
  part<QPushButton>(dialog, "preview")->click();
  ASSERT_EQ(actions.printed.size(), 1u);
  EXPECT_EQ(actions.printed[0].kind, members::LetterKind::Reminder);
  EXPECT_EQ(actions.printed[0].due, packDate(31, 3, 2026));
  // Row 1 is passed on as 2, so these values are not row indexes.
  EXPECT_EQ(actions.printed[0].chosen, (std::vector<std::int64_t>{2}));
  EXPECT_EQ(actions.printed[0].output, members::LetterOutput::Preview);

  // Without a due date nothing is printed and the user is told.
  part<QLineEdit>(dialog, "due")->clear();
  {
    const WhenShown<QMessageBox> answer([](QMessageBox& box) { box.buttons().front()->click(); });
    part<QPushButton>(dialog, "pdf")->click();
  }
  // Still the one order from before: the missing date stopped the button before it reached
  // printLetters.
  EXPECT_EQ(actions.printed.size(), 1u);
}

TEST_F(MemberWindow, TheBankAccountIsSetFromTheFieldsOrRefusedOverTheList) {
  dialog.show();
  // One digit off the account accepted below, 24 for 23, so the IBAN's check digits no longer
  // match and the register is left unchanged.
  part<QLineEdit>(dialog, "iban")->setText("FI42 5000 1510 0000 24");
  {
    const WhenShown<QMessageBox> answer([](QMessageBox& box) { box.buttons().front()->click(); });
    part<QPushButton>(dialog, "setAccount")->click();
  }
  EXPECT_FALSE(list.changed());
  // Small letters and spaces are accepted. The register gets the account in capitals without
  // spaces, and the field is written anew in groups of four.
  part<QLineEdit>(dialog, "iban")->setText("fi42 5000 1510 0000 23");
  part<QLineEdit>(dialog, "bic")->setText("okoyfihh");
  part<QPushButton>(dialog, "setAccount")->click();
  EXPECT_EQ(list.members().bankAccounts.front(),
            (members::BankAccount{"FI4250001510000023", "OKOYFIHH"}));
  EXPECT_EQ(part<QLineEdit>(dialog, "iban")->text(), "FI42 5000 1510 0000 23");
}

TEST_F(MemberWindow, ANewMemberIsTypedIntoTheMembersDialog) {
  dialog.show();
  {
    const WhenShown<QDialog> answer([this](QDialog& member) {
      part<QLineEdit>(member, "name")->setText(QString::fromUtf8("Uusi Jäsen"));
      part<QComboBox>(member, "feeClass")->setCurrentIndex(1);
      part<QPushButton>(member, "ok")->click();
    });
    part<QPushButton>(dialog, "add")->click();
  }
  ASSERT_EQ(dialog.model().rowCount(), 4);
  // The register had three members, so the new one is at index 3. The second entry of the combo
  // box stands for fee class 2.
  EXPECT_EQ(list.member(3).name, "Uusi Jäsen"_w);
  EXPECT_EQ(list.member(3).feeClass, 2);
  // Nobody typed the reference; the list gave it. Its last digit fits the Finnish check: 1003
  // weighted 7, 3, 1, 7 from the right gives 21 + 7 = 28, and 2 more make 30.
  EXPECT_EQ(list.member(3).reference, "10032");
}

}  // namespace
}  // namespace tilivakka::desktop
