/*
 * Turns one account's general ledger block into the rows of a window, and finds the account that a
 * typed text names. accountPostings sorts the block's postings and adds the running balance;
 * PostingsTable then maps row and column numbers to text and holds only a reference, so the
 * AccountPostings must outlive it. accountChoices and chosenAccount build an account's text with
 * the same choiceOf, so a choice given back whole is recognised. The choices are Windows-1252
 * while the text to look up arrives as UTF-8, and chosenAccount converts it before comparing.
 */
#include "views/account_postings.h"

#include <algorithm>
#include <array>
#include <string>

#include "model/money.h"
#include "model/windows1252.h"
#include "reports/general_ledger_report.h"
#include "views/cell_text.h"

namespace tilivakka {
namespace {

constexpr std::array<ViewColumn, 6> kColumns = {{
    {"Päiväys"_w, CellAlignment::Left},
    {"Tosite", CellAlignment::Right},
    {"Selitys", CellAlignment::Left},
    {"Debet", CellAlignment::Right},
    {"Kredit", CellAlignment::Right},
    {"Saldo", CellAlignment::Right},
}};

// The description column, which also carries the titles of the opening, total and closing rows.
// The bare case numbers in cell follow the order of kColumns and must change with it.
constexpr int kLabelColumn = 2;

std::string choiceOf(const Tili& account) {
  std::string choice = std::to_string(account.number);
  if (!account.name.empty()) choice += " " + account.name.str();
  return choice;
}

// Gives a view into the caller's text, which must outlive the result. The range from tab to
// carriage return takes in the line breaks as well.
std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Accepts digits alone, without a sign. The limit of five characters keeps value at 99999 or less,
// so it cannot overflow before the range check: "32767" passes, "32768" gives none. Leading zeros
// count as characters but not in the value: "00100" is 100.
std::optional<std::int16_t> numberOf(std::string_view text) {
  if (text.empty() || text.size() > 5) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > 32767) return std::nullopt;
  return static_cast<std::int16_t>(value);
}

}  // namespace

AccountPostings accountPostings(const Book& book, int slot) {
  const LedgerIndex index(book);
  LedgerBlock block = ledgerBlock(book, index, slot);
  // A receipt entered late for an earlier day stands among that day's postings, as a bank
  // statement lists it.
  std::stable_sort(block.postings.begin(), block.postings.end(),
                   [](const LedgerPosting& a, const LedgerPosting& b) { return a.date < b.date; });

  AccountPostings postings;
  postings.slot = slot;
  postings.number = block.number;
  postings.name = std::move(block.name);
  postings.openingDebit = block.openingDebit;
  postings.openingCredit = block.openingCredit;
  postings.debitTotal = block.debitTotal;
  postings.creditTotal = block.creditTotal;
  postings.closingDebit = block.closingDebit;
  postings.closingCredit = block.closingCredit;
  postings.postings.reserve(block.postings.size());
  // Debit counts as positive. The loop needs the postings already sorted, as each row's balance
  // builds on the row before: an opening debit of 500, then a credit of 200 and a debit of 50,
  // gives 300 and 350.
  std::int64_t balance = std::int64_t{block.openingDebit} - block.openingCredit;
  for (LedgerPosting& posting : block.postings) {
    balance += std::int64_t{posting.debit} - posting.credit;
    postings.postings.push_back({posting.receipt, posting.receiptNumber, posting.date,
                                 std::move(posting.text), posting.debit, posting.credit, balance});
  }
  return postings;
}

std::vector<std::string> accountChoices(const Book& book) {
  std::vector<std::string> choices;
  choices.reserve(static_cast<std::size_t>(book.accountCount()));
  for (const Tili& account : book.accounts.all()) choices.push_back(choiceOf(account));
  return choices;
}

