#include "bankimport/statement_import.h"

#include <unordered_set>

#include "model/account_slots.h"
#include "model/windows1252.h"
#include "receipts/receipt_date.h"
#include "receipts/receipt_fields.h"

namespace tilivakka {

namespace {

// What makes a receipt the same as a row: its date, its text and its net on the bank account.
std::string duplicateKey(PackedDate date, std::string_view text, std::int64_t net) {
  std::string key = std::to_string(date) + '\x1F' + std::to_string(net) + '\x1F';
  key += text;
  return key;
}

std::unordered_set<std::string> bookKeys(const Book& book, std::int16_t bankAccount) {
  std::unordered_set<std::string> keys;
  keys.reserve(static_cast<std::size_t>(book.receiptCount()));
  for (const Kirjaus& receipt : book.receipts.all()) {
    std::int64_t net = 0;
    bool onBank = false;
    for (int k = 0; k < kPostingLines; ++k) {
      if (receipt.account[k] != bankAccount) continue;
      onBank = true;
      net += std::int64_t{receipt.debit[k]} - receipt.credit[k];
    }
    if (onBank) keys.insert(duplicateKey(receipt.date, receipt.text.view(), net));
  }
  return keys;
}

ReceiptFields fieldsOf(const ImportRow& row, std::int16_t bankAccount, std::int16_t number) {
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
  if (text.size() > kReceiptTextLength) text.resize(kReceiptTextLength);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::vector<std::int16_t> bankAccountChoices(const Book& book) {
  std::vector<std::int16_t> choices;
  for (const Tili& account : book.accounts.all()) {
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

std::vector<ImportRow> importRows(const Book& book, const Statement& statement,
                                  std::int16_t bankAccount, const ImportRules& rules,
                                  std::int16_t defaultAccount,
                                  const std::vector<KnownPayment>& known) {
  const std::unordered_set<std::string> existing = bookKeys(book, bankAccount);
  const AccountSlots slots(book);
  std::vector<ImportRow> rows;
  rows.reserve(statement.rows.size());
  for (const BankTransaction& statementRow : statement.rows) {
    ImportRow& row = rows.emplace_back();
    row.row = statementRow;
    row.text = receiptTextOf(statementRow);
    const auto problem = [&](std::string_view reason) {
      row.problem = rowProblemText(statementRow.number, statementRow.line, reason);
    };
    // The dialog's own reading of the date decides which dates the book can take.
    const CalendarDate& day = statementRow.bookingDate;
    const std::optional<PackedDate> date = day.year >= 1980 && day.year <= 2030
                                               ? parseReceiptDate(formatCalendarDate(day))
                                               : std::nullopt;
    if (date) {
      row.date = *date;
    } else {
      problem(std::string("päivämäärä "_w) + formatCalendarDate(day) +
              std::string(" ei käy kuitille: vuoden on oltava 1980 - 2030."_w));
    }
    if (row.problem.empty() && statementRow.amount == 0) problem("summa on nolla.");
    if (row.problem.empty() && row.text.empty()) {
      problem(
          std::string("tapahtumalla ei ole saajaa, maksajaa eikä viestiä kuitin "_w
                      "selitteeksi."_w));
    }
    const std::size_t index = rows.size() - 1;
    const KnownPayment* payment = index < known.size() ? &known[index] : nullptr;
    if (payment != nullptr && payment->account != 0) row.knownNote = payment->note;
    const std::int16_t suggested = rules.suggest(statementRow);
    if (payment != nullptr && payment->account != 0 && !payment->offered &&
        payment->account != bankAccount && slots.find(payment->account) != 0) {
      row.account = payment->account;
      row.source = AccountSource::Known;
      row.payer = payment->payer;
    } else if (suggested != 0 && slots.find(suggested) != 0) {
      row.account = suggested;
      row.source = AccountSource::Rule;
    } else if (defaultAccount != 0) {
      row.account = defaultAccount;
      row.source = AccountSource::Default;
    }
    row.duplicate = row.date != 0 && existing.contains(duplicateKey(
                                         row.date, FixedText<kReceiptTextLength>(row.text).view(),
                                         statementRow.amount));
  }
  return rows;
}

Result<int> addReceipts(Book& book, std::int16_t bankAccount, const std::vector<ImportRow>& rows) {
  if (const Result<void> checked = checkBankAccount(book, bankAccount); !checked) {
    return checked.refusal();
  }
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
    if (!row.problem.empty()) return statementRefusal(row.problem);
    if (row.account == 0) return refused("vastatili puuttuu.");
    if (slots.find(row.account) == 0) {
      return refused(std::string("tiliä "_w) + std::to_string(row.account) +
                     " ei ole tilikartassa.");
    }
    const auto number =
        static_cast<std::int16_t>(book.receiptCount() + 1 + static_cast<int>(receipts.size()));
    Result<Kirjaus> receipt = receiptFromFields(fieldsOf(row, bankAccount, number));
    if (!receipt) return refused(receipt.refusal().text);
    receipts.push_back(std::move(receipt.value()));
  }
  for (const Kirjaus& receipt : receipts) {
    book.receipts.append(receipt);
    markChanged(book);
  }
  return static_cast<int>(receipts.size());
}

void learnFrom(ImportRules& rules, const std::vector<ImportRow>& rows) {
  for (const ImportRow& row : rows) rules.learn(row.row, row.account);
}

}  // namespace tilivakka
