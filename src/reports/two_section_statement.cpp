/*
 * Plans how a statement of two account sections is paged, collects each section's rows and prints
 * them. The row counts feed planStatement, whose plan then tells printTwoSectionStatement where
 * pages may break. While printing, y, the page number and whether a page is open run on from the
 * first section to the second, so the order of the drawing steps decides where each line lands.
 */
#include "reports/two_section_statement.h"

#include "model/money.h"
#include "reports/report_text.h"

namespace tilivakka {
namespace {

constexpr double kRowStep = 4.25;
// The room a page keeps besides the rows: its header and headings above, its foot below.
constexpr double kPageFrame = 55;

void printStatementPage(PrintSession& session, const BookInfo& info, std::string_view report,
                        int page) {
  // An unchecked page: when the device refuses it, its rows still follow without a header.
  if (!session.startPage()) return;
  session.useHeadingFont();
  session.printPageHeader(info, pageTitle(report, page));
  session.textLeft(40, 29, "Tili:");
  session.textLeft(60, 29, "Tilin nimi:");
  session.textRight(165, 29, "Tilin saldo:");
  session.useBodyFont();
}

void printSum(PrintSession& session, std::string_view label, float y, std::int64_t sum) {
  session.textRight(140, y, label);
  session.textRight(165, y, formatMoney(sum));
}

}  // namespace

StatementPlan planStatement(int pageHeightMm, int firstCount, int secondCount) {
  const double height = pageHeightMm;
  // At 287 mm, 49 accounts need 54 * 4.25 + 55 = 284.5 and fit, while 50 need 288.75 and do not.
  if (height > (firstCount + secondCount + 5) * kRowStep + kPageFrame) {
    return {SectionPlan::Together, SectionPlan::Together};
  }
  // Each section is now judged alone: at 287 mm the first has room for 51 accounts and the second
  // for 48.
  return {height > (firstCount + 3) * kRowStep + kPageFrame ? SectionPlan::OwnPage
                                                            : SectionPlan::CarryForward,
          height > (secondCount + 6) * kRowStep + kPageFrame ? SectionPlan::OwnPage
                                                             : SectionPlan::CarryForward};
}

int listedAccounts(const Book& book, const StatementSection& section) {
  int count = 0;
  // The table is read from index 1 through accountCount(), so entry 0 is not looked at.
  for (int i = 1; i <= book.accountCount(); ++i) {
    if (section.lists(book.accounts[i])) ++count;
  }
  return count;
}

StatementSectionRows statementSectionRows(const Book& book, const StatementSection& section) {
  StatementSectionRows rows{std::string(section.label), {}, 0, std::string(section.totalLabel)};
  for (int i = 1; i <= book.accountCount(); ++i) {
    const Tili& account = book.accounts[i];
    if (!section.lists(account)) continue;
    const std::int64_t amount = section.amount(account);
    rows.rows.push_back({account.number, account.name.str(), amount});
    rows.total += amount;
  }
  return rows;
}

void printTwoSectionStatement(PrintSession& session, const BookInfo& info, std::string_view report,
                              const StatementPlan& plan, const StatementSectionRows& first,
                              const StatementSectionRows& second, const StatementStep& afterTotal,
                              const StatementStep& closing) {
  const double bottom = session.pageHeightMm() - 20;
  int page = 0;
  bool pageOpen = false;
  float y = 0;
  session.useBodyFont();

  const StatementSectionRows* sections[] = {&first, &second};
  const SectionPlan plans[] = {plan.first, plan.second};
  for (int s = 0; s < 2; ++s) {
    const StatementSectionRows& section = *sections[s];
    // The running sum of the rows placed so far: what a page break carries forward.
    std::int64_t sum = 0;
    // Only a Together plan leaves the first section's page open; the second then goes on below it.
    if (!pageOpen) {
      printStatementPage(session, info, report, ++page);
      pageOpen = true;
      y = 34;
    }
    y += 4.25f;
    session.textLeft(20, y, section.label);

    for (const StatementRow& row : section.rows) {
      y += 4.25f;
      session.textLeft(40, y, accountNumberText(row.number));
      const std::string amount = formatMoney(row.amount);
      session.textLeftBefore(60, y, row.name, 165, amount);
      session.textRight(165, y, amount);
      sum += row.amount;
      // Tested after the row is drawn. At 287 mm bottom is 267 and the first row is at 42.5, so
      // the 54th, at 267.75, triggers the break. The carried sum takes the label's place at 38.25,
      // which puts the next row at 42.5 again.
      if (y >= bottom && plans[s] == SectionPlan::CarryForward) {
        y += 1;
        session.drawRule(140, 165, y);
        y += 4.25f;
        printSum(session, "Siirto:", y, sum);
        session.endPage();
        printStatementPage(session, info, report, ++page);
        y = 38.25f;
        printSum(session, "Siirto:", y, sum);
      }
      session.yieldToSystem();
    }

    y += 1;
    session.drawRule(140, 165, y);
    y += 4.25f;
    printSum(session, section.totalLabel, y, section.total);
    // The step moves y by reference, so on a shared page the second section starts below what it
    // drew. An empty std::function would throw if called, hence the test.
    if (afterTotal) afterTotal(session, y);
    if (s == 0) {
      if (plans[0] == SectionPlan::Together) {
        y += 4.25f;
      } else {
        session.endPage();
        pageOpen = false;
      }
    }
  }
  if (closing) closing(session, y);
  session.endPage();
}

}  // namespace tilivakka
