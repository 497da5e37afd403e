#include "reports/report_catalogue.h"

#include "model/command_guard.h"
#include "reports/balance_sheet_report.h"
#include "reports/chart_of_accounts_report.h"
#include "reports/general_ledger_report.h"
#include "reports/income_statement_report.h"
#include "reports/journal_report.h"
#include "resources/resource_ids.h"

namespace tilivakka {
namespace {

namespace ids = resources;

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
    {"alkutase", ids::kCommandPrintOpeningBalanceSheet, kNeedBalances | kNeedAccounts,
     makeOpeningBalanceSheet},
    {"tilikartta", ids::kCommandPrintChartOfAccounts, kNeedBalances | kNeedAccounts,
     printChartOfAccounts},
    {"paivakirja", ids::kCommandPrintJournal, kNeedBalances | kNeedAccounts | kNeedReceipts,
     printJournal},
    {"paakirja", ids::kCommandPrintGeneralLedger, kNeedBalances | kNeedAccounts | kNeedReceipts,
     printGeneralLedger},
    {"tuloslaskelma", ids::kCommandPrintIncomeStatement,
     kNeedBalances | kNeedAccounts | kNeedReceipts, printIncomeStatement},
    {"tase", ids::kCommandPrintBalanceSheet, kNeedBalances | kNeedAccounts | kNeedReceipts,
     makeClosingBalanceSheet},
};

}  // namespace

std::span<const ReportEntry> reportCatalogue() {
  return kCatalogue;
}

const ReportEntry* findReportByName(std::string_view name) {
  for (const ReportEntry& entry : kCatalogue) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

const ReportEntry* findReportByCommand(int command) {
  for (const ReportEntry& entry : kCatalogue) {
    if (entry.command == command) return &entry;
  }
  return nullptr;
}

}  // namespace tilivakka
