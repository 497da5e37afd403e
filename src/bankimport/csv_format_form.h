#pragma once

// What the CSV columns' question shows and decides, apart from its window: the file's first
// records, the drop-downs' choices, a first guess at the columns and the check before "Ok".

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "bankimport/csv_statement.h"
#include "model/refusal.h"

namespace tilivakka {

/// How many of a file's records the question shows, the header among them.
inline constexpr int kCsvPreviewRecords = 8;

/// The first records of a file split by a separator, as the question shows them.
struct CsvPreview {
  std::vector<std::vector<std::string>> records;  // at most kCsvPreviewRecords; Windows-1252
  std::vector<int> lines;  // the 1-based line of the file each record starts on
  int columns = 0;         // the cells of the widest record shown: the columns one can choose
};

/// The preview of the file split by separator (0: detectCsvSeparator).
CsvPreview csvPreview(std::string_view bytes, char separator);

/// The fields the question asks a column for, in the order the form shows them.
enum class CsvField { Date, Amount, In, Out, Sign, Party, Message, Reference, Balance };

inline constexpr std::array<CsvField, 9> kCsvFields = {
    CsvField::Date,  CsvField::Amount,  CsvField::In,        CsvField::Out,     CsvField::Sign,
    CsvField::Party, CsvField::Message, CsvField::Reference, CsvField::Balance,
};

/// The field's label in the form (Windows-1252): "Päiväys", "Summa", "Sisään", "Ulos",
/// "Etumerkki", "Maksaja tai saaja", "Viesti", "Viite", "Saldo".
std::string_view csvFieldLabel(CsvField field);

/// The column (1-based, 0 for none) the columns give the field.
int csvColumnOf(const CsvColumns& columns, CsvField field);

/// Gives the field the column (0 for none).
void setCsvColumn(CsvColumns& columns, CsvField field, int column);

/// The choices of a field's drop-down (Windows-1252): "(ei mitään)", then one per column as
/// "1: Kirjauspäivä", the first record's text of that column cut short when long. The choice
/// at index k is column k, so a chosen index is the column number.
std::vector<std::string> csvColumnChoices(const CsvPreview& preview);

/// The columns of the drop-downs' chosen indices, one per field in kCsvFields' order; an index
/// beyond the preview's columns (or below 0) is none.
CsvColumns csvColumnsOfChoices(const std::array<int, kCsvFields.size()>& chosen,
                               const CsvPreview& preview);

/// A first guess for a file seen the first time: each field's column found by the header names
/// banks use ("Kirjauspäivä", "Määrä EUROA", "Saaja/Maksaja", "Viesti", "Viite", "Pano" and
/// "Otto" ...), 0 where nothing fits; the separator detected; the decimal mark that the amounts
/// show, 0 when none shows one.
CsvFormat proposeCsvFormat(std::string_view bytes);

/// Whether the question may close with the format: refused (caption "Tiliotteen tuonti") when
/// the date or an amount is not chosen, neither the counterparty nor the message is, one column
/// is chosen for two fields, or the file read with the format gives no row or fails on most rows
/// (checkCsvRowsRead); when it gives only problems, the text names the first of them. Problems in
/// a few rows are the list's to show.
Result<void> checkCsvFormat(std::string_view bytes, const CsvFormat& format);

}  // namespace tilivakka
