#pragma once

// The one document the program works on: a fiscal period's chart of accounts and receipts.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/fixed_text.h"
#include "model/money.h"
#include "model/packed_date.h"
#include "model/record_table.h"

namespace tilivakka {

/// The value stored in Tili::type.
enum class AccountType : std::int16_t {
  Income = 0,
  Expense = 1,
  Asset = 2,
  Capital = 3,
  Result = 4,  // receives the period's result
  Sum = 5,     // totals an account-number range
  Unset = 6,   // no type chosen yet
};

inline constexpr std::size_t kAccountNameLength = 32;
inline constexpr std::size_t kReceiptTextLength = 49;
inline constexpr std::size_t kAssociationNameLength = 38;
inline constexpr std::size_t kPeriodTextLength = 13;
inline constexpr int kPostingLines = 4;
/// Both tables are counted in 16 bits.
inline constexpr int kMaxRecords = 32767;

/// An account of the chart of accounts.
struct Tili {
  std::int16_t number = 0;  // 1000 to 9999 when stored through the account dialog
  FixedText<kAccountNameLength> name;
  std::int16_t type = static_cast<std::int16_t>(AccountType::Unset);  // an AccountType value
  std::int16_t postingCount = 0;  // working counter of the general ledger
  Money openingDebit = 0;
  Money openingCredit = 0;
  Money balanceDebit = 0;  // closing balance, as the calculation left it
  Money balanceCredit = 0;
  std::int16_t rangeStart = 0;  // a Sum account's totalled range, inclusive; 0 otherwise
  std::int16_t rangeEnd = 0;

  bool hasType(AccountType t) const { return type == static_cast<std::int16_t>(t); }
  friend bool operator==(const Tili&, const Tili&) = default;
};

/// One receipt (voucher) with up to four posting lines; line k is empty when account[k] is 0.
struct Kirjaus {
  Kirjaus() = default;
  /// A new receipt for the number n: entry and receipt number n, no date, no lines.
  explicit Kirjaus(std::int16_t n) : entryNumber(n), receiptNumber(n) {}

  std::int16_t entryNumber = 0;    // given at creation, never renumbered
  std::int16_t receiptNumber = 0;  // the voucher number the reports print
  PackedDate date = 0;
  std::int16_t kind = 1;             // always 1; kept only because the file stores it
  std::int16_t ledgerLinesLeft = 0;  // working counter of the general ledger
  FixedText<kReceiptTextLength> text;
  std::array<std::int16_t, kPostingLines> account{};
  std::array<Money, kPostingLines> debit{};
  std::array<Money, kPostingLines> credit{};
  friend bool operator==(const Kirjaus&, const Kirjaus&) = default;
};

/// A view of posting line k of a receipt.
struct PostingLine {
  std::int16_t account;
  Money debit;
  Money credit;
  bool empty() const { return account == 0; }
};

inline PostingLine postingLine(const Kirjaus& receipt, int k) {
  return {receipt.account[k], receipt.debit[k], receipt.credit[k]};
}

/// The general information: who keeps the book and which period it covers (free texts).
struct BookInfo {
  FixedText<kAssociationNameLength> associationName;
  FixedText<kPeriodTextLength> periodStart;
  FixedText<kPeriodTextLength> periodEnd;
  friend bool operator==(const BookInfo&, const BookInfo&) = default;
};

/// The whole document. Both tables are addressed from 1, as the file numbers their records.
struct Book {
  Book();

  BookInfo info;
  RecordTable<Tili> accounts;       // slots 1..accountCount() in ascending order of number
  RecordTable<Kirjaus> receipts;    // slots 1..receiptCount() in table order
  bool modified = false;            // there are unsaved changes
  bool balancesCalculated = false;  // the balances were calculated after the last change
  bool untitled = true;             // the book has no file yet
  std::string filePath;             // as the file dialog gave it
  std::string fileTitle;            // the file's name without folder; "UUSI" for a new book
  /// The name "Talleta nimellä..." proposes while the book is untitled (the next period's
  /// suggestion); empty for none.
  std::string proposedPath;
  /// Counts every stored change of the run, never reset: what follows the book (its recovery
  /// copy) sees by this whether it is behind.
  std::uint64_t storedChanges = 0;

  int accountCount() const { return accounts.count(); }
  int receiptCount() const { return receipts.count(); }
};

/// The first account in slots 1..accountCount with this number, or nullptr. Number 0 never
/// names an account, even when a book file put a record with number 0 in the table.
Tili* findAccount(Book& book, std::int16_t number);
const Tili* findAccount(const Book& book, std::int16_t number);

/// Moves the account at slot index (1..accountCount) to its place by number, never past an
/// equal number, and gives its new slot: with 1000, 3000 and a new 2000 in slot 3, gives 2.
int reorderAccount(Book& book, int index);

/// A change of accounts or receipts was stored: unsaved, and the balances no longer hold.
void markChanged(Book& book);

/// Empties the book: no records, the default texts, "UUSI", the flags of a new book and no
/// proposed name. filePath is left as it was.
void clearBook(Book& book);

/// "Tulotili", "Menotili", "Omaisuustili", "Pääomatili" or "Tulostili" (Windows-1252) for the
/// types 0 to 4; an empty text for Sum, Unset and any other value.
std::string_view accountTypeName(std::int16_t type);

/// The account dialog's type list: the names of the types 0 to 4, whose list index is the type.
std::vector<std::string_view> accountTypeChoices();

}  // namespace tilivakka
