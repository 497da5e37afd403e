/*
 * Keeps three layers apart: the rows in table order, an order of indexes into them, and the shown
 * indexes picked from that order by the search and the document filter. receiptRows turns a book
 * into plain rows, which setRows takes over. A change of rows, order, search or document counts
 * ends in refilter, so the list, its foot and its total agree. Row positions passed in by a window
 * count the shown rows, not the table.
 */
#include "views/receipt_list.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string>
#include <utility>

#include "model/money.h"
#include "model/windows1252.h"
#include "views/cell_text.h"

namespace tilivakka {
namespace {

// In the order of ReceiptColumn, because cell() casts the column index straight to that enum; a
// column added or moved here has to be added or moved there too.
constexpr std::array<ViewColumn, 7> kColumns = {{
    {"Tosite", CellAlignment::Right},
    {"Numero", CellAlignment::Right},
    {"Päiväys"_w, CellAlignment::Left},
    {"Selitys", CellAlignment::Left},
    {"Summa", CellAlignment::Right},
    {"Tilit", CellAlignment::Left},
    {"Tositteet", CellAlignment::Right},
}};

// The key a row without lines sorts by in the accounts column: before every account.
constexpr int kNoAccount = -32769;

// Returned as int, since kNoAccount lies just below what an std::int16_t account number can hold
// and so cannot collide with one.
int firstAccount(const ReceiptRow& row) {
  return row.accounts.empty() ? kNoAccount : row.accounts.front();
}

// Every row's text folded once into one buffer, so that comparing two is comparing bytes.
class FoldedTexts {
 public:
  // Folding maps one byte to one byte, so each text keeps its length and the sizes summed first
  // are exactly what the buffer needs.
  explicit FoldedTexts(const std::vector<ReceiptRow>& rows) : spans_(rows.size()) {
    std::size_t size = 0;
    for (const ReceiptRow& row : rows) size += row.text.size();
    bytes_.reserve(size);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      spans_[i] = {bytes_.size(), rows[i].text.size()};
      for (const char c : rows[i].text) bytes_.push_back(lowerWindows1252(c));
    }
  }
  // Takes an index into the rows given to the constructor. The view points into bytes_ and is
  // valid only while this object lives.
  std::string_view of(std::size_t row) const {
    return std::string_view(bytes_).substr(spans_[row].first, spans_[row].second);
  }

 private:
  std::string bytes_;
  std::vector<std::pair<std::size_t, std::size_t>> spans_;
};

}  // namespace

// Slots count from 1, as the book's receipts do. The document counts stay 0 here;
// setDocumentCounts fills them in later.
std::vector<ReceiptRow> receiptRows(const Book& book) {
  std::vector<ReceiptRow> rows;
  rows.reserve(static_cast<std::size_t>(book.receiptCount()));
  for (int r = 1; r <= book.receiptCount(); ++r) {
    const Kirjaus& receipt = book.receipts[r];
    ReceiptRow& row = rows.emplace_back();
    row.slot = r;
    row.receiptNumber = receipt.receiptNumber;
    row.entryNumber = receipt.entryNumber;
    row.date = receipt.date;
    row.text = receipt.text.str();
    for (int k = 0; k < kPostingLines; ++k) {
      const PostingLine line = postingLine(receipt, k);
      // An empty line's amounts are nothing the user sees, whatever the file left in them.
      if (line.empty()) continue;
      // Debits alone make the total. A receipt with 25,00 debited to 1910 and 25,00 credited to
      // 3000 totals 25,00, while its amounts hold 2500 twice, once for each side.
      row.total += line.debit;
      // A linear search is enough for the few lines of a receipt and keeps line order, on which
      // firstAccount relies.
      if (std::find(row.accounts.begin(), row.accounts.end(), line.account) == row.accounts.end()) {
        row.accounts.push_back(line.account);
      }
      if (line.debit != 0) row.amounts.push_back(line.debit);
      if (line.credit != 0) row.amounts.push_back(line.credit);
    }
  }
  return rows;
}

// The document counts live in the rows, so they are replaced along with them: new rows show the
// counts they bring until setDocumentCounts is called again.
void ReceiptList::setRows(std::vector<ReceiptRow> rows) {
  rows_ = std::move(rows);
  // The old order may hold indexes past the end of the new rows, so it is rebuilt before anything
  // reads it.
  order_.resize(rows_.size());
  std::iota(order_.begin(), order_.end(), std::size_t{0});
  if (sortColumn_) {
    sortBy(*sortColumn_, descending_);
  } else {
    refilter();
  }
}

void ReceiptList::setSearch(std::string_view utf8) {
  terms_ = parseReceiptSearch(utf8);
  refilter();
}

