#pragma once

// The windows of "Tuo tiliote...": the question of a bank's CSV columns, and the list where the
// user decides which of a statement's rows become receipts and to which account. The logic is
// here and in the lists they draw; the windows only show it and forward what the user does.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "bankimport/csv_statement.h"
#include "bankimport/import_list.h"
#include "model/refusal.h"

namespace tilivakka {

/// "Liitä tosite..." in the list: the file the user chose, read as every document is; none when
/// the user cancelled.
using ChooseRowDocument = std::function<std::optional<Result<RowDocument>>()>;

/// What the CSV columns' question is given: the file (its name for the caption, UTF-8) and what
/// to show chosen first.
struct CsvFormatQuestion {
  std::string fileName;
  std::string_view bytes;  // the whole file
  CsvFormat proposed;      // the columns, separator and decimal mark chosen when it opens
};

class StatementImportWindows {
 public:
  virtual ~StatementImportWindows() = default;
  /// Shows the file's first rows split by the chosen separator and asks which column is the
  /// date, the amount (or the in and out columns), the counterparty, the message and the
  /// reference, and the separator and the decimal mark. Gives the format after "Ok", none after
  /// "Peruuta".
  virtual std::optional<CsvFormat> askCsvFormat(const CsvFormatQuestion& question) = 0;
  /// Shows the list until the user presses "Tuo" (true: the list holds what the user chose) or
  /// "Peruuta" (false). pickAccount opens the account picker over the list and gives the number
  /// of the account chosen, 0 for none; chooseDocument asks for a document for the chosen rows.
  virtual bool chooseRows(ImportList& list, const std::function<std::int16_t()>& pickAccount,
                          const ChooseRowDocument& chooseDocument) = 0;
};

}  // namespace tilivakka
