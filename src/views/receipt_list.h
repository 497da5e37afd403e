#pragma once

// "Kuittiluettelo": one row per receipt, a search that narrows them as one types, and an order
// by any column.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/book.h"
#include "views/view_table.h"

namespace tilivakka {

struct ReceiptRow {
  int slot = 0;  // the receipt's slot in the book (1 to receiptCount)
  std::int16_t receiptNumber = 0;
  std::int16_t entryNumber = 0;
  PackedDate date = 0;
  std::string text;                    // Windows-1252
  std::int64_t total = 0;              // the debits of its lines
  std::vector<std::int16_t> accounts;  // the accounts of its lines, in line order, each once
  std::vector<std::int64_t> amounts;   // every debit and credit of its lines that is not zero
  int documents = 0;                   // how many documents are attached to it

  friend bool operator==(const ReceiptRow&, const ReceiptRow&) = default;
};

/// Every receipt of the book, in table order.
std::vector<ReceiptRow> receiptRows(const Book& book);

/// One search term as the user typed it, read in every way it can be read; a receipt matches
/// the term when any of them does.
struct SearchTerm {
  std::string folded;  // the term in lower case, Windows-1252: in the text; empty when the
                       // term holds a character the book's texts cannot
  std::optional<std::int16_t> number;  // an account or receipt number
  std::optional<std::int64_t> amount;  // "120,50", "120": a line's amount or the total
  std::optional<PackedDate> from, to;  // "1.3.2026", "1.3.26", "1.3.2026-31.3.2026" (either
                                       // way round): the date within, both ends included
};

/// The search field's text (UTF-8, as the user typed it) split at blanks into terms; every term
/// must match. An empty text matches every receipt. A number is digits only, up to 32767; an
/// amount has a comma or the decimal separator and one or two decimals or none, and may start
/// with a minus ("120" is 120,00, "-5,5" is -5,50); a date is "d.m.yyyy" or "d.m.yy" by the
/// receipt dialog's rules and nothing after it.
std::vector<SearchTerm> parseReceiptSearch(std::string_view utf8);

bool matches(const ReceiptRow& row, const std::vector<SearchTerm>& terms);

/// Whether the Windows-1252 text holds a term's folded text, the text's letters folded as they
/// are met.
bool containsFolded(std::string_view text, std::string_view folded);

enum class ReceiptColumn { Receipt, Entry, Date, Text, Total, Accounts, Documents };

/// The rows a window shows: those that match, in the order asked, their count and total.
class ReceiptList final : public ViewTable {
 public:
  /// The rows of the book, narrowed by the search and in the order asked last (at first all of
  /// them, in table order): a refresh keeps what the user sees.
  void setRows(std::vector<ReceiptRow> rows);
  void setSearch(std::string_view utf8);
  /// The documents of each row by its slot (index 0 is slot 1; a slot beyond them has none).
  void setDocumentCounts(std::span<const int> bySlot);
  /// "Kuitit ilman tositetta": only the receipts without a document.
  void setWithoutDocumentsOnly(bool only);
  /// Sorts by the column, stably: rows equal in it keep the table order. Texts sort by their
  /// lower-case bytes, the accounts by the first account of a row (a row without lines first).
  void sortBy(ReceiptColumn column, bool descending);

  std::span<const ViewColumn> columns() const override;
  int rowCount() const override { return static_cast<int>(shown_.size()); }
  std::string cell(int row, int column) const override;

  const ReceiptRow& row(int shownRow) const {
    return rows_[shown_[static_cast<std::size_t>(shownRow)]];
  }
  std::int64_t shownTotal() const;
  /// "12 kuittia, yhteensä 1234,50", "1 kuitti, yhteensä 25,00" or "Ei kuitteja" under the
  /// list; Windows-1252.
  std::string foot() const;

 private:
  void refilter();

  std::vector<ReceiptRow> rows_;
  std::vector<SearchTerm> terms_;
  std::vector<std::size_t> order_;           // every row, in the order asked
  std::vector<std::size_t> shown_;           // the matching rows, in that order
  std::optional<ReceiptColumn> sortColumn_;  // none: table order
  bool withoutDocumentsOnly_ = false;
  bool descending_ = false;
};

}  // namespace tilivakka