void ReceiptList::setDocumentCounts(std::span<const int> bySlot) {
  for (ReceiptRow& row : rows_) {
    // A slot of 0 would wrap to a huge index here and so count as having no documents.
    const auto index = static_cast<std::size_t>(row.slot - 1);
    row.documents = index < bySlot.size() ? bySlot[index] : 0;
  }
  // Only an order by documents depends on the counts. With any other order it is enough to filter
  // again, as a row may have gained or lost its first document.
  if (sortColumn_ == ReceiptColumn::Documents) {
    sortBy(*sortColumn_, descending_);
  } else {
    refilter();
  }
}

void ReceiptList::setWithoutDocumentsOnly(bool only) {
  withoutDocumentsOnly_ = only;
  refilter();
}

void ReceiptList::sortBy(ReceiptColumn column, bool descending) {
  sortColumn_ = column;
  descending_ = descending;
  // From table order each time, so that rows equal in the column stay in table order whichever
  // way the column runs.
  std::iota(order_.begin(), order_.end(), std::size_t{0});
  const auto sortByKey = [&](auto key) {
    // Descending swaps the operands instead of reversing the result, which would turn ties round
    // as well. Totals 5,00, 7,00 and 5,00 in rows 0, 1 and 2 come out descending as 1, 0, 2; a
    // reversed ascending order would give 1, 2, 0.
    std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
      return descending ? key(b) < key(a) : key(a) < key(b);
    });
  };
  switch (column) {
    case ReceiptColumn::Receipt:
      sortByKey([this](std::size_t i) { return rows_[i].receiptNumber; });
      break;
    case ReceiptColumn::Entry:
      sortByKey([this](std::size_t i) { return rows_[i].entryNumber; });
      break;
    case ReceiptColumn::Date:
      sortByKey([this](std::size_t i) { return rows_[i].date; });
      break;
    case ReceiptColumn::Text: {
      // The keys are views into this buffer, so it has to outlive the sort. They compare as
      // unsigned bytes, which puts ä after z.
      const FoldedTexts folded(rows_);
      sortByKey([&folded](std::size_t i) { return folded.of(i); });
      break;
    }
    case ReceiptColumn::Total:
      sortByKey([this](std::size_t i) { return rows_[i].total; });
      break;
    case ReceiptColumn::Accounts:
      sortByKey([this](std::size_t i) { return firstAccount(rows_[i]); });
      break;
    case ReceiptColumn::Documents:
      sortByKey([this](std::size_t i) { return rows_[i].documents; });
      break;
  }
  refilter();
}

// Walks order_ rather than rows_, so the matching rows come out already sorted. It has to run
// after any change to the rows, the order, the terms or the document filter, because shown_ holds
// bare indexes.
void ReceiptList::refilter() {
  shown_.clear();
  if (terms_.empty() && !withoutDocumentsOnly_) {
    shown_ = order_;
    return;
  }
  for (const std::size_t i : order_) {
    if (withoutDocumentsOnly_ && rows_[i].documents > 0) continue;
    if (matches(rows_[i], terms_)) shown_.push_back(i);
  }
}

std::span<const ViewColumn> ReceiptList::columns() const {
  return kColumns;
}

// The row must be within 0 and rowCount() - 1, as row() does not check it; a column outside the
// enum gives an empty text.
std::string ReceiptList::cell(int shownRow, int column) const {
  const ReceiptRow& receipt = row(shownRow);
  switch (static_cast<ReceiptColumn>(column)) {
    case ReceiptColumn::Receipt:
      return std::to_string(receipt.receiptNumber);
    case ReceiptColumn::Entry:
      return std::to_string(receipt.entryNumber);
    case ReceiptColumn::Date:
      return dateOrBlank(receipt.date);
    case ReceiptColumn::Text:
      return receipt.text;
    case ReceiptColumn::Total:
      return formatMoney(receipt.total);
    case ReceiptColumn::Accounts: {
      std::string accounts;
      for (const std::int16_t number : receipt.accounts) {
        if (!accounts.empty()) accounts += ", ";
        accounts += std::to_string(number);
      }
      return accounts;
    }
    case ReceiptColumn::Documents:
      return receipt.documents == 0 ? std::string() : std::to_string(receipt.documents);
  }
  return {};
}

// Sums the shown rows only, so the total in the foot follows the search and the document filter.
std::int64_t ReceiptList::shownTotal() const {
  std::int64_t total = 0;
  for (const std::size_t i : shown_) total += rows_[i].total;
  return total;
}

std::string ReceiptList::foot() const {
  const std::size_t count = shown_.size();
  if (count == 0) return "Ei kuitteja";
  return std::to_string(count) + (count == 1 ? " kuitti" : " kuittia") +
         std::string(", yhteensä "_w) + formatMoney(shownTotal());
}

}  // namespace tilivakka
