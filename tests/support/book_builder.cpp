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
  Kirjaus& receipt = book.receipts.append(static_cast<std::int16_t>(book.receiptCount() + 1));
  receipt.text = ansi(text);
  receipt.date = date;
  int k = 0;
  for (const LineSpec& line : lines) {
    receipt.account[k] = line.account;
    receipt.debit[k] = line.debit;
    receipt.credit[k] = line.credit;
    ++k;
  }
  return receipt;
}

}  // namespace tilivakka::testing
