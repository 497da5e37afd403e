/*
 * Builds the income statement from the book's account balances and prints it. Two sections pick
 * accounts by type and sign each balance so that its usual side counts positive, while the result
 * is read from the chart, not summed from the sections. Printing takes the finished figures into
 * the print job, so no account is read while pages are placed.
 */
#include "reports/income_statement_report.h"

#include <cstdint>

#include "model/money.h"
#include "model/windows1252.h"
#include "reports/page_runner.h"

namespace tilivakka {
namespace {

constexpr std::string_view kFailure = "Tuloslaskelman tulostus epäonnistui."_w;

const Tili* findResultAccount(const Book& book) {
  for (int i = 1; i <= book.accountCount(); ++i) {
    if (book.accounts[i].hasType(AccountType::Result)) return &book.accounts[i];
  }
  return nullptr;
}

// Moves y on by 12.25 mm in all and leaves it at the last rule: from 200 the rules fall at 205,
// 211.25 and 212.25, the text at 209.25.
void printResult(PrintSession& session, std::int64_t result, float& y) {
  y += 5;
  session.drawRule(120, 165, y);
  y += 4.25f;
  session.textRight(140, y, "TILIKAUDEN TULOS:");
  session.textRight(165, y, formatMoney(result));
  y += 2;
  session.drawRule(120, 165, y);
  y += 1;
  session.drawRule(120, 165, y);
}

}  // namespace

IncomeStatement incomeStatement(const Book& book) {
  // Widened to 64 bits before subtracting, so the difference cannot wrap in Money: credit 500000
  // and debit 20000 give 480000 cents.
  const StatementSection income{
      "Tulot:", [](const Tili& a) { return a.hasType(AccountType::Income); },
      [](const Tili& a) { return std::int64_t{a.balanceCredit} - a.balanceDebit; },
      "Tulot yhteensä:"_w};
  const StatementSection expenses{
      "Menot:", [](const Tili& a) { return a.hasType(AccountType::Expense); },
      [](const Tili& a) { return std::int64_t{a.balanceDebit} - a.balanceCredit; },
      "Menot yhteensä:"_w};
  IncomeStatement statement{statementSectionRows(book, income),
                            statementSectionRows(book, expenses), std::nullopt};
  // A calculated book always has its result account; a chart without one gets no result block
  // rather than a made-up zero.
  if (const Tili* result = findResultAccount(book)) {
    statement.result = std::int64_t{result->balanceDebit} - result->balanceCredit;
  }
  return statement;
}

Result<void> printIncomeStatement(const Book& book, platform::Printing& printing,
                                  platform::Window& owner) {
  const IncomeStatement statement = incomeStatement(book);
  StatementStep closing;
  if (statement.result) {
    closing = [result = *statement.result](PrintSession& s, float& y) {
      printResult(s, result, y);
    };
  }
  return runPrintJob(
      printing, owner, "Tilivakka: tuloslaskelma", kFailure, [&](PrintSession& session) {
        // Planned inside the job because the page height is known only once the printer is open.
        const StatementPlan plan =
            planStatement(session.pageHeightMm(), static_cast<int>(statement.income.rows.size()),
                          static_cast<int>(statement.expenses.rows.size()));
        printTwoSectionStatement(session, book.info, "Tuloslaskelma", plan, statement.income,
                                 statement.expenses, {}, closing);
        return true;
      });
}

}  // namespace tilivakka
