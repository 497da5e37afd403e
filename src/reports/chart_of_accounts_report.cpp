#include "reports/chart_of_accounts_report.h"

#include "model/money.h"
#include "model/windows1252.h"
#include "reports/print_session.h"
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

void printAccountRow(PrintSession& session, const Tili& account, float y) {
  session.textLeft(20, y, accountNumberText(account.number));
  session.textLeft(35, y, account.name.view());
  session.textRight(105, y, formatMoney(account.openingDebit));
  session.textRight(135, y, formatMoney(account.openingCredit));
  session.textRight(165, y, formatMoney(account.balanceDebit));
  session.textRight(195, y, formatMoney(account.balanceCredit));
}

}  // namespace

void printChartOfAccounts(const Book& book, platform::Printing& printing, platform::Window& owner) {
  PrintSession session(printing, owner);
  if (!session.openPrinter()) return;
  if (!session.startDocument("Tilivakka: tilikartta")) {
    session.reportPrintFailure(kFailure);
    return;
  }
  session.useBodyFont();

  // The test stands before each row on the row above, so a page's last row may reach up to
  // one step below the limit.
  const double limit = session.pageHeightMm() - 35;
  int page = 0;
  int next = 1;
  while (next <= book.accountCount()) {
    if (!session.startPage()) {
      session.reportPrintFailure(kFailure);
      return;
    }
    session.useHeadingFont();
    session.printPageHeader(book.info, pageTitle("Tilikartta", ++page));
    printColumnHeadings(session);
    session.useBodyFont();
    float y = 38;
    while (y < limit && next <= book.accountCount()) {
      y += 4.25f;
      printAccountRow(session, book.accounts[next++], y);
      session.yieldToSystem();
    }
    if (!session.endPage()) {
      session.reportPrintFailure(kFailure);
      return;
    }
  }
  if (!session.endDocument()) session.reportPrintFailure(kFailure);
  session.closePrinter();
}

}  // namespace tilivakka
