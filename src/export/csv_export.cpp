/*
 * Pairs CSV file names with the functions that make them in one table, kExports, and serves
 * lookups from it. exportCsv finds the entry, passes what csvExportNeeds gives to commandGuard,
 * and calls the entry's function once both checks pass.
 */
#include "export/csv_export.h"

#include "export/report_csv.h"
#include "model/command_guard.h"
#include "reports/report_catalogue.h"

namespace tilivakka {
namespace {

// Fixes the sheet, so that the function fits CsvExportEntry::make, which takes the book alone.
std::string openingBalanceSheetCsv(const Book& book) {
  return balanceSheetCsv(book, BalanceSheet::Opening);
}

std::string closingBalanceSheetCsv(const Book& book) {
  return balanceSheetCsv(book, BalanceSheet::Closing);
}

constexpr std::string_view kReceiptList = "kuitit";

constexpr CsvExportEntry kExports[] = {
    {"alkutase", openingBalanceSheetCsv},
    {"tilikartta", chartOfAccountsCsv},
    {"paivakirja", journalCsv},
    {"paakirja", generalLedgerCsv},
    {"tuloslaskelma", incomeStatementCsv},
    {"tase", closingBalanceSheetCsv},
    {kReceiptList, receiptListCsv},
};

}  // namespace

std::span<const CsvExportEntry> csvExports() {
  return kExports;
}

// The pointer leads into the static kExports, so callers may keep it; names must match exactly.
const CsvExportEntry* findCsvExport(std::string_view name) {
  for (const CsvExportEntry& entry : kExports) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

unsigned csvExportNeeds(std::string_view name) {
  // A report's file asks what its print asks, read from the one catalogue that says it.
  if (const ReportEntry* report = findReportByName(name)) return report->needs;
  // The receipt list shows what the journal shows, in other rows.
  if (name == kReceiptList) return findReportByName("paivakirja")->needs;
  // A new kExports name that the report catalogue lacks would also end here, unless given its own
  // case above.
  return kNeedsNothing;
}

Result<std::string> exportCsv(const Book& book, std::string_view name) {
  const CsvExportEntry* entry = findCsvExport(name);
  if (entry == nullptr) {
    return Refusal{"Tuntematon CSV-tiedosto: " + std::string(name), "Tilivakka", MessageIcon::Stop};
  }
  if (const Result<void> guard = commandGuard(book, csvExportNeeds(name)); !guard) {
    return guard.refusal();
  }
  return entry->make(book);
}

}  // namespace tilivakka
