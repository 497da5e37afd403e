/*
 * Builds the closing or the opening balance sheet from the chart's accounts and prints it as two
 * sections. The rows are worked out before the print job starts, while the layout is planned
 * inside it, because it needs the page height of the session as well as both row counts.
 */
#include "reports/balance_sheet_report.h"

#include <cstdint>
#include <string>

#include "model/windows1252.h"
#include "reports/page_runner.h"

namespace tilivakka {
namespace {

constexpr std::string_view kFailure = "Taseen tulostus epäonnistui."_w;

// Moves the caller's y along, leaving it on the lower rule, 3 mm below where it came in.
void printDoubleRule(PrintSession& session, float& y) {
  y += 2;
  session.drawRule(120, 165, y);
  y += 1;
  session.drawRule(120, 165, y);
}

}  // namespace

BalanceSheetRows balanceSheetRows(const Book& book, BalanceSheet which) {
  const bool opening = which == BalanceSheet::Opening;
  // Debit less credit of the pair this sheet shows.
  const auto net = [opening](const Tili& a) {
    // Widened before subtracting, so that the difference is taken in 64 bits.
    return opening ? std::int64_t{a.openingDebit} - a.openingCredit
                   : std::int64_t{a.balanceDebit} - a.balanceCredit;
  };
  const StatementSection assets{"VASTAAVAA  ",
                                [](const Tili& a) { return a.hasType(AccountType::Asset); }, net,
                                "  VASTAAVAA yhteensä:"_w};
  // The result stands among the capital accounts on its own side: a profit, kept as a debit,
  // adds to the capital.
  const StatementSection liabilities{
      "VASTATTAVAA",
      [](const Tili& a) {
        // A capital account with debit 500 and credit 2000 nets -1500 and shows as 1500; a result
        // account with debit 300 stays 300, so together they add 1800 to this side.
        return a.hasType(AccountType::Capital) || a.hasType(AccountType::Result);
      },
      [net](const Tili& a) { return a.hasType(AccountType::Result) ? net(a) : -net(a); },
      "VASTATTAVAA yhteensä:"_w};
  return {opening ? std::string("Avaava tase") : "Tase " + std::string(book.info.periodEnd.view()),
          statementSectionRows(book, assets), statementSectionRows(book, liabilities)};
}

Result<void> printBalanceSheet(const Book& book, platform::Printing& printing,
                               platform::Window& owner, BalanceSheet which) {
  const BalanceSheetRows sheet = balanceSheetRows(book, which);
  return runPrintJob(printing, owner, "Tilivakka: tase", kFailure, [&](PrintSession& session) {
    const StatementPlan plan =
        planStatement(session.pageHeightMm(), static_cast<int>(sheet.assets.rows.size()),
                      static_cast<int>(sheet.liabilities.rows.size()));
    printTwoSectionStatement(session, book.info, sheet.title, plan, sheet.assets, sheet.liabilities,
                             printDoubleRule, {});
    return true;
  });
}

}  // namespace tilivakka
