/*
 * Builds the import list from a statement and adds the accepted rows to the book as receipts.
 * importRows only reads the book: it gives each row a text, a date and a counter-account, then
 * marks the rows that a receipt already covers. addReceipts takes rows from that list, checks
 * their accounts again because they may have been changed since, and is the one function here that
 * alters the book. learnFrom passes the rows' accounts on to the rules. Throughout, account 0 and
 * date 0 mean that there is none.
 */
#include "bankimport/statement_import.h"

#include <unordered_map>

#include "model/account_slots.h"
#include "model/blanks.h"
#include "model/windows1252.h"
#include "receipts/receipt_date.h"
#include "receipts/receipt_fields.h"

namespace tilivakka {

namespace {

// Days from a fixed day, so that two dates' distance is a subtraction.
int dayNumber(int year, int month, int day) {
  // The year is taken to start in March, so a leap day falls at its end and moves no other month.
  // January and February therefore belong to the year before.
  const int y = month <= 2 ? year - 1 : year;
  const int era = y / 400;
  const int yearOfEra = y - era * 400;
  // March is month 0 and February month 11, and the fraction gives the days before the month:
  // April is (153 + 2) / 5 = 31, May is (306 + 2) / 5 = 61.
  const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  // 400 years have 146097 days. From 28.2. to 1.3. this gives 1 day in 2026 and 2 days in 2024,
  // where the leap day lies between.
  return era * 146097 + yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
}

int dayNumber(PackedDate date) {
  return dayNumber(dateYear(date), dateMonth(date), dateDay(date));
}

std::string dayText(PackedDate date) {
  return formatCalendarDate({dateYear(date), dateMonth(date), dateDay(date)});
}

// The book's receipts on the bank account by their net on it, each matched to one row at most.
class ReceiptMatcher {
 public:
  // Groups the receipts under their net on the bank account, in slot order; slots start from 1. A
  // receipt with several bank lines is one candidate with their sum, and one without the account
  // is left out. The candidates point into the book, so its receipts must not change while the
  // matcher is in use.
  ReceiptMatcher(const Book& book, std::int16_t bankAccount) {
    for (int slot = 1; slot <= book.receiptCount(); ++slot) {
      const Kirjaus& receipt = book.receipts[slot];
      std::int64_t net = 0;
      bool onBank = false;
      for (int k = 0; k < kPostingLines; ++k) {
        if (receipt.account[k] != bankAccount) continue;
        onBank = true;
        net += std::int64_t{receipt.debit[k]} - receipt.credit[k];
      }
      if (onBank) byAmount_[net].push_back({&receipt, dayNumber(receipt.date), false});
    }
  }

  /// The receipt of the same date, amount and text, taken; none when there is none left.
  const Kirjaus* takeSame(std::int64_t amount, PackedDate date, std::string_view text) {
    const auto found = byAmount_.find(amount);
    if (found == byAmount_.end()) return nullptr;
    for (Candidate& candidate : found->second) {
      // A taken receipt is passed over, so two equal rows need two equal receipts to both count as
      // already in the book.
      if (!candidate.taken && candidate.receipt->date == date &&
          candidate.receipt->text.view() == text) {
        candidate.taken = true;
        return candidate.receipt;
      }
    }
    return nullptr;
  }

  /// The receipt of the amount nearest to the date within kMatchDays, taken; the first of
  /// equally near ones.
  const Kirjaus* takeNear(std::int64_t amount, PackedDate date) {
    const auto found = byAmount_.find(amount);
    if (found == byAmount_.end()) return nullptr;
    const int day = dayNumber(date);
    Candidate* nearest = nullptr;
    for (Candidate& candidate : found->second) {
      const int distance = candidate.day > day ? candidate.day - day : day - candidate.day;
      if (candidate.taken || distance > kMatchDays) continue;
      // Starting one past the limit lets a receipt exactly kMatchDays away still win. The strict
      // comparison below keeps the earlier slot on a tie: for a row of 5.1., receipts of 3.1. and
      // 7.1. are both 2 days off and the first one stored is taken.
      const int best = nearest == nullptr
                           ? kMatchDays + 1
                           : (nearest->day > day ? nearest->day - day : day - nearest->day);
      if (distance < best) nearest = &candidate;
    }
    if (nearest == nullptr) return nullptr;
    nearest->taken = true;
    return nearest->receipt;
  }

