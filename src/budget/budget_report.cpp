/*
 * Lays the budget's rows out as a paged list and sends it to a printer or to a sketch of its
 * pages. The rows and the kind of report decide the columns, and each column carries the function
 * that reads its figure from a row. Column positions are counted from the right edge, while names
 * start from the left. The placing functions are templates over the surface, so print and sketch
 * share headings, rules and row steps. The running y is the baseline of the last line written:
 * placeRow moves it down, writes, and returns it for the next row.
 */
#include "budget/budget_report.h"

#include <algorithm>
#include <array>

#include "model/money.h"
#include "model/windows1252.h"
#include "reports/page_runner.h"
#include "reports/report_text.h"
#include "yearend/tasekirja_period.h"

namespace tilivakka::budget {

namespace {

// placeRow repeats this step as the literal 4.25f, and printHeadings has it in 33.25 = 29 + 4.25,
// so a change here must be made there too.
constexpr double kRowStep = 4.25;
// The y a page's list starts from. No row is written on it, since placeRow steps down first: an
// account line at the top lands on 42.25.
constexpr float kListStart = 38;
constexpr int kDeepestIndent = 4;
constexpr double kMoneyWidth = 23;
constexpr double kPercentWidth = 11;
constexpr double kLastColumn = 195;

// A figure column: its two heading lines and how a row gives its figure (none for a blank).
struct Column {
  std::string heading;
  std::string subheading;
  // An empty result leaves the cell blank, which is not the same as a printed zero.
  std::optional<std::int64_t> (*figure)(const BudgetRow& row);
  // Chooses the narrow width, a plain whole number instead of money, and no rule above totals.
  bool percent = false;
};

std::optional<std::int64_t> budgetOf(const BudgetRow& row) {
  return row.budget;
}
std::optional<std::int64_t> actualOf(const BudgetRow& row) {
  return row.actual;
}
std::optional<std::int64_t> differenceOf(const BudgetRow& row) {
  return row.difference();
}
std::optional<std::int64_t> percentOf(const BudgetRow& row) {
  return realisationPercent(row.actual, row.budget);
}
std::optional<std::int64_t> budgetToDateOf(const BudgetRow& row) {
  return row.budgetToDate;
}
// Sets the actual against the part-year budget: 30000 against a budget to date of 25000 gives
// 5000, even when the year's budget is 100000.
std::optional<std::int64_t> differenceToDateOf(const BudgetRow& row) {
  if (!row.budgetToDate) return std::nullopt;
  return row.actual - *row.budgetToDate;
}
std::optional<std::int64_t> percentToDateOf(const BudgetRow& row) {
  if (!row.budgetToDate) return std::nullopt;
  return realisationPercent(row.actual, *row.budgetToDate);
}
std::optional<std::int64_t> estimateOf(const BudgetRow& row) {
  return row.estimate;
}
std::optional<std::int64_t> proposalOf(const BudgetRow& row) {
  return row.proposal;
}

std::vector<Column> columnsOf(const std::vector<BudgetRow>& rows, BudgetReport report,
                              PackedDate date) {
  const std::string until = tasekirjaDate(date);
  // One row with the value is enough to bring the columns in; an empty table gets neither the
  // month nor the estimate column.
  const bool monthly = std::any_of(
      rows.begin(), rows.end(), [](const BudgetRow& row) { return row.budgetToDate.has_value(); });
  const bool estimated = std::any_of(rows.begin(), rows.end(),
                                     [](const BudgetRow& row) { return row.estimate.has_value(); });
  // The proposal returns before monthly is looked at, so a budget split into months leaves its
  // columns as they are.
  if (report == BudgetReport::Proposal) {
    std::vector<Column> columns{{"Talousarvio", "", budgetOf}, {"Toteutunut", until, actualOf}};
    if (estimated) columns.push_back({"Arvio *", "koko kausi", estimateOf});
    columns.push_back({"Ehdotus", "", proposalOf});
    return columns;
  }
  std::vector<Column> columns{{"Talousarvio", "", budgetOf},
                              {"Toteutunut", until, actualOf},
                              {"Erotus", "", differenceOf},
                              {"%", "", percentOf, true}};
  if (monthly) {
    // The part of the year stands beside the year's budget in place of the year's difference,
    // so that the page keeps room for the names.
    const std::string month =
        std::to_string(dateMonth(date)) + "/" + std::to_string(dateYear(date));
    return {{"Talousarvio", "", budgetOf},
            {"Talousarvio", month + " asti", budgetToDateOf},
            {"Toteutunut", until, actualOf},
            {"Erotus", "", differenceToDateOf},
            {"%", "", percentToDateOf, true}};
  }
  return columns;
}

double widthOf(const Column& column) {
  return column.percent ? kPercentWidth : kMoneyWidth;
}

// Starts at the last column's edge and takes off the width of each column to the right of the
// wanted one. The five monthly columns end at 115, 138, 161, 184 and 195. The list must not be
// empty, as size() - 1 would wrap.
double columnRight(const std::vector<Column>& columns, std::size_t column) {
  double right = kLastColumn;
  for (std::size_t c = columns.size() - 1; c > column; --c) right -= widthOf(columns[c]);
  return right;
}

double indentOf(int depth) {
  // Depths beyond 4 share the indent of 32, which keeps deep groups from pushing their names
  // towards the figures.
  return 20 + 3 * std::min(depth, kDeepestIndent);
}

template <typename Surface>
void printHeadings(Surface& session, const std::vector<Column>& columns) {
  for (std::size_t c = 0; c < columns.size(); ++c) {
    session.textRight(columnRight(columns, c), 29, columns[c].heading);
    if (!columns[c].subheading.empty()) {
      session.textRight(columnRight(columns, c), 33.25, columns[c].subheading);
    }
  }
}

template <typename Surface>
void printFigures(Surface& session, const std::vector<Column>& columns, const BudgetRow& row,
                  float y) {
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const std::optional<std::int64_t> figure = columns[c].figure(row);
    if (!figure) continue;
    session.textRight(columnRight(columns, c), y,
                      columns[c].percent ? std::to_string(*figure) : formatMoney(*figure));
  }
}

template <typename Surface>
void printRules(Surface& session, const std::vector<Column>& columns, float y) {
  for (std::size_t c = 0; c < columns.size(); ++c) {
    if (columns[c].percent) continue;
    const double right = columnRight(columns, c);
    // Starting 3 inside the column leaves a gap between neighbours: a rule ending at 184 begins at
    // 164, and the one before it ends at 161.
    session.drawRule(right - widthOf(columns[c]) + 3, right, y);
  }
}

// Takes the last baseline and returns the new one. The largest step is a result's, 4 + 1 + 4.25 =
// 9.25, which fits in the three row steps the callers keep free below their limit; a taller row
// would need a larger reserve there.
template <typename Surface>
float placeRow(Surface& session, const std::vector<Column>& columns, const BudgetRow& row, float y,
               bool firstOnPage) {
  const double x = indentOf(row.depth);
  switch (row.kind) {
    case AssociationLineKind::Heading:
      // A top-level heading gets an empty line above it, except at the top of a page, where it
      // would only waste room.
      if (row.depth == 0 && !firstOnPage) y += 4.25f;
      y += 4.25f;
      session.textLeft(x, y, row.text);
      break;
    case AssociationLineKind::Account:
      y += 4.25f;
      session.textLeft(x, y, accountNumberText(row.number));
      session.textLeft(x + 10, y, row.text);
      printFigures(session, columns, row, y);
      break;
    case AssociationLineKind::Result:
      // Adds 4 to set the result apart, then falls through to be ruled and printed like a total.
      y += 4;
      [[fallthrough]];
    default:
      // The rule goes 1 below the previous baseline, and the text a full row step below the rule.
      y += 1;
      printRules(session, columns, y);
      y += 4.25f;
      session.textLeft(x, y, row.text);
      printFigures(session, columns, row, y);
      break;
  }
  return y;
}

const char* estimateNote() {
  return "* Arvio: toteutuma jatkettuna tasaisesti tilikauden loppuun.";
}

}  // namespace