// Tries the account number first, then the whole choice text, then the start of a name. Text that
// is blank or has no Windows-1252 form names nothing. Digits that match no account number go on to
// the other two tests, since a name may begin with digits.
std::optional<int> chosenAccount(const Book& book, std::string_view utf8) {
  const std::optional<std::string> bytes = utf8ToWindows1252(utf8);
  if (!bytes) return std::nullopt;
  const std::string folded = lowerWindows1252(trimmed(*bytes));
  if (folded.empty()) return std::nullopt;

  if (const std::optional<std::int16_t> number = numberOf(folded)) {
    for (int i = 1; i <= book.accountCount(); ++i) {
      // Number 0 is not matched here; such an account is found only by its choice text or its
      // name.
      if (*number != 0 && book.accounts[i].number == *number) return i;
    }
  }
  int prefixed = 0;  // the one account whose name starts so, or 0
  int prefixes = 0;
  int named = 0;  // the one account named so wholly, or 0
  int names = 0;
  for (int i = 1; i <= book.accountCount(); ++i) {
    const Tili& account = book.accounts[i];
    // A whole choice text wins at once, whatever the name counts have reached by then.
    if (lowerWindows1252(choiceOf(account)) == folded) return i;
    const std::string name = lowerWindows1252(account.name.view());
    if (name.starts_with(folded)) {
      prefixed = i;
      ++prefixes;
      // The name already starts with the text, so equal lengths mean the two are the same.
      if (name.size() == folded.size()) {
        named = i;
        ++names;
      }
    }
  }
  // "Pankki" names the account of that name even when "Pankkitili" starts alike.
  if (prefixes == 1) return prefixed;
  // With "Pankki" and "Pankkitili" in the chart, "pank" starts two names and equals none, so it
  // gives no account. Two accounts both named "Pankki" leave names at 2, and that text gives none
  // either.
  if (names == 1) return named;
  return std::nullopt;
}

std::span<const ViewColumn> PostingsTable::columns() const {
  return kColumns;
}

int PostingsTable::rowCount() const {
  // The three extra rows are the opening, the totals and the closing balance. With two postings,
  // row 0 is the opening, 1 and 2 the postings, 3 the totals and 4 the closing; an account without
  // postings still has three rows.
  return static_cast<int>(postings_.postings.size()) + 3;
}

std::string PostingsTable::cell(int row, int column) const {
  const int postingCount = static_cast<int>(postings_.postings.size());
  if (row == 0) {
    switch (column) {
      case kLabelColumn:
        return "Alkusaldo";
      case 3:
        return amountOrBlank(postings_.openingDebit);
      case 4:
        return amountOrBlank(postings_.openingCredit);
      case 5:
        return formatMoney(postings_.openingDebit - postings_.openingCredit);
      default:
        return {};
    }
  }
  if (row <= postingCount) {
    const PostingRow& posting = postings_.postings[static_cast<std::size_t>(row - 1)];
    switch (column) {
      case 0:
        return dateOrBlank(posting.date);
      case 1:
        return std::to_string(posting.receiptNumber);
      case kLabelColumn:
        return posting.text;
      case 3:
        return amountOrBlank(posting.debit);
      case 4:
        return amountOrBlank(posting.credit);
      case 5:
        return formatMoney(posting.balance);
      default:
        return {};
    }
  }
  // The totals include the opening balance, so comparing them tells the closing side. Equal totals
  // give false, which puts the closing figure under credit.
  const bool closesOnDebit = postings_.debitTotal > postings_.creditTotal;
  if (row == postingCount + 1) {
    switch (column) {
      case kLabelColumn:
        return std::string("Yhteensä"_w);
      case 3:
        return formatMoney(postings_.debitTotal);
      case 4:
        return formatMoney(postings_.creditTotal);
      default:
        return {};
    }
  }
  // The closing balance on its own side, as the ledger prints it: an even account under credit.
  switch (column) {
    case kLabelColumn:
      return "Loppusaldo";
    case 3:
      return closesOnDebit ? formatMoney(postings_.closingDebit) : std::string();
    case 4:
      return closesOnDebit ? std::string() : formatMoney(postings_.closingCredit);
    case 5:
      // Signed, debit less credit, like the running balance above it: totals of 300 and 700 give
      // -400.
      return formatMoney(postings_.debitTotal - postings_.creditTotal);
    default:
      return {};
  }
}

bool PostingsTable::isGroup(int row) const {
  // Receipt slots start at 1, so 0 is free to mark the rows that are not postings.
  return receiptOf(row) == 0;
}

int PostingsTable::receiptOf(int row) const {
  const int postingCount = static_cast<int>(postings_.postings.size());
  // Also gives 0 for a row outside the table, so the index below stays within the postings.
  if (row < 1 || row > postingCount) return 0;
  return postings_.postings[static_cast<std::size_t>(row - 1)].receipt;
}

}  // namespace tilivakka
