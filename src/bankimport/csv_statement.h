#pragma once

// A bank's CSV export: its columns differ by bank, so a mapping says which is which.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bankimport/statement.h"
#include "model/refusal.h"

namespace tilivakka {

/// Which column (1-based; 0 for none) holds what. An amount is either one signed column
/// (amount, optionally with a sign column beside it) or separate in and out columns.
struct CsvColumns {
  int date = 0;
  int amount = 0;
  int in = 0;    // money in, as a positive amount
  int out = 0;   // money out, positive or with a minus
  int sign = 0;  // "+" or "-" (also "C"/"CRDT" and "D"/"DBIT") for the amount column
  int party = 0;
  int message = 0;
  int reference = 0;
  int balance = 0;  // the account's balance after the row, as some banks export it

  friend bool operator==(const CsvColumns&, const CsvColumns&) = default;
};

/// A mapping with the file's separator and decimal mark; 0 for either: detected from the file.
struct CsvFormat {
  CsvColumns columns;
  char separator = 0;  // ';', ',', '\t' or '|'
  char decimal = 0;    // ',' or '.'

  friend bool operator==(const CsvFormat&, const CsvFormat&) = default;
};

/// The columns as the command line gives them: "date=1,amount=2,party=3,message=4" with
/// "reference=N", "balance=N", "sign=N", or "in=N,out=N" in place of amount. Refused (Windows-1252
/// text) when a name is unknown or twice, a number is not 1 or more, or date, an amount or both
/// party and message are missing.
Result<CsvColumns> parseCsvColumns(std::string_view text);

/// The format as a settings value: "date=1,amount=2,party=3,message=4,separator=semicolon,
/// decimal=comma" (separator semicolon, comma, tab or pipe; decimal comma or point; either left
/// out when 0).
std::string formatCsvFormat(const CsvFormat& format);

/// The format of formatCsvFormat's text; none for a text it does not write.
std::optional<CsvFormat> parseCsvFormat(std::string_view text);

/// The file as a table: its records split at the separator (quotes as RFC 4180 has them), the
/// texts in Windows-1252 as statementText makes them, and where each record starts.
struct CsvTable {
  bool utf8 = false;  // the file's character set, one for the whole file: UTF-8 when its bytes
                      // read as UTF-8 (readsAsUtf8) or it starts with UTF-8's byte order mark,
                      // otherwise Windows-1252
  char separator = ';';
  std::vector<std::vector<std::string>> records;  // empty lines left out
  std::vector<int> lines;                         // the 1-based line each record starts on
  std::vector<bool> replaced;  // per record: a byte of it was no UTF-8 and shows as "?"
  int unclosedQuoteLine = 0;   // the line of a quote the file never closes; 0 when none
  /// Why the reading stopped before the end of the file (Windows-1252: a record wider than
  /// kLargestCsvColumns, more records than a book holds receipts, the row named); empty when it
  /// read the whole file.
  std::string tooLarge;
};

/// True when the file's texts are UTF-8 (as CsvTable's utf8).
bool csvIsUtf8(std::string_view bytes);

/// The widest record read: no bank's export comes near, and each cell costs memory even empty.
inline constexpr std::size_t kLargestCsvColumns = 100;

/// The separator of a file: of ';', '\t', ',' and '|' the one that stands most often in its
/// first line outside quotes; ';' when none does.
char detectCsvSeparator(std::string_view bytes);

/// The file split by separator (0: detectCsvSeparator), as far as its limits allow (tooLarge).
/// A line ends at LF, CR LF or a CR alone.
CsvTable readCsvTable(std::string_view bytes, char separator = 0);

/// The first line of the file as a key for its mapping: byte order mark, line end and blanks
/// around it left out, in Windows-1252; empty for an empty file.
std::string csvHeaderLine(std::string_view bytes);

/// Reads a CSV statement by the format. The first record is a header when its date column holds
/// no date. Each further record is a row, or a RowProblem naming it (a date or amount that
/// cannot be read or that a receipt line cannot hold, a record too short for the mapping). A
/// balance column gives the statement's opening and closing balances when every row's balance
/// follows from the one before and its amount, the file's rows oldest or newest first. Refused
/// whole when the mapping names a column beyond every record, the file has no records, or a quote
/// is never closed (naming the line it opens on). The currency is EUR and the account unknown: a
/// CSV export does not say.
Result<Statement> readCsvStatement(std::string_view bytes, const CsvFormat& format);

/// Whether the mapping read the statement: refused when none of its rows reads, or more than half
/// of them do not (naming the first that does not), as a wrong mapping makes them.
Result<void> checkCsvRowsRead(const Statement& statement);

/// Where the program remembers what an import was told (the app keeps them in KOLMU.INI): text
/// values by key, both plain ASCII.
class ImportSettings {
 public:
  virtual ~ImportSettings() = default;
  /// The value kept for key; none when nothing is.
  virtual std::optional<std::string> recall(std::string_view key) const = 0;
  virtual void remember(std::string_view key, std::string_view value) = 0;
};

/// The key of a CSV file's mapping: "csv-" and 16 hexadecimal digits of its header line.
std::string csvMappingKey(std::string_view headerLine);

/// The format remembered for the file's header line; none when none is, or it cannot be read.
std::optional<CsvFormat> rememberedCsvFormat(const ImportSettings& settings,
                                             std::string_view bytes);

/// Remembers the format for the file's header line.
void rememberCsvFormat(ImportSettings& settings, std::string_view bytes, const CsvFormat& format);

/// The book's bank account remembered for a statement account (an IBAN), 0 when none is.
std::int16_t rememberedBankAccount(const ImportSettings& settings, std::string_view iban);

/// Remembers the book's bank account for a statement account; nothing for an empty IBAN.
void rememberBankAccount(ImportSettings& settings, std::string_view iban, std::int16_t account);

}  // namespace tilivakka