std::string budgetReportTitle(BudgetReport report, PackedDate date) {
  return std::string(report == BudgetReport::Realisation ? "Talousarvion toteutuma "
                                                         : "Talousarvioehdotus ") +
         tasekirjaDate(date);
}

Result<void> printBudgetReport(const Book& book, const std::vector<BudgetRow>& rows,
                               BudgetReport report, PackedDate date, platform::Printing& printing,
                               platform::Window& owner) {
  const std::vector<Column> columns = columnsOf(rows, report, date);
  const std::string title = budgetReportTitle(report, date);
  const bool estimated = std::any_of(rows.begin(), rows.end(),
                                     [](const BudgetRow& row) { return row.estimate.has_value(); });
  const std::string_view document = report == BudgetReport::Realisation
                                        ? "Tilivakka: talousarvion toteutuma"
                                        : "Tilivakka: talousarvioehdotus";
  return runPrintJob(printing, owner, document, "Talousarvion tulostus epäonnistui."_w,
                     [&](PrintSession& session) {
                       // Rows may start above this y only: a page height of 297 gives 297 - 20 -
                       // 12.75 = 264.25.
                       const double limit = session.pageHeightMm() - 20 - 3 * kRowStep;
                       // The note of the estimate follows the last line as one more item.
                       const int count = static_cast<int>(rows.size()) +
                                         (report == BudgetReport::Proposal && estimated ? 1 : 0);
                       // An empty table has a count of 0, which is raised to 1 so that there is
                       // still an item to place.
                       return placeListPages(
                           session, book.info, title,
                           [&columns](PrintSession& s) { printHeadings(s, columns); },
                           std::max(count, 1), limit,
                           [&](PrintSession& s, int item, float y) {
                             const auto at = static_cast<std::size_t>(item);
                             // An item past the rows is either the note or the filler of an empty
                             // table. The filler writes nothing and returns y unchanged.
                             if (at >= rows.size()) {
                               if (rows.empty()) return y;
                               y += 2 * static_cast<float>(kRowStep);
                               s.textLeft(20, y, estimateNote());
                               return y;
                             }
                             // Each row moves y down, so y is still at the list's start only for
                             // the first row of a page.
                             return placeRow(s, columns, rows[at], y, y <= kListStart);
                           });
                     });
}

