#include "reports/income_statement_report.h"

#include <cstdint>

#include "model/money.h"
#include "model/windows1252.h"
#include "reports/print_session.h"
#include "reports/two_section_statement.h"

namespace tilivakka {
namespace {

constexpr std::string_view kFailure = "Tuloslaskelman tulostus epäonnistui."_w;

const Tili* findResultAccount(const Book& book) {
  for (int i = 1; i <= book.accountCount(); ++i) {
    if (book.accounts[i].hasType(AccountType::Result)) return &book.accounts[i];
  }
  return nullptr;
}

void printResult(PrintSession& session, const Tili& result, float& y) {
  y += 5;
  session.drawRule(120, 165, y);
  y += 4.25f;
  session.textRight(140, y, "TILIKAUDEN TULOS:");
  session.textRight(165, y, formatMoney(std::int64_t{result.balanceDebit} - result.balanceCredit));
  y += 2;
  session.drawRule(120, 165, y);
  y += 1;
  session.drawRule(120, 165, y);
}

}  // namespace

void printIncomeStatement(const Book& book, platform::Printing& printing, platform::Window& owner) {
  const StatementSection income{
      "Tulot:", [](const Tili& a) { return a.hasType(AccountType::Income); },
      [](const Tili& a) { return std::int64_t{a.balanceCredit} - a.balanceDebit; },
      "Tulot yhteensä:"_w};
  const StatementSection expenses{
      "Menot:", [](const Tili& a) { return a.hasType(AccountType::Expense); },
      [](const Tili& a) { return std::int64_t{a.balanceDebit} - a.balanceCredit; },
      "Menot yhteensä:"_w};

  PrintSession session(printing, owner);
  if (!session.openPrinter()) return;
  const StatementPlan plan = planStatement(session.pageHeightMm(), listedAccounts(book, income),
                                           listedAccounts(book, expenses));
  if (!session.startDocument("Tilivakka: tuloslaskelma")) {
    session.reportPrintFailure(kFailure);
    return;
  }
  // A calculated book always has its result account; a chart without one gets no result block
  // rather than a made-up zero.
  const Tili* result = findResultAccount(book);
  StatementStep closing;
  if (result != nullptr) {
    closing = [result](PrintSession& s, float& y) { printResult(s, *result, y); };
  }
  const bool ended =
      printTwoSectionStatement(session, book, "Tuloslaskelma", plan, income, expenses, {}, closing);
  if (!ended) session.reportPrintFailure(kFailure);
  session.closePrinter();
}

}  // namespace tilivakka
