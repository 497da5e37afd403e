#pragma once

// The CSV files the program writes: the six reports by their `--print` names and "kuitit", the
// list of every receipt with its lines. The menu and `--export` both find them here.

#include <span>
#include <string>
#include <string_view>

#include "model/book.h"
#include "model/refusal.h"

namespace tilivakka {

/// One CSV file of the catalogue.
struct CsvExportEntry {
  std::string_view name;                  // its `--export` name: "paakirja"
  std::string (*make)(const Book& book);  // the file, for a book that has what it needs
};

/// Every CSV file, in the order of the report catalogue with "kuitit" last: alkutase,
/// tilikartta, paivakirja, paakirja, tuloslaskelma, tase, kuitit.
std::span<const CsvExportEntry> csvExports();

/// The CSV file by its name, or none.
const CsvExportEntry* findCsvExport(std::string_view name);

/// What the CSV needs of the book (CommandNeeds): a report's CSV what its print needs, the
/// receipt list what the journal needs; kNeedsNothing for a name that is none of them.
unsigned csvExportNeeds(std::string_view name);

/// The CSV file of this name for the book, or the guard's refusal when the book lacks what it
/// needs ("Toiminto keskeytetty", as the report's menu command refuses), or a refusal for a name
/// that is not in csvExports.
Result<std::string> exportCsv(const Book& book, std::string_view name);

}  // namespace tilivakka
