/*
 * Fills books with accounts and receipts for tests, converting UTF-8 names and texts to the
 * program's bytes through ansi(). Records are appended in call order and returned by reference, so
 * that a test can adjust further fields. The worked example is built from the same two functions.
 */
#include "support/book_builder.h"

#include "support/ansi.h"

namespace tilivakka::testing {

Tili& addAccount(Book& book, std::int16_t number, AccountType type, std::string_view name,
                 Money openingDebit, Money openingCredit, std::int16_t rangeStart,
                 std::int16_t rangeEnd) {
  Tili& account = book.accounts.append();
  account.number = number;
  account.type = static_cast<std::int16_t>(type);
  account.name = ansi(name);
  account.openingDebit = openingDebit;
  account.openingCredit = openingCredit;
  account.rangeStart = rangeStart;
  account.rangeEnd = rangeEnd;
  return account;
}

Kirjaus& addReceipt(Book& book, std::initializer_list<LineSpec> lines, std::string_view text,
                    PackedDate date) {
  // An empty book has count 0, so its first receipt gets number 1.
  Kirjaus& receipt = book.receipts.append(static_cast<std::int16_t>(book.receiptCount() + 1));
  receipt.text = ansi(text);
  receipt.date = date;
  int k = 0;
  // There is no bound check: a caller must not pass more lines than a receipt has slots.
  for (const LineSpec& line : lines) {
    receipt.account[k] = line.account;
    receipt.debit[k] = line.debit;
    receipt.credit[k] = line.credit;
    ++k;
  }
  return receipt;
}

Book calculationWorkedExample() {
  Book book;
  // Amounts are in hundredths: 50000 is 500,00, matched by the credit on 2000.
  addAccount(book, 1000, AccountType::Asset, "Kassa", 50000);
  addAccount(book, 2000, AccountType::Capital, "Oma pääoma", 0, 50000);
  addAccount(book, 2900, AccountType::Result, "Tilikauden tulos");
  addAccount(book, 3000, AccountType::Income, "Tuotot");
  addAccount(book, 4000, AccountType::Expense, "Kulut");
  addAccount(book, 9000, AccountType::Sum, "Tulos yhteensä", 0, 0, 3000, 4999);
  addReceipt(book, {{1000, 20000, 0}, {3000, 0, 20000}}, "Myynti");
  addReceipt(book, {{4000, 3000, 0}, {1000, 0, 3000}}, "Tarvikkeet");
  return book;
}

}  // namespace tilivakka::testing
