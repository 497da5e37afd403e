/*
 * Drives the budget editor as its window would, by line number and typed text, over the fixture's
 * book. Typed amounts must carry through to the group totals and the result, and a refused entry
 * must leave the figures as they were. The realisation column follows the chosen date, while
 * budgets split into months are closed to typing.
 */
#include "budget/budget_editor.h"

#include <gtest/gtest.h>

#include "budget/budget_fixture.h"
#include "support/decimal_separator_scope.h"

namespace tilivakka::budget {
namespace {

constexpr PeriodDates kYear2026{packDate(1, 1, 2026), packDate(31, 12, 2026)};

// The fixture's lines: 2 and 3 the income accounts, 4 their total, 6 and 7 the expense
// accounts, 8 their total, 10 the result.
class Editor : public ::testing::Test {
 protected:
  tilivakka::testing::DecimalSeparatorScope comma{','};
  Book book = testing::budgetBook();
};

TEST_F(Editor, AnAmountTypedFiguresItsTotalsAndOnlyAccountLinesTakeOne) {
  BudgetEditor editor = BudgetEditor::open(book, {}, kYear2026, kYear2026.end).value();
  const struct {
    std::size_t row;
    BudgetColumn column;
    const char* typed;
    bool takes;
  } cases[] = {
      {2, BudgetColumn::Budget, "600", true},
      {3, BudgetColumn::Budget, "12,5", true},
      {6, BudgetColumn::Budget, "240", true},
      {7, BudgetColumn::Proposal, "90", true},
      {4, BudgetColumn::Budget, "1", false},
      {0, BudgetColumn::Proposal, "1", false},
      {99, BudgetColumn::Budget, "1", false},
      {6, BudgetColumn::Budget, "21474837", false},
      {6, BudgetColumn::Budget, "-21474836,48", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(editor.setAmount(c.row, c.column, c.typed).ok(), c.takes);
  }
  EXPECT_EQ(editor.rows()[4].budget, 61250);
  EXPECT_EQ(editor.rows()[8].budget, 24000);
  EXPECT_EQ(editor.rows()[8].proposal, 9000);
  EXPECT_EQ(editor.rows()[10].budget, 61250 - 24000);
  // No income has a proposal, so the result is 0 - 9000.
  EXPECT_EQ(editor.rows()[10].proposal, -9000);
  EXPECT_EQ(editor.amountText(3, BudgetColumn::Budget), "12,50");
  EXPECT_TRUE(editor.changed());

  // An empty text clears the amount, and the total falls back by 12,50 to 600,00.
  ASSERT_TRUE(editor.setAmount(3, BudgetColumn::Budget, ""));
  EXPECT_EQ(editor.amountText(3, BudgetColumn::Budget), "");
  EXPECT_EQ(editor.rows()[4].budget, 60000);
}

TEST_F(Editor, ABudgetSplitIntoMonthsIsChangedByItsFileOnly) {
  Budget budget{{{3000, 1200, std::vector<Money>(12, 100), 0}}};
  BudgetEditor editor = BudgetEditor::open(book, budget, kYear2026, packDate(15, 3, 2026)).value();
  EXPECT_FALSE(editor.editable(2, BudgetColumn::Budget));
  EXPECT_TRUE(editor.editable(2, BudgetColumn::Proposal));
  EXPECT_FALSE(editor.setAmount(2, BudgetColumn::Budget, "5"));
  // A month counts in full once it has begun: by 15.3.2026 that is three months of 100.
  EXPECT_EQ(editor.rows()[2].budgetToDate, 300);
  EXPECT_FALSE(editor.changed());
}

TEST_F(Editor, TheDateSetsTheRealisationOrIsRefused) {
  BudgetEditor editor = BudgetEditor::open(book, {}, kYear2026, kYear2026.end).value();
  EXPECT_EQ(editor.rows()[6].actual, 20000);
  // The rent was paid on 1.2.2026 and drops out at the end of January, while the member fees of
  // 15.1. remain. A year of two digits is accepted.
  ASSERT_TRUE(editor.setDate("31.1.26"));
  EXPECT_EQ(editor.date(), packDate(31, 1, 2026));
  EXPECT_EQ(editor.rows()[6].actual, 0);
  EXPECT_EQ(editor.rows()[2].actual, 50000);
  EXPECT_FALSE(editor.setDate("tammikuu"));
  // The refused text leaves the earlier date in force.
  EXPECT_EQ(editor.date(), packDate(31, 1, 2026));
}

}  // namespace
}  // namespace tilivakka::budget
