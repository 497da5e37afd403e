#pragma once

// "Tilin tapahtumat": one account's opening balance, its postings in date order with a running
// balance, and the totals and closing balance the general ledger prints for it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/book.h"
#include "views/view_table.h"

namespace tilivakka {

struct PostingRow {
  int receipt = 0;  // the receipt's slot (1 to receiptCount)
  std::int16_t receiptNumber = 0;
  PackedDate date = 0;
  std::string text;  // Windows-1252
  std::int64_t debit = 0;
  std::int64_t credit = 0;
  std::int64_t balance = 0;  // debit less credit so far, the opening balance included

  friend bool operator==(const PostingRow&, const PostingRow&) = default;
};

/// The figures of the general ledger's block for the account, the postings sorted by date (a
/// date shared keeps the ledger's order).
struct AccountPostings {
  int slot = 0;
  std::int16_t number = 0;
  std::string name;  // Windows-1252
  std::int64_t openingDebit = 0;
  std::int64_t openingCredit = 0;
  std::vector<PostingRow> postings;
  std::int64_t debitTotal = 0;  // opening included, as the ledger totals them
  std::int64_t creditTotal = 0;
  std::int64_t closingDebit = 0;
  std::int64_t closingCredit = 0;

  friend bool operator==(const AccountPostings&, const AccountPostings&) = default;
};

/// The postings of the account in this slot (1 to accountCount). The ledger prints no block for a
/// Sum or Result account; for one the figures are those of its own record and the lines that
/// name it, which a book that calculates has none of.
AccountPostings accountPostings(const Book& book, int slot);

/// The accounts the chooser offers, "1000 Kassa", in chart order; Windows-1252.
std::vector<std::string> accountChoices(const Book& book);

/// The slot of the account the chooser's text names: its number, a choice's whole text, or the
/// start of exactly one account's name (case folded); none when it names no single account.
std::optional<int> chosenAccount(const Book& book, std::string_view utf8);

/// The rows as the window shows them: the opening balance, the postings, the totals and the
/// closing balance; the postings' rows give their receipt, the others none and stand out as
/// group rows. A posting's zero side is blank; the balance shows in every row but the totals.
class PostingsTable final : public ViewTable {
 public:
  explicit PostingsTable(const AccountPostings& postings) : postings_(postings) {}
  std::span<const ViewColumn> columns() const override;
  int rowCount() const override;
  std::string cell(int row, int column) const override;
  bool isGroup(int row) const override;
  /// The receipt slot of a posting row; 0 for the opening, total and closing rows.
  int receiptOf(int row) const;

 private:
  const AccountPostings& postings_;
};

}  // namespace tilivakka
