#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "app/shared/import_settings.h"
#include "bankimport/csv_statement.h"
#include "file/atomic_file.h"
#include "platform/window.h"

namespace tilivakka {

/// What `tilivakka --import` is given.
struct ImportOptions {
  std::string statementPath;  // a camt.053 file or a bank's CSV export
  std::string bookPath;
  std::string output;     // the new book's file; "-" for standard output
  std::string rulesPath;  // a rules text file; empty: the book's own, in its companion
  std::int16_t bankAccount = 0;
  std::int16_t defaultAccount = 0;       // for rows that no rule knows; 0 for none
  std::optional<CsvColumns> csvColumns;  // none: the mapping remembered for the header line
  char csvSeparator = 0;                 // 0: detected
  char csvDecimal = 0;
  bool includeMatches = false;  // import the rows the book may have already, too
};

/// `tilivakka --import STATEMENT --book BOOK --bank-account N --output NEW.tvk [--rules FILE]
/// [--default-account N] [--csv-columns ...]`: reads the statement and the book, adds a receipt
/// for every row that a rule (or the default account) gives an account, leaving out the rows
/// the book has already and those the statement refuses (each told on the error stream), and
/// writes the new book whole into NEW, and a new book file's companion beside it (the book's,
/// with the statement and the receipts it made). The rows the book has or may have already are left
/// out unless includeMatches, those outside the book's period always; each is told. What it added
/// goes to report, a line a receipt, and the statement's balances against the book's. Gives
/// the exit code: 0 with the book written; 1 when a row has no account (they are listed), the
/// CSV file's columns are not known or read too few rows, the bank account is not in the chart,
/// or the write fails (no file in each case); 2 when the statement, the book or the rules cannot
/// be read; 3 with the book written when the statement's opening or closing balance differs
/// from the book's; 64 when the default account cannot be a counter-account (checked before the
/// statement is read).
int runImport(const ImportOptions& options, const ImportSettings& settings,
              platform::Window& console, std::FILE* report);

}  // namespace tilivakka
