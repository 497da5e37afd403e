/*
 * Keeps the reports in one constant table and answers look-ups into it by command-line name or by
 * menu command. An entry ties a name, a title, a command and a set of needs to a function of one
 * common shape. A caller finds the entry, checks its needs and then calls its make, as the
 * look-ups here check nothing. The table lives for the whole run, so the span and the pointers
 * handed out stay valid and are not to be freed.
 */
#include "reports/report_catalogue.h"

#include "model/command_guard.h"
#include "model/windows1252.h"
#include "reports/balance_sheet_report.h"
#include "reports/chart_of_accounts_report.h"
#include "reports/general_ledger_report.h"
#include "reports/income_statement_report.h"
#include "reports/journal_report.h"
#include "resources/resource_ids.h"

namespace tilivakka {
namespace {

namespace ids = resources;

// MakeReport has no parameter for the kind of balance sheet, so this wrapper fixes it; reports
// with a single form go into the table directly.
Result<void> makeOpeningBalanceSheet(const Book& book, platform::Printing& printing,
                                     platform::Window& owner) {
  return printBalanceSheet(book, printing, owner, BalanceSheet::Opening);
}

Result<void> makeClosingBalanceSheet(const Book& book, platform::Printing& printing,
                                     platform::Window& owner) {
  return printBalanceSheet(book, printing, owner, BalanceSheet::Closing);
}

// The opening balance sheet and the chart of accounts show no receipt, so they may be printed
// before there is any.
constexpr ReportEntry kCatalogue[] = {
    {"alkutase", "Alkutase", ids::kCommandPrintOpeningBalanceSheet, kNeedBalances | kNeedAccounts,
     makeOpeningBalanceSheet},
    {"tilikartta", "Tilikartta", ids::kCommandPrintChartOfAccounts, kNeedBalances | kNeedAccounts,
     printChartOfAccounts},
    {"paivakirja", "Päiväkirja"_w, ids::kCommandPrintJournal,
     kNeedBalances | kNeedAccounts | kNeedReceipts, printJournal},
    {"paakirja", "Pääkirja"_w, ids::kCommandPrintGeneralLedger,
     kNeedBalances | kNeedAccounts | kNeedReceipts, printGeneralLedger},
    {"tuloslaskelma", "Tuloslaskelma", ids::kCommandPrintIncomeStatement,
     kNeedBalances | kNeedAccounts | kNeedReceipts, printIncomeStatement},
    {"tase", "Tase", ids::kCommandPrintBalanceSheet, kNeedBalances | kNeedAccounts | kNeedReceipts,
     makeClosingBalanceSheet},
};

}  // namespace

// The order of the entries also numbers the export commands: kCommandPdfFirst + 2 stands for the
// third entry, "paivakirja". Reordering the table means reordering those menus too.
std::span<const ReportEntry> reportCatalogue() {
  return kCatalogue;
}

// The comparison is exact and case-sensitive: "tase" is found, "Tase" gives null.
const ReportEntry* findReportByName(std::string_view name) {
  for (const ReportEntry& entry : kCatalogue) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// Matches the print commands only, 2651 to 2656; a preview command such as 2711 gives null.
const ReportEntry* findReportByCommand(int command) {
  for (const ReportEntry& entry : kCatalogue) {
    if (entry.command == command) return &entry;
  }
  return nullptr;
}

}  // namespace tilivakka
