/*
 * Holds a constant table of the association's two statements, tying a command-line name and a menu
 * command to the needs to check and the function that prints, so that both lookups lead to the
 * same entry and the caller checks its needs before calling make.
 */
#include "reports/association_catalogue.h"

#include "model/command_guard.h"
#include "resources/resource_ids.h"

namespace tilivakka {
namespace {

namespace ids = resources;

// The signature must stay that of MakeAssociationReport, since kReports stores this function's
// address; the statement kind is therefore fixed in the body.
Result<void> makeIncomeStatement(const Book& book, const Book* previous,
                                 const AssociationStatementOptions& options,
                                 platform::Printing& printing, platform::Window& owner) {
  return printAssociationStatement(book, previous, AssociationStatementKind::IncomeStatement,
                                   printing, owner, options);
}

Result<void> makeBalanceSheet(const Book& book, const Book* previous,
                              const AssociationStatementOptions& options,
                              platform::Printing& printing, platform::Window& owner) {
  return printAssociationStatement(book, previous, AssociationStatementKind::BalanceSheet, printing,
                                   owner, options);
}

// Both show the period's figures, so they need what "Tuloslaskelma" and "Tase" need.
constexpr AssociationReportEntry kReports[] = {
    {"tuloslaskelma-yhdistys", "Tuloslaskelma (yhdistys)", ids::kCommandAssociationIncomeStatement,
     kNeedBalances | kNeedAccounts | kNeedReceipts, AssociationStatementKind::IncomeStatement,
     makeIncomeStatement},
    {"tase-yhdistys", "Tase (yhdistys)", ids::kCommandAssociationBalanceSheet,
     kNeedBalances | kNeedAccounts | kNeedReceipts, AssociationStatementKind::BalanceSheet,
     makeBalanceSheet},
};

}  // namespace

// The span views an array with static storage, so it and the entry pointers from the finders stay
// valid throughout the run.
std::span<const AssociationReportEntry> associationReports() {
  return kReports;
}

const AssociationReportEntry* findAssociationReportByName(std::string_view name) {
  for (const AssociationReportEntry& entry : kReports) {
    // The match is exact and case-sensitive: "tase-yhdistys" finds its entry, "Tase-yhdistys"
    // gives null.
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

const AssociationReportEntry* findAssociationReportByCommand(int command) {
  for (const AssociationReportEntry& entry : kReports) {
    if (entry.command == command) return &entry;
  }
  // Callers must test for null before reading needs or calling make.
  return nullptr;
}

}  // namespace tilivakka
