/*
 * Checks the figures behind the budget report: realisationTo sums the postings of each income and
 * expense account up to a date, and budgetTable joins those sums with a Budget into headed,
 * totalled rows. Most tests start from the small book of budgetBook, where the expected amounts
 * are written out. One test instead takes generated books and compares the result row with sums
 * made here from the account rows. Amounts are whole hundredths, and the sums are taken in 64
 * bits.
 */
#include "budget/budget_table.h"

#include <gtest/gtest.h>

#include <string>

#include "budget/budget_fixture.h"
#include "model/windows1252.h"
#include "support/book_generator.h"

namespace tilivakka::budget {
namespace {

using testing::budgetBook;

constexpr PeriodDates kYear2026{packDate(1, 1, 2026), packDate(31, 12, 2026)};

// The dates lie on and between the postings, so a posting counts from its own day on: the fees are
// 0 on 14.1. and 50000 on 15.1. Income grows by credit and expense by debit; a credit to supplies
// can therefore take their figure below zero, as the -2500 at the end of February.
TEST(Realisation, CountsThePostingsUpToTheDateEachAccountItsOwnWay) {
  const Book book = budgetBook();
  const struct {
    PackedDate date;
    std::int64_t fees, rents, supplies;
  } cases[] = {
      {packDate(14, 1, 2026), 0, 0, 0},
      {packDate(15, 1, 2026), 50000, 0, 0},
      {packDate(1, 2, 2026), 50000, 20000, 0},
      {packDate(28, 2, 2026), 50000, 20000, -2500},
      {packDate(31, 12, 2026), 50000, 20000, 5000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(formatDate(c.date));
    const Result<AccountFigures> actual = realisationTo(book, kYear2026, c.date);
    ASSERT_TRUE(actual);
    EXPECT_EQ(actual.value()[3000], c.fees);
    EXPECT_EQ(actual.value()[4000], c.rents);
    EXPECT_EQ(actual.value()[4100], c.supplies);
    EXPECT_EQ(actual.value()[1000], 0) << "a balance account has no realisation";
  }
}

// A receipt without a date cannot be placed within the year, so it is counted when the asked date
// reaches the last day of the period: 0 on 30.12. and 1000 on 31.12.
TEST(Realisation, CountsAnUndatedReceiptOnlyToThePeriodsEnd) {
  Book book = budgetBook();
  testing::addReceipt(book, {{1000, 1000, 0}, {3100, 0, 1000}}, "Ilman päivää");
  EXPECT_EQ(realisationTo(book, kYear2026, packDate(30, 12, 2026)).value()[3100], 0);
  EXPECT_EQ(realisationTo(book, kYear2026, packDate(31, 12, 2026)).value()[3100], 1000);
}

// Each receipt fits in Money alone, but the two together make twice kMoneyMax. The sum has to be
// refused instead of wrapping round, and the text names 3100, the income account, not the balance
// account 1000 on the other side.
TEST(Realisation, RefusesAFigureBeyondMoneyNamingTheAccount) {
  Book book = budgetBook();
  for (int i = 0; i < 2; ++i) {
    testing::addReceipt(book, {{1000, kMoneyMax, 0}, {3100, 0, kMoneyMax}}, "Suuri",
                        packDate(1, 4, 2026));
  }
  const Result<AccountFigures> actual = realisationTo(book, kYear2026, packDate(31, 12, 2026));
  ASSERT_FALSE(actual);
  EXPECT_NE(actual.refusal().text.find("3100"), std::string::npos);
}

// The table's lines by text, with their budget and actual columns as shown.
struct Expected {
  const char* text;
  AssociationLineKind kind;
  // For a heading both amounts are placeholders that the test does not compare.
  std::int64_t budget;
  std::int64_t actual;
  bool spending;
};

// Spending is shown positive and told apart by its flag, so the surplus subtracts it: budget 70000
// - 30000 = 40000, actual 50000 - 25000 = 25000. The difference is actual less budget for both
// ways, -10000 for the fees and -1000 for the supplies.
TEST(BudgetTable, ShowsIncomeAndSpendingPositiveAndTotalsTheGroups) {
  Budget budget;
  budget.accounts = {
      {3000, 60000, {}, 0}, {3100, 10000, {}, 0}, {4000, 24000, {}, 0}, {4100, 6000, {}, 0}};
  const Result<std::vector<BudgetRow>> rows =
      budgetTable(budgetBook(), budget, kYear2026, packDate(31, 12, 2026), ZeroLines::Keep);
  ASSERT_TRUE(rows);
  using K = AssociationLineKind;
  const Expected expected[] = {
      {"Varsinainen toiminta", K::Heading, 0, 0, false},
      {"Tuotot", K::Heading, 0, 0, false},
      {"Jäsenmaksut", K::Account, 60000, 50000, false},
      {"Avustukset", K::Account, 10000, 0, false},
      {"Tuotot yhteensä", K::Total, 70000, 50000, false},
      {"Kulut", K::Heading, 0, 0, true},
      {"Vuokrat", K::Account, 24000, 20000, true},
      {"Tarvikkeet", K::Account, 6000, 5000, true},
      {"Kulut yhteensä", K::Total, 30000, 25000, true},
      {"Tuotto-/Kulujäämä", K::Total, 40000, 25000, false},
      {"Tilikauden tulos", K::Result, 40000, 25000, false},
  };
  ASSERT_EQ(rows.value().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const BudgetRow& row = rows.value()[i];
    const Expected& e = expected[i];
    SCOPED_TRACE(e.text);
    EXPECT_EQ(windows1252ToUtf8(row.text), e.text);
    EXPECT_EQ(row.kind, e.kind);
    EXPECT_EQ(row.spending, e.spending);
    if (row.kind == K::Heading) continue;
    EXPECT_EQ(row.budget, e.budget);
    EXPECT_EQ(row.actual, e.actual);
    EXPECT_EQ(row.difference(), e.actual - e.budget);
    EXPECT_FALSE(row.budgetToDate) << "no months, no budget to date";
  }
}

// The month of the date counts whole: on 15.3. three months of 5000 give 15000, not a part of
// March. Once one account has months, an account without them shows its full year's amount; when
// no account has them, the field stays empty, as the test above checks.
TEST(BudgetTable, GivesTheBudgetToDateFromTheMonthsSoFar) {
  Budget budget;
  std::vector<Money> months(12, 5000);
  budget.accounts = {{3000, 60000, months, 0}, {4000, 24000, {}, 0}};
  const Result<std::vector<BudgetRow>> rows =
      budgetTable(budgetBook(), budget, kYear2026, packDate(15, 3, 2026), ZeroLines::LeaveOut);
  ASSERT_TRUE(rows);
  std::optional<std::int64_t> fees, rents;
  for (const BudgetRow& row : rows.value()) {
    if (row.number == 3000) fees = row.budgetToDate;
    if (row.number == 4000) rents = row.budgetToDate;
  }
  EXPECT_EQ(fees, 15000) << "January to March";
  EXPECT_EQ(rents, 24000) << "an account without months has its year's amount";
}

// On 31.1. account 3100 has neither budget nor postings, yet its proposal of 700 keeps its line.
// The expense accounts are zero in every column, so their lines go, and with them the heading and
// total of their group. The added group of 5000 to 5999 goes the same way, while the surplus and
// the result remain.
TEST(BudgetTable, LeavesOutLinesZeroInEveryColumnAndGroupsLeftEmpty) {
  Book book = budgetBook();
  testing::addAccount(book, 5000, AccountType::Income, "Korot");
  testing::addAccount(book, 9500, AccountType::Sum, "Rahoitus", 0, 0, 5000, 5999);
  Budget budget;
  budget.accounts = {{3000, 60000, {}, 0}, {3100, 0, {}, 700}};
  const Result<std::vector<BudgetRow>> rows =
      budgetTable(book, budget, kYear2026, packDate(31, 1, 2026), ZeroLines::LeaveOut);
  ASSERT_TRUE(rows);
  std::vector<std::string> texts;
  for (const BudgetRow& row : rows.value()) texts.push_back(windows1252ToUtf8(row.text));
  EXPECT_EQ(texts,
            (std::vector<std::string>{"Varsinainen toiminta", "Tuotot", "Jäsenmaksut", "Avustukset",
                                      "Tuotot yhteensä", "Tuotto-/Kulujäämä", "Tilikauden tulos"}));
}

TEST(BudgetTable, TotalsOfGeneratedBooksAreTheSumsOfTheirAccounts) {
  for (const std::uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    testing::BookGeneratorSettings settings;
    settings.seed = seed;
    settings.accounts = 120;
    settings.sumAccounts = 12;
    settings.year = 2026;
    Book book = testing::generateBook(settings);
    book.info.periodStart.assign("1.1.2026");
    book.info.periodEnd.assign("31.12.2026");
    Budget budget;
    for (const Tili& account : book.accounts.all()) {
      if (account.hasType(AccountType::Income) || account.hasType(AccountType::Expense)) {
        // Ten times the number gives every account an amount of its own, so a row that took
        // another account's budget would show.
        budget.accounts.push_back({account.number, account.number * 10, {}, 0});
      }
    }
    // Keep leaves the rows of accounts without postings in the table, so they too are compared.
    const Result<std::vector<BudgetRow>> rows =
        budgetTable(book, budget, kYear2026, packDate(31, 12, 2026), ZeroLines::Keep);
    ASSERT_TRUE(rows);
    std::int64_t budgetNet = 0;
    std::int64_t actualNet = 0;
    const Result<AccountFigures> actual = realisationTo(book, kYear2026, packDate(31, 12, 2026));
    for (const BudgetRow& row : rows.value()) {
      if (row.kind != AssociationLineKind::Account) continue;
      const Tili* account = findAccount(book, row.number);
      ASSERT_NE(account, nullptr);
      // Rows show spending as positive, so an expense has to be subtracted when the net is rebuilt
      // from them.
      const int way = account->hasType(AccountType::Expense) ? -1 : 1;
      EXPECT_EQ(row.spending, way < 0);
      EXPECT_EQ(row.budget, account->number * 10);
      EXPECT_EQ(row.actual, actual.value()[static_cast<std::size_t>(row.number)]);
      budgetNet += way * row.budget;
      actualNet += way * row.actual;
    }
    const BudgetRow& result = rows.value().back();
    ASSERT_EQ(result.kind, AssociationLineKind::Result);
    EXPECT_EQ(result.budget, budgetNet);
    EXPECT_EQ(result.actual, actualNet);
  }
}

TEST(BudgetFigures, PercentAndEstimate) {
  // 50000 of 60000 is 83.3 percent and gives 83. -1 of 200 is -0.5 percent and gives -1, where
  // plain integer division would give 0. A budget of zero or less has no percentage.
  EXPECT_EQ(realisationPercent(50000, 60000), 83);
  EXPECT_EQ(realisationPercent(-1, 200), -1);
  EXPECT_EQ(realisationPercent(100, 0), std::nullopt);
  EXPECT_EQ(realisationPercent(100, -5), std::nullopt);
  // The estimate scales the actual by the days of the period over the days gone, both ends
  // counted. On 20.2. that is 31 + 20 = 51 days, so 7300 becomes 7300 * 365 / 51 = 52245, cut to a
  // whole number. On the last day the actual comes back unchanged, and a date before the period
  // gives 0.
  EXPECT_EQ(straightLineEstimate(36500, kYear2026, packDate(31, 12, 2026)), 36500);
  EXPECT_EQ(straightLineEstimate(7300, kYear2026, packDate(20, 2, 2026)), 7300 * 365 / 51);
  EXPECT_EQ(straightLineEstimate(100, kYear2026, packDate(31, 12, 2025)), 0);
}

}  // namespace
}  // namespace tilivakka::budget