void sketchBudgetReport(PageSketch& sketch, const std::vector<BudgetRow>& rows, BudgetReport report,
                        PackedDate date, double pageHeightMm) {
  const std::vector<Column> columns = columnsOf(rows, report, date);
  const std::string title = budgetReportTitle(report, date);
  const double limit = pageHeightMm - 20 - 3 * kRowStep;
  // The title and column headings take the heading font. The body font must be set last, because
  // the rows are written in whatever font is current.
  const auto startPage = [&] {
    sketch.startPage();
    sketch.useHeadingFont();
    sketch.textLeft(20, 29, title);
    printHeadings(sketch, columns);
    sketch.useBodyFont();
  };
  startPage();
  float y = kListStart;
  for (const BudgetRow& row : rows) {
    // Tested before the row is placed, so a row that starts just above the limit runs into the
    // reserve instead of being split.
    if (y >= limit) {
      startPage();
      y = kListStart;
    }
    y = placeRow(sketch, columns, row, y, y <= kListStart);
  }
  // Tests whether an estimate is present, not its amount, so an estimate of 0 still brings the
  // note.
  if (report == BudgetReport::Proposal &&
      std::any_of(rows.begin(), rows.end(), [](const BudgetRow& row) { return row.estimate; })) {
    sketch.textLeft(20, y + 2 * kRowStep, estimateNote());
  }
}

}  // namespace tilivakka::budget