 private:
  struct Candidate {
    const Kirjaus* receipt;
    // The receipt's dayNumber, worked out once so that takeNear only has to subtract.
    int day;
    bool taken;
  };
  std::unordered_map<std::int64_t, std::vector<Candidate>> byAmount_;
};

// Meant for an account already known to be a sum or a result account; whatever is not a sum
// account is called a result account.
std::string_view accountKindName(const Tili& account) {
  if (account.hasType(AccountType::Sum)) return "summatili";
  return "tulostili";
}

ReceiptFields fieldsOf(const ImportRow& row, std::int16_t bankAccount, std::int16_t number) {
  // The amount goes on opposite sides of the two lines, so the receipt balances. A row of -5000
  // credits the bank account with 5000 and debits the counter-account with 5000; a positive one
  // goes the other way round.
  const std::int64_t amount = row.row.amount;
  const std::int64_t in = amount > 0 ? amount : 0;
  const std::int64_t out = amount < 0 ? -amount : 0;
  ReceiptFields fields{
      .entryNumber = number,
      .receiptNumber = number,
      .text = row.text,
      .dateText = formatDate(row.date),
  };
  fields.lines[0] = {.account = bankAccount, .debit = in, .credit = out};
  fields.lines[1] = {.account = row.account, .debit = out, .credit = in};
  return fields;
}

}  // namespace

std::string receiptTextOf(const BankTransaction& row) {
  const std::string& second = row.message.empty() ? row.reference : row.message;
  std::string text = row.counterparty;
  if (!text.empty() && !second.empty()) text += ' ';
  text += second;
  // Windows-1252 has one byte to a character, so the cut cannot split one. It can fall right after
  // a blank, which is why trailing blanks are removed only afterwards.
  if (text.size() > kReceiptTextLength) text.resize(kReceiptTextLength);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::vector<std::int16_t> bankAccountChoices(const Book& book) {
  std::vector<std::int16_t> choices;
  for (const Tili& account : book.accounts.all()) {
    // Number 0 is left out because it stands for no account elsewhere in the import.
    if (account.hasType(AccountType::Asset) && account.number != 0) {
      choices.push_back(account.number);
    }
  }
  return choices;
}

Result<void> checkBankAccount(const Book& book, std::int16_t bankAccount) {
  const Tili* account = findAccount(book, bankAccount);
  if (account == nullptr) {
    return statementRefusal(std::string("Tiliä "_w) + std::to_string(bankAccount) +
                            " ei ole tilikartassa.");
  }
  if (!account->hasType(AccountType::Asset)) {
    return statementRefusal("Tili " + std::to_string(bankAccount) +
                            std::string(" ei ole omaisuustili; tiliote tuodaan pankkitilille."_w));
  }
  return {};
}

// slots must have been made from the same book, since the slot found is used to index its
// accounts.
Result<void> checkCounterAccount(const Book& book, const AccountSlots& slots, std::int16_t account,
                                 std::int16_t bankAccount) {
  const int slot = slots.find(account);
  if (slot == 0) {
    return statementRefusal(std::string("Tiliä "_w) + std::to_string(account) +
                            " ei ole tilikartassa.");
  }
  const Tili& found = book.accounts[slot];
  if (found.hasType(AccountType::Sum) || found.hasType(AccountType::Result)) {
    return statementRefusal("Tili " + std::to_string(account) + " on " +
                            std::string(accountKindName(found)) +
                            std::string("; vastatiliksi käy vain tili, jolle kirjataan."_w));
  }
  if (account == bankAccount) {
    return statementRefusal("Tili " + std::to_string(account) +
                            " on pankkitili, jolle tiliote tuodaan; valitse vastatili.");
  }
  return {};
}

std::optional<BookPeriod> bookPeriodOf(const Book& book) {
  const std::optional<PackedDate> start =
      parseReceiptDate(withoutBlanksAround(book.info.periodStart.view()));
  const std::optional<PackedDate> end =
      parseReceiptDate(withoutBlanksAround(book.info.periodEnd.view()));
  // With either end unreadable there is no period at all, and importRows then marks no row as
  // outside it.
  if (!start || !end) return std::nullopt;
  return BookPeriod{*start, *end};
}

std::vector<ImportRow> importRows(const Book& book, const Statement& statement,
                                  std::int16_t bankAccount, const ImportRules& rules,
                                  std::int16_t defaultAccount,
                                  const std::vector<KnownPayment>& known) {
  const AccountSlots slots(book);
  const std::optional<BookPeriod> period = bookPeriodOf(book);
  // Made once for the whole statement and given to suggestFor with every row, beside the rules the
  // caller passed in.
  const ImportRules inBook = choicesInBook(book, bankAccount, statement);
  std::vector<ImportRow> rows;
  rows.reserve(statement.rows.size());
  for (const BankTransaction& statementRow : statement.rows) {
    ImportRow& row = rows.emplace_back();
    row.row = statementRow;
    row.text = receiptTextOf(statementRow);
    row.note = statementRow.note;
    const auto problem = [&](std::string_view reason) {
      row.problem = rowProblemText(statementRow.number, statementRow.line, reason);
    };
    // The dialog's own reading of the date decides which dates the book can take.
    const CalendarDate& day = statementRow.bookingDate;
    // A year outside 1980 to 2030 never reaches the parser. The row then keeps date 0, which also
    // leaves it out of the period test and the matching below.
    const std::optional<PackedDate> date = day.year >= 1980 && day.year <= 2030
                                               ? parseReceiptDate(formatCalendarDate(day))
                                               : std::nullopt;
    if (date) {
      row.date = *date;
    } else {
      problem(std::string("päivämäärä "_w) + formatCalendarDate(day) +
              std::string(" ei käy kuitille: vuoden on oltava 1980 - 2030."_w));
    }
    // Each later check runs only while there is no problem yet, so a row shows its first one: a
    // bad date hides a zero amount.
    if (row.problem.empty() && statementRow.amount == 0) problem("summa on nolla.");
    if (row.problem.empty() && row.text.empty()) {
      problem(
          std::string("tapahtumalla ei ole saajaa, maksajaa eikä viestiä kuitin "_w
                      "selitteeksi."_w));
    }
    // Without the test for 0 a row lacking a date could compare as earlier than the period's
    // start.
    row.outsidePeriod =
        row.date != 0 && period && (row.date < period->start || row.date > period->end);
    const std::size_t index = rows.size() - 1;
    // known may be shorter than the statement, and is empty by default; the rows past its end have
    // no known payment.
    const KnownPayment* payment = index < known.size() ? &known[index] : nullptr;
    if (payment != nullptr && payment->account != 0) row.knownNote = payment->note;
    row.suggestion = rules.suggestFor(statementRow, &inBook);
    const std::int16_t suggested = row.suggestion.account;
    // No suggestion counts as usable, so that the note about a passed-over suggestion is written
    // only when a rule did propose an account and it was refused.
    const Result<void> usable =
        suggested != 0 ? checkCounterAccount(book, slots, suggested, bankAccount) : Result<void>();
    // The order is the known payment, the rule, the default, and else no account. An offered or
    // refused known payment falls through to the rule, though its note has already been kept. The
    // default account is not checked here; addReceipts does that when the row is added.
    if (payment != nullptr && payment->account != 0 && !payment->offered &&
        checkCounterAccount(book, slots, payment->account, bankAccount)) {
      row.account = payment->account;
      row.source = AccountSource::Known;
      row.payer = payment->payer;
    } else if (suggested != 0 && usable) {
      row.account = suggested;
      row.source = AccountSource::Rule;
    } else if (defaultAccount != 0) {
      row.account = defaultAccount;
      row.source = AccountSource::Default;
    }
    // A known payment goes ahead of the rules: the rule's account is then no matter.
    if (!usable && row.source != AccountSource::Known) {
      if (!row.note.empty()) row.note += ' ';
      row.note += std::string("Säännön ehdotus ohitettu: "_w) + usable.refusal().text;
    }
  }
  // The same receipts first, so that a near one does not take a receipt another row is exactly.
  ReceiptMatcher matcher(book, bankAccount);
  for (ImportRow& row : rows) {
    // An exact match leaves possibleMatch empty, which tells it from a near one. The row's text
    // goes through FixedText of the receipt's length so that both sides are compared in the same
    // form.
    if (row.date == 0) continue;
    row.duplicate = matcher.takeSame(row.row.amount, row.date,
                                     FixedText<kReceiptTextLength>(row.text).view()) != nullptr;
  }
  // Suppose a receipt of 3.1. has the amount of two rows, one of 1.1. with another text and one of
  // 3.1. with the same text. In a single pass the first row would take the receipt as a near match
  // and the second would look new.
  for (ImportRow& row : rows) {
    if (row.date == 0 || row.duplicate) continue;
    if (const Kirjaus* receipt = matcher.takeNear(row.row.amount, row.date)) {
      row.duplicate = true;
      row.possibleMatch = "kuitti " + std::to_string(receipt->receiptNumber) + " (" +
                          dayText(receipt->date) + ' ' + receipt->text.str() + ")";
    }
  }
  return rows;
}

// Neither duplicate nor outsidePeriod is looked at, so the caller hands in just the rows that are
// to be added.
Result<int> addReceipts(Book& book, std::int16_t bankAccount, const std::vector<ImportRow>& rows) {
  if (const Result<void> checked = checkBankAccount(book, bankAccount); !checked) {
    return checked.refusal();
  }
  // The sum is taken in 64 bits. The limit also keeps the receipt numbers below within
  // std::int16_t.
  if (book.receiptCount() + static_cast<std::int64_t>(rows.size()) > kMaxRecords) {
    return statementRefusal(
        std::string("Kirjanpitoon mahtuu enintään 32767 kuittia; tuotavia on "_w
                    "liikaa."_w));
  }
  // Every receipt is made before the first is added, so that a refusal leaves the book as it was.
  const AccountSlots slots(book);
  std::vector<Kirjaus> receipts;
  receipts.reserve(rows.size());
  for (const ImportRow& row : rows) {
    const auto refused = [&row](std::string_view reason) {
      return statementRefusal(rowProblemText(row.row.number, row.row.line, reason));
    };
    // The problem text already names the row, so it does not go through refused, which would name
    // it twice.
    if (!row.problem.empty()) return statementRefusal(row.problem);
    if (row.account == 0) return refused("vastatili puuttuu.");
    if (const Result<void> counter = checkCounterAccount(book, slots, row.account, bankAccount);
        !counter) {
      std::string reason = counter.refusal().text;
      // Every refusal of checkCounterAccount starts with "Tili", so there is a first character to
      // lower.
      reason.front() = lowerWindows1252(reason.front());  // it follows the row's name
      return refused(reason);
    }
    // The book does not grow during this loop, so the receipts made so far are counted in: with 12
    // in the book, the third row gets 12 + 1 + 2 = 15.
    const auto number =
        static_cast<std::int16_t>(book.receiptCount() + 1 + static_cast<int>(receipts.size()));
    Result<Kirjaus> receipt = receiptFromFields(fieldsOf(row, bankAccount, number));
    if (!receipt) return refused(receipt.refusal().text);
    receipts.push_back(std::move(receipt.value()));
  }
  // Nothing can be refused from here on; this is the first change to the book.
  for (const Kirjaus& receipt : receipts) {
    book.receipts.append(receipt);
    markChanged(book);
  }
  return static_cast<int>(receipts.size());
}

void learnFrom(ImportRules& rules, const std::vector<ImportRow>& rows) {
  // No row is filtered out, so the caller decides which ones the rules learn from.
  for (const ImportRow& row : rows) rules.learn(row.row, row.account);
}

}  // namespace tilivakka
