// Any bytes as a bank statement, camt.053 and CSV alike, on to the import list and the receipts:
// never a crash, and every row that comes through is one the book can hold.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "bankimport/camt_statement.h"
#include "bankimport/csv_statement.h"
#include "bankimport/statement_import.h"

namespace {

using namespace tilivakka;

// Built once and then copied by importAll. The numbers 1910 and 3000 are the ones importAll passes
// on, so both places must change together.
const Book& chart() {
  static const Book book = [] {
    Book made;
    Tili& bank = made.accounts.append();
    bank.number = 1910;
    bank.type = static_cast<std::int16_t>(AccountType::Asset);
    Tili& income = made.accounts.append();
    income.number = 3000;
    income.type = static_cast<std::int16_t>(AccountType::Income);
    return made;
  }();
  return book;
}

void check(bool holds) {
  if (!holds) std::abort();
}

void importAll(const Statement& statement) {
  // A fresh copy for each statement, so receipts added for one CSV format do not pile up in the
  // next.
  Book book = chart();
  std::vector<ImportRow> rows = importRows(book, statement, 1910, ImportRules(), 3000);
  std::vector<ImportRow> good;
  for (const ImportRow& row : rows) {
    check(row.text.size() <= kReceiptTextLength);
    check(fitsMoney(row.row.amount));
    if (row.problem.empty()) good.push_back(row);
  }
  // Rows without a problem must all be accepted: a refusal, or a count other than the number of
  // rows passed in, is a failure.
  const Result<int> added = addReceipts(book, 1910, good);
  check(added.ok() && added.value() == static_cast<int>(good.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (looksLikeXml(bytes)) {
    const Result<Statement> camt = readCamtStatement(bytes);
    if (camt) importAll(camt.value());
    return 0;
  }
  // One layout has a single amount column, one has separate in and out columns, and one has a sign
  // column beside the amount. The same bytes go through all three, and a refused reading is passed
  // over.
  const CsvFormat formats[] = {
      {{.date = 1, .amount = 2, .party = 3, .message = 4, .reference = 5}},
      {{.date = 1, .in = 2, .out = 3, .party = 4}, ',', '.'},
      {{.date = 2, .amount = 1, .sign = 3, .message = 4}, '\t', ','},
  };
  for (const CsvFormat& format : formats) {
    const Result<Statement> csv = readCsvStatement(bytes, format);
    if (csv) importAll(csv.value());
  }
  return 0;
}
