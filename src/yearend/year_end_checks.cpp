/*
 * Compares a calculated book with the previous one, with the bank statements and with its own
 * period, and gathers what does not agree as sentences in one list. Balances are signed, debit
 * less credit, so an asset is normally positive and a capital account negative; the comparisons
 * rest on that. The books themselves are only read.
 */
#include "yearend/year_end_checks.h"

#include <map>

#include "model/money.h"
#include "model/windows1252.h"

namespace tilivakka {

namespace {

bool onBalanceSheet(const Tili& account) {
  return account.hasType(AccountType::Asset) || account.hasType(AccountType::Capital);
}

std::string accountText(std::int16_t number, std::string_view name) {
  return "Tili " + std::to_string(number) + " " + std::string(name);
}

// Debit less credit, the way both books are compared.
std::int64_t openingOf(const Tili& account) {
  // Widened before the subtraction, so that it is done in 64 bits.
  return std::int64_t{account.openingDebit} - account.openingCredit;
}
std::int64_t closingOf(const Tili& account) {
  return std::int64_t{account.balanceDebit} - account.balanceCredit;
}

void checkOpenings(const Book& book, const Book& previous, std::vector<YearEndFinding>& out) {
  struct Pair {
    std::string name;
    std::int64_t opening = 0;
    std::int64_t previousClosing = 0;
  };
  std::map<std::int16_t, Pair> accounts;
  for (int i = 1; i <= book.accountCount(); ++i) {
    const Tili& a = book.accounts[i];
    if (!onBalanceSheet(a)) continue;
    // The first lookup makes the pair with zeros, so an account that only one of the books has is
    // compared with 0 on the other side.
    Pair& pair = accounts[a.number];
    pair.name = a.name.str();
    pair.opening += openingOf(a);
  }
  std::int64_t previousResult = 0;  // debit less credit: a profit is negative here
  for (int i = 1; i <= previous.accountCount(); ++i) {
    const Tili& a = previous.accounts[i];
    if (a.hasType(AccountType::Result)) previousResult -= closingOf(a);
    if (!onBalanceSheet(a)) continue;
    Pair& pair = accounts[a.number];
    if (pair.name.empty()) pair.name = a.name.str();
    pair.previousClosing += closingOf(a);
  }
  // The pointers lead into accounts, which must not lose entries while they are in use.
  std::vector<std::pair<std::int16_t, const Pair*>> differing;
  for (const auto& [number, pair] : accounts) {
    if (pair.opening != pair.previousClosing) differing.push_back({number, &pair});
  }
  // The capital account that took the previous result opens with it added.
  if (differing.size() == 1 && previousResult != 0 &&
      differing[0].second->opening - differing[0].second->previousClosing == previousResult) {
    // A result account with a debit balance of 5000 makes previousResult -5000. A capital account
    // that closed at -150000 and opens at -155000 differs by the same -5000, so there is nothing
    // to report.
    return;
  }
  for (const auto& [number, pair] : differing) {
    out.push_back({YearEndCheck::Opening, accountText(number, pair->name) + ": alkusaldo " +
                                              formatMoney(pair->opening) +
                                              " ei ole edellisen tilikauden loppusaldo " +
                                              formatMoney(pair->previousClosing) + "."});
  }
}

}  // namespace

std::vector<YearEndFinding> yearEndChecks(const Book& book, const Book* previous,
                                          const std::vector<StatementBalance>& statements,
                                          const PeriodDates& period) {
  std::vector<YearEndFinding> out;
  if (previous != nullptr) checkOpenings(book, *previous, out);

  for (int i = 1; i <= book.accountCount(); ++i) {
    const Tili& a = book.accounts[i];
    const std::int64_t closing = closingOf(a);
    // A balance of exactly 0 is on neither side and passes.
    if ((a.hasType(AccountType::Asset) && closing < 0) ||
        (a.hasType(AccountType::Capital) && closing > 0)) {
      // The sign is turned for capital, so both kinds are shown as negative: a capital debit of
      // 5000 goes to formatMoney as -5000.
      out.push_back({YearEndCheck::WrongSide,
                     accountText(a.number, a.name.view()) +
                         std::string(": saldo on väärällä puolella ("_w) +
                         formatMoney(a.hasType(AccountType::Asset) ? closing : -closing) + ")."});
    }
  }

  std::map<std::int16_t, const StatementBalance*> lastStatements;
  for (const StatementBalance& s : statements) {
    // A statement dated on the period's last day still counts.
    if (s.date > period.end) continue;
    // The first lookup makes a null pointer, which the next line tests, and the reference lets
    // that line write into the map. Of statements with equal dates, the later in the list wins.
    const StatementBalance*& last = lastStatements[s.account];
    if (last == nullptr || s.date >= last->date) last = &s;
  }
  for (const auto& [number, statement] : lastStatements) {
    const Tili* account = findAccount(book, number);
    if (account == nullptr || !account->hasType(AccountType::Asset)) continue;
    if (closingOf(*account) == statement->closing) continue;
    out.push_back(
        {YearEndCheck::BankStatement, accountText(number, account->name.view()) + ": saldo " +
                                          formatMoney(closingOf(*account)) + " ei ole tiliotteen " +
                                          tasekirjaDate(statement->date) + " loppusaldo " +
                                          formatMoney(statement->closing) + "."});
  }

  for (int r = 1; r <= book.receiptCount(); ++r) {
    const Kirjaus& receipt = book.receipts[r];
    // The first and the last day both belong to the period.
    if (receipt.date >= period.start && receipt.date <= period.end) continue;
    // A date of 0 has no day to print, so words stand in its place.
    out.push_back(
        {YearEndCheck::OutsidePeriod,
         "Kuitti " + std::to_string(receipt.receiptNumber) + " (" +
             (receipt.date == 0 ? std::string("ei päivämäärää"_w) : tasekirjaDate(receipt.date)) +
             std::string(") on päivätty tilikauden ulkopuolelle."_w)});
  }
  return out;
}

}  // namespace tilivakka
