/*
 * Checks that the printed budget report puts its figures under the right headings and that its
 * title carries the date. The layout test makes rows with budgetTable, has firstPage sketch them,
 * and then looks for a heading and a figure of account 4000 at the same x. A heading and its
 * figures are both right-aligned, so an equal x means the same column.
 */
#include "budget/budget_report.h"

#include <gtest/gtest.h>

#include <map>

#include "budget/budget_fixture.h"
#include "model/windows1252.h"

namespace tilivakka::budget {
namespace {

constexpr PeriodDates kYear2026{packDate(1, 1, 2026), packDate(31, 12, 2026)};

// Each right-aligned text of the first page by its x, its headings' rows (above the list) and
// the row of one account.
struct Page {
  // Two headings may stand at one x, where a plain map would keep just the first.
  std::multimap<double, std::string> headings;
  std::map<double, std::string> accountRow;
};

Page firstPage(const std::vector<BudgetRow>& rows, BudgetReport report, PackedDate date,
               std::int16_t account) {
  PageSketch sketch;
  sketchBudgetReport(sketch, rows, report, date, 280);
  Page page;
  double accountY = -1;
  const std::vector<SketchOperation>& operations = sketch.pages().front();
  for (const SketchOperation& op : operations) {
    if (op.kind == SketchOperation::Kind::TextLeft && op.text == std::to_string(account)) {
      accountY = op.y;
    }
  }
  // A second pass, because the y of the account's row must be known before the texts beside it can
  // be picked out.
  for (const SketchOperation& op : operations) {
    if (op.kind != SketchOperation::Kind::TextRight) continue;
    if (op.y < 36) page.headings.emplace(op.x, windows1252ToUtf8(op.text));
    if (op.y == accountY) page.accountRow[op.x] = op.text;
  }
  return page;
}

TEST(BudgetReport, EachFigureStandsUnderItsColumnsHeading) {
  Budget budget;
  // On 1.2.2026 the rents of account 4000 stand at 20000 against a budget of 24000: the difference
  // is -4000 and the percentage 83. January and one day make 32 days, so the estimate is 20000 *
  // 365 / 32 = 228125, shown as 2281,25.
  budget.accounts = {{3000, 60000, {}, 0}, {4000, 24000, {}, 30000}};
  const PackedDate date = packDate(1, 2, 2026);
  const struct {
    const char* name;
    Budget budget;
    BudgetReport report;
    std::vector<std::pair<const char*, const char*>> rentsUnder;
  } cases[] = {
      {"realisation",
       budget,
       BudgetReport::Realisation,
       {{"Talousarvio", "240,00"}, {"Toteutunut", "200,00"}, {"Erotus", "-40,00"}, {"%", "83"}}},
      {"realisation with months",
       Budget{{{3000, 60000, std::vector<Money>(12, 5000), 0}, {4000, 24000, {}, 0}}},
       BudgetReport::Realisation,
       {{"Talousarvio", "240,00"}, {"Toteutunut", "200,00"}, {"Erotus", "-40,00"}}},
      {"proposal",
       budget,
       BudgetReport::Proposal,
       {{"Talousarvio", "240,00"},
        {"Toteutunut", "200,00"},
        {"Arvio *", "2281,25"},
        {"Ehdotus", "300,00"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result<std::vector<BudgetRow>> rows =
        budgetTable(testing::budgetBook(), c.budget, kYear2026, date, ZeroLines::LeaveOut);
    ASSERT_TRUE(rows);
    const Page page = firstPage(rows.value(), c.report, date, 4000);
    for (const auto& [heading, figure] : c.rentsUnder) {
      SCOPED_TRACE(heading);
      // The headings are keyed by x, so the text is searched for among them; one heading of that
      // text with the figure at its x is enough.
      bool found = false;
      for (const auto& [x, text] : page.headings) {
        if (text != heading) continue;
        const auto under = page.accountRow.find(x);
        found = found || (under != page.accountRow.end() && under->second == figure);
      }
      EXPECT_TRUE(found);
    }
  }
}

TEST(BudgetReport, TitleCarriesTheDate) {
  EXPECT_EQ(budgetReportTitle(BudgetReport::Realisation, packDate(15, 3, 2026)),
            "Talousarvion toteutuma 15.3.2026");
  EXPECT_EQ(budgetReportTitle(BudgetReport::Proposal, packDate(1, 10, 2026)),
            "Talousarvioehdotus 1.10.2026");
}

}  // namespace
}  // namespace tilivakka::budget
