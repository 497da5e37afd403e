/*
 * Turns the book's accounts into rows of opening and calculated balances and prints them as a
 * paged list. The rows are copied out first; placeListPages then asks for them one at a time by
 * item number and supplies the page headers and breaks. Headings and rows share the right edges
 * 105, 135, 165 and 195, so a column must be moved in both.
 */
#include "reports/chart_of_accounts_report.h"

#include "model/money.h"
#include "model/windows1252.h"
#include "reports/page_runner.h"
#include "reports/report_text.h"

namespace tilivakka {
namespace {

constexpr std::string_view kFailure = "Tilikartan tulostus epäonnistui."_w;

void printColumnHeadings(PrintSession& session) {
  // The group headings start where their DEBET column ends.
  session.textLeft(105, 29, "Alkusaldo");
  session.textLeft(165, 29, "Loppusaldo");
  session.textLeft(20, 35, "Tili:");
  session.textLeft(35, 35, "Tilin nimi:");
  session.textRight(105, 35, "DEBET");
  session.textRight(135, 35, "KREDIT");
  session.textRight(165, 35, "DEBET");
  session.textRight(195, 35, "KREDIT");
}

void printAccountRow(PrintSession& session, const ChartOfAccountsRow& row, float y) {
  session.textLeft(20, y, accountNumberText(row.number));
  // Formatted ahead of the name because textLeftBefore also takes the figure that stands
  // right-aligned at 105.
  const std::string openingDebit = formatMoney(row.openingDebit);
  session.textLeftBefore(35, y, row.name, 105, openingDebit);
  session.textRight(105, y, openingDebit);
  session.textRight(135, y, formatMoney(row.openingCredit));
  session.textRight(165, y, formatMoney(row.balanceDebit));
  session.textRight(195, y, formatMoney(row.balanceCredit));
}

}  // namespace

std::vector<ChartOfAccountsRow> chartOfAccountsRows(const Book& book) {
  std::vector<ChartOfAccountsRow> rows;
  rows.reserve(static_cast<std::size_t>(book.accountCount()));
  // Account slots count from 1 and rows from 0, so slot 1 becomes item 0 of the printout.
  for (int i = 1; i <= book.accountCount(); ++i) {
    const Tili& account = book.accounts[i];
    rows.push_back({account.number, account.name.str(), account.openingDebit, account.openingCredit,
                    account.balanceDebit, account.balanceCredit});
  }
  return rows;
}

Result<void> printChartOfAccounts(const Book& book, platform::Printing& printing,
                                  platform::Window& owner) {
  const std::vector<ChartOfAccountsRow> rows = chartOfAccountsRows(book);
  return runPrintJob(
      printing, owner, "Tilivakka: tilikartta", kFailure, [&](PrintSession& session) {
        // The test stands before each row on the row above, so a page's last row may
        // reach up to one step below the limit.
        return placeListPages(session, book.info, "Tilikartta", printColumnHeadings,
                              static_cast<int>(rows.size()), session.pageHeightMm() - 35,
                              [&](PrintSession& s, int item, float y) {
                                // Stepping before drawing puts the first row at 38 + 4.25 = 42.25
                                // and returns the row's own baseline for the limit test. With a
                                // page height of 297 the limit is 262: the 52nd row at 259 still
                                // lets a 53rd follow at 263.25.
                                y += 4.25f;
                                printAccountRow(s, rows[static_cast<std::size_t>(item)], y);
                                return y;
                              });
      });
}

}  // namespace tilivakka
