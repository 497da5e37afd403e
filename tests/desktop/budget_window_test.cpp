/*
 * Drives the budget dialog through its own widgets over a fixture book for the year 2026. Keys,
 * dates and clicks go in; the results are read from the table model, the refusal label, the editor
 * that the dialog changes and a recorder of the requested outputs. Each test gets a fresh book,
 * editor and dialog, so typed amounts never carry over.
 */
#include "desktop/budget_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "budget/budget_fixture.h"
#include "platform/qt/qt_test_application.h"
#include "support/decimal_separator_scope.h"

namespace tilivakka::desktop {
namespace {

constexpr PeriodDates kYear2026{packDate(1, 1, 2026), packDate(31, 12, 2026)};

// What the table's buttons asked of the program.
class RecordedActions final : public budget::BudgetActions {
 public:
  std::vector<std::pair<budget::BudgetReport, budget::BudgetOutput>> asked;
  void output(const budget::BudgetEditor&, budget::BudgetReport report,
              budget::BudgetOutput output) override {
    // Nothing is produced here; the pairs are kept in click order so that a test can compare the
    // whole sequence.
    asked.emplace_back(report, output);
  }
};

class BudgetWindow : public platform::testing::QtWidgetTest {
 protected:
  template <class W>
  W* part(QWidget& parent, const char* name) {
    auto* found = parent.findChild<W*>(name);
    // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  QString cell(int row, int column) {
    return dialog.model().data(dialog.model().index(row, column)).toString();
  }
  // Types the keys into what has the focus, as the user would.
  static void type(const QString& keys) {
    // The focus is looked up again for each key, since the first one may open a cell editor that
    // takes it.
    for (const QChar key : keys) QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
  }
  static void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

  // Members are built in this order and destroyed in reverse: the comma is set before any amount
  // is formatted, and the dialog goes before the editor and actions it was given.
  tilivakka::testing::DecimalSeparatorScope comma{','};
  Book book = testing::budgetBook();
  budget::BudgetEditor editor =
      budget::BudgetEditor::open(book, {}, kYear2026, packDate(31, 12, 2026)).value();
  RecordedActions actions;
  BudgetDialog dialog{editor, actions, nullptr};
};

// The fixture's lines: 2 and 3 the income accounts, 4 their total, 6 and 7 the expense
// accounts, 8 their total, 9 the activity's surplus and 10 the result.
TEST_F(BudgetWindow, TypedAmountsMoveDownTheColumnAndTheTotalsFollow) {
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  QTableView* table = part<QTableView>(dialog, "table");
  table->setFocus();
  ASSERT_EQ(table->currentIndex(), dialog.model().index(2, kBudgetAmountColumn));

  type("600");
  press(Qt::Key_Return);
  EXPECT_EQ(table->currentIndex(), dialog.model().index(3, kBudgetAmountColumn));
  type("100,5");
  press(Qt::Key_Tab);
  EXPECT_EQ(table->currentIndex(), dialog.model().index(6, kBudgetAmountColumn))
      << "past the total and the heading";
  type("240");
  press(Qt::Key_Enter);

  EXPECT_EQ(cell(4, kBudgetAmountColumn), "700,50");
  EXPECT_EQ(cell(8, kBudgetAmountColumn), "240,00") << "spending positive";
  // Income less spending: 600 + 100,50 = 700,50, and 700,50 - 240 = 460,50.
  EXPECT_EQ(cell(10, kBudgetAmountColumn), "460,50");
  EXPECT_EQ(cell(6, kBudgetActualColumn), "200,00");
  // Actual less budget, 200 - 240; the percentage below is 200 / 240 = 83,3, shown without
  // decimals.
  EXPECT_EQ(cell(6, kBudgetDifferenceColumn), "-40,00");
  EXPECT_EQ(cell(6, kBudgetPercentColumn), "83 %");
  EXPECT_EQ(cell(5, kBudgetAmountColumn), "") << "a heading has no figures";
  EXPECT_TRUE(editor.changed());
  // One for each typed amount, rows 2, 3 and 6; totals are not stored as accounts.
  EXPECT_EQ(editor.budget().accounts.size(), 3u);

  // Up the column with Shift+Tab, and an amount beyond money refused beside the table.
  press(Qt::Key_Backtab);
  EXPECT_EQ(table->currentIndex(), dialog.model().index(6, kBudgetAmountColumn));
  type("99999999999");
  press(Qt::Key_Return);
  EXPECT_EQ(part<QLabel>(dialog, "refusal")->text(), "Summa on liian suuri.");
  // The refused amount leaves the earlier one in place.
  EXPECT_EQ(cell(6, kBudgetAmountColumn), "240,00");
}

TEST_F(BudgetWindow, TheDateAtTheTopSetsTheRealisation) {
  dialog.show();
  QLineEdit* date = part<QLineEdit>(dialog, "date");
  EXPECT_EQ(date->text(), "31.12.2026");
  date->setText("31.1.2026");
  // setText does not emit this signal, so the test does, as leaving the field would.
  emit date->editingFinished();
  EXPECT_EQ(cell(6, kBudgetActualColumn), "0,00");
  EXPECT_EQ(cell(2, kBudgetActualColumn), "500,00");
  date->setText("kevät");
  emit date->editingFinished();
  EXPECT_FALSE(part<QLabel>(dialog, "refusal")->text().isEmpty());
  // The unreadable date is refused and the last good one stays in force.
  EXPECT_EQ(editor.date(), packDate(31, 1, 2026));
}

TEST_F(BudgetWindow, TheButtonsAskForTheChosenReport) {
  dialog.show();
  part<QPushButton>(dialog, "pdf")->click();
  part<QComboBox>(dialog, "report")->setCurrentIndex(1);
  part<QPushButton>(dialog, "preview")->click();
  EXPECT_EQ(actions.asked, (std::vector<std::pair<budget::BudgetReport, budget::BudgetOutput>>{
                               {budget::BudgetReport::Realisation, budget::BudgetOutput::Pdf},
                               {budget::BudgetReport::Proposal, budget::BudgetOutput::Preview}}));
}

}  // namespace
}  // namespace tilivakka::desktop
